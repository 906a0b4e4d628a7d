/* SPDX-License-Identifier: MIT */
/* The gallery's behaviour. The first cards come in the page itself; the films' data arrives
   in pieces, loaded one after the other, and the search and the orders work on what has
   arrived, saying so until all has. Only the cards near the visible part of the list are made,
   however many films it shows, so that the page stays small and quick at any depth. The search,
   the order and the film open in the detail view are kept in the page's address. Every value
   from the catalogue is set as text, never parsed as markup. */
(function () {
	"use strict";
	var setupBlock = document.getElementById("setup");
	var list = document.getElementById("films");
	var status = document.getElementById("status");
	var search = document.getElementById("q");
	var sortChoice = document.getElementById("sort");
	var mediaChoice = document.getElementById("media");
	var lengthChoice = document.getElementById("length");
	var dialog = document.getElementById("detail");
	if (!setupBlock || !list || !dialog || typeof dialog.showModal !== "function") {
		return; // the page's own cards stay, as without JavaScript
	}
	var setup = JSON.parse(setupBlock.textContent);
	var words = setup.words;
	var total = setup.total;
	var slice = 500; // films taken in at a time, so that no task of the page's grows long
	var numbers = new Intl.NumberFormat(document.documentElement.lang);
	var sorts = { title: true, duration: true, media: true };
	// The ranges of duration, in minutes: under 1 h 30, 1 h 30 to 2 h, over 2 h.
	var lengths = {
		short: function (m) { return m < 90; },
		medium: function (m) { return m >= 90 && m <= 120; },
		long: function (m) { return m > 120; },
	};

	// The films that have arrived, one array per field, in title order.
	var films = { idx: [], title: [], key: [], media: [], dur: [], thumb: [], w: [], h: [] };
	var arrived = 0;
	var positionOf = new Map(); // catalogue index to position in the arrays
	var loading = setup.pieces.length > 0;
	var failed = false;
	var orders = {};
	var tokens = [];
	var shown = null; // the films that match, in the chosen order; null while the page's own cards stand
	var told = false; // the status line speaks of the search rather than repeating the count
	var pendingFilm = null; // asked for by the address before its piece has arrived
	var opener = null; // what had the focus when the detail view opened
	var openedHere = false; // the detail view added its own entry to the history
	var closingByAddress = false;

	// Lower case, accents and compatibility forms folded, as the page's order was made; every
	// kind of apostrophe or single quote becomes ', every double quote ", every dash -, as
	// phones and word processors type them otherwise. A title of plain ASCII (most of them)
	// needs the lower case only. The marks are folded before the compatibility forms, which
	// would make an acute accent (´) a space and a mark that the accents' folding then drops.
	var singleQuotes = /[`\u00b4\u02b9\u02bb\u02bc\u02bd\u02c8\u2018\u2019\u201a\u201b\u2032\u2035\u2039\u203a\uff07]/g;
	var doubleQuotes = /[\u00ab\u00bb\u02ba\u201c\u201d\u201e\u201f\u2033\u2036\u275d\u275e\u2e42\u301d\u301e\u301f\uff02]/g;
	var dashes = /[\u2010-\u2015\u2212\u2e3a\u2e3b\ufe58\ufe63\uff0d]/g;
	function fold(text) {
		if (!/[^\x00-\x7f]/.test(text)) {
			text = text.toLowerCase();
			return text.indexOf("`") < 0 ? text : text.replace(/`/g, "'");
		}
		return text.replace(singleQuotes, "'").replace(doubleQuotes, "\"").replace(dashes, "-")
			.normalize("NFKD").toLowerCase().replace(/\p{M}/gu, "")
			.replace(/œ/g, "oe").replace(/æ/g, "ae").replace(/ß/g, "ss")
			.replace(/ø/g, "o").replace(/ł/g, "l").replace(/đ/g, "d");
	}

	// The search link's query, mended as the classic pages mend theirs.
	function query(title) {
		return title.replace(/[%&#+"<>]/g, function (c) {
			return "%" + c.charCodeAt(0).toString(16).toUpperCase();
		}).split(" ").join(setup.replacement);
	}

	// Takes in the films [start, end) of a piece; answers where they begin in the arrays.
	function receive(piece, start, end) {
		var from = arrived - start;
		for (var i = start; i < end; i++) {
			films.idx.push(piece.idx[i]);
			films.title.push(piece.title[i]);
			films.key.push(fold(piece.title[i]));
			films.media.push(piece.mediaNames[piece.media[i]]);
			films.dur.push(String(piece.dur[i]));
			// The JPEG's link and its other forms (1: a 2× file, 2: WebP), named after it.
			films.thumb.push(piece.thumb[i] ? { src: setup.thumbs + piece.thumb[i], forms: piece.forms ? piece.forms[i] : 0 } : null);
			films.w.push(piece.w[i]);
			films.h.push(piece.h[i]);
			positionOf.set(piece.idx[i], from + i);
		}
		arrived += end - start;
		orders = {};
		return from + start;
	}

	// The films come in title order; the other orders keep it among equals, whichever way they
	// run. Films without a duration come last both ways: the longest first means those known.
	function order(name, reversed) {
		var cached = name + (reversed ? "-" : "");
		if (orders[cached]) {
			return orders[cached];
		}
		var result = new Array(arrived);
		for (var i = 0; i < arrived; i++) {
			result[i] = i;
		}
		var sign = reversed ? -1 : 1;
		if (name === "duration") {
			var minutes = films.dur.map(function (d) {
				var n = parseInt(d, 10);
				return isNaN(n) ? Infinity : n;
			});
			result.sort(function (a, b) {
				var ma = minutes[a];
				var mb = minutes[b];
				if (ma === mb) {
					return a - b;
				}
				return ma === Infinity ? 1 : mb === Infinity ? -1 : sign * (ma - mb);
			});
		} else if (name === "media") {
			var media = films.media.map(fold);
			result.sort(function (a, b) {
				return media[a] < media[b] ? -sign : media[a] > media[b] ? sign : a - b;
			});
		} else if (reversed) {
			result.reverse();
		}
		orders[cached] = result;
		return result;
	}

	function minutes(p) {
		var n = parseInt(films.dur[p], 10);
		return isNaN(n) ? null : n;
	}

	function inLength(p, length) {
		var m = length ? minutes(p) : 0;
		return !length || (m !== null && lengths[length](m));
	}

	function inMedia(p, media) {
		return !media || films.media[p] === media;
	}

	// A film shown: its title holds every word searched, and it passes both filters.
	function shows(p) {
		return inMedia(p, mediaChoice.value) && inLength(p, lengthChoice.value) && matches(p);
	}

	function matches(p) {
		var key = films.key[p];
		for (var t = 0; t < tokens.length; t++) {
			if (key.indexOf(tokens[t]) < 0) {
				return false;
			}
		}
		return true;
	}

	// The card's title opens the detail view; its address names the film, for a new tab.
	function openLink(idx, title) {
		var link = document.createElement("a");
		link.className = "open";
		link.href = "#film=" + idx;
		link.textContent = title;
		return link;
	}

	function card(p) {
		var item = document.createElement("li");
		item.className = "card";
		item.setAttribute("data-film", String(films.idx[p]));
		var title = films.title[p];
		var thumb = films.thumb[p];
		if (thumb) {
			// WebP where the browser reads it, the JPEG otherwise; each with its 2× file for dense
			// screens where the cover had the pixels.
			var stem = thumb.src.slice(0, -4);
			var twice = thumb.forms & 1;
			var image = document.createElement("img");
			image.className = "cover";
			image.alt = ""; // the title's link names the film
			image.width = films.w[p];
			image.height = films.h[p];
			image.loading = "lazy";
			image.decoding = "async";
			if (twice) {
				image.srcset = thumb.src + ", " + stem + "-2x.jpg 2x";
			}
			image.src = thumb.src;
			if (thumb.forms & 2) {
				var picture = document.createElement("picture");
				var source = document.createElement("source");
				source.type = "image/webp";
				source.srcset = twice ? stem + ".webp, " + stem + "-2x.webp 2x" : stem + ".webp";
				picture.appendChild(source);
				picture.appendChild(image);
				item.appendChild(picture);
			} else {
				item.appendChild(image);
			}
		} else {
			var placeholder = document.createElement("div");
			placeholder.className = "placeholder";
			placeholder.setAttribute("aria-hidden", "true");
			placeholder.textContent = title;
			item.appendChild(placeholder);
		}
		var heading = document.createElement("h2");
		heading.appendChild(openLink(films.idx[p], title));
		item.appendChild(heading);
		var facts = [];
		if (films.media[p]) {
			facts.push(films.media[p]);
		}
		if (films.dur[p]) {
			facts.push(films.dur[p] + "\u00a0" + words.minutes);
		}
		if (facts.length) {
			var meta = document.createElement("p");
			meta.className = "meta";
			meta.textContent = facts.join(" · ");
			item.appendChild(meta);
		}
		return item;
	}

	// The page's own cards link to the web search, for visitors without JavaScript; with it,
	// their titles open the detail view as the others do.
	function adoptPageCards() {
		for (var item = list.firstElementChild; item; item = item.nextElementSibling) {
			var heading = item.querySelector("h2");
			var link = heading.querySelector("a");
			// The title is the link's text but its hint for screen readers.
			var title = link ? [].filter.call(link.childNodes, function (node) {
				return node.nodeType === Node.TEXT_NODE;
			}).map(function (node) { return node.textContent; }).join("") : heading.textContent;
			heading.textContent = "";
			heading.appendChild(openLink(item.getAttribute("data-film"), title));
		}
	}

	// The film's card, made again if the list moved while it was away (a piece of data arrived
	// in another order), gets the focus back.
	function focusFilm(idx) {
		var at = shown === null || grid === null ? -1 : shown.indexOf(positionOf.get(idx));
		if (at >= 0) {
			focusCard(reveal(at));
		}
	}

	function focusCard(item) {
		var link = item && item.querySelector("a");
		if (link) {
			link.focus();
		}
	}

	// The list stands for every film shown, but holds the cards of the rows near the screen only:
	// the cards have one height (their title and facts are clamped), so that the rows above and
	// below those made are the list's padding, and the scroll bar, End and the letters reach any
	// film at once. A card keeps its element while it stays near the screen; the card that has
	// the keyboard's focus keeps it wherever the page scrolls, out of the flow at its own place.
	var grid = null; // columns, the column's width and gap, the row's height and pitch
	var rendered = new Map(); // film position in the arrays to its card
	var windowStart = 0; // the positions in shown of the first card made and one past the last
	var windowEnd = 0;
	var focusedFilm = null; // the film whose card has the keyboard's focus

	// A card as it would stand in the list, out of sight, for the height of every row: one with
	// facts, the tallest a card can be (measured again if the first films have none).
	function measure() {
		var style = getComputedStyle(list);
		var tracks = style.gridTemplateColumns.split(" ");
		var sample = 0;
		while (sample < arrived - 1 && !films.media[sample] && !films.dur[sample]) {
			sample++;
		}
		var probe = card(sample);
		probe.classList.add("probe");
		probe.setAttribute("aria-hidden", "true");
		probe.style.width = tracks[0];
		list.appendChild(probe);
		var height = probe.getBoundingClientRect().height;
		probe.remove();
		var rowGap = parseFloat(style.rowGap) || 0;
		list.style.gridAutoRows = height + "px";
		return { width: list.clientWidth, columns: tracks.length, column: parseFloat(tracks[0]),
			columnGap: parseFloat(style.columnGap) || 0, row: height, pitch: height + rowGap,
			facts: !!(films.media[sample] || films.dur[sample]) };
	}

	// The page's own cards are the first of the title order: they stay as they are.
	function adoptRows() {
		for (var item = list.firstElementChild; item; item = item.nextElementSibling) {
			var p = positionOf.get(Number(item.getAttribute("data-film")));
			if (p !== undefined) {
				rendered.set(p, item);
			}
		}
	}

	function number(item, at) {
		var position = String(at + 1);
		var size = String(shown.length);
		if (item.getAttribute("aria-posinset") !== position) {
			item.setAttribute("aria-posinset", position);
		}
		if (item.getAttribute("aria-setsize") !== size) {
			item.setAttribute("aria-setsize", size);
		}
		if (item.classList.contains("held")) {
			item.classList.remove("held");
			item.style.top = item.style.left = item.style.width = item.style.height = "";
		}
	}

	// The focused card, away from the rows made, where its row and column would be.
	function hold(item, at) {
		var row = Math.floor(at / grid.columns);
		var column = at % grid.columns;
		item.classList.add("held");
		item.style.top = row * grid.pitch + "px";
		item.style.left = column * (grid.column + grid.columnGap) + "px";
		item.style.width = grid.column + "px";
		item.style.height = grid.row + "px";
	}

	// The cards [start, end) of shown in the list, in their order, and the focused one.
	function place(start, end) {
		var kept = new Map();
		var items = [];
		for (var at = start; at < end; at++) {
			var p = shown[at];
			var item = rendered.get(p) || card(p);
			rendered.delete(p);
			kept.set(p, item);
			number(item, at);
			items.push(item);
		}
		var heldAt = focusedFilm !== null && rendered.has(focusedFilm) ? shown.indexOf(focusedFilm) : -1;
		if (heldAt >= 0) {
			var held = rendered.get(focusedFilm);
			rendered.delete(focusedFilm);
			kept.set(focusedFilm, held);
			number(held, heldAt);
			hold(held, heldAt);
			// Before or after the others, so that Tab leaves the list from its ends as it should.
			if (heldAt < start) {
				items.unshift(held);
			} else {
				items.push(held);
			}
		}
		rendered.forEach(function (item) { item.remove(); });
		rendered = kept;
		var focused = list.contains(document.activeElement) ? document.activeElement : null;
		var next = list.firstElementChild;
		for (var k = 0; k < items.length; k++) {
			if (items[k] === next) {
				next = next.nextElementSibling;
			} else {
				list.insertBefore(items[k], next);
			}
		}
		while (next) { // cards of an earlier list, not among the films shown
			var stale = next;
			next = next.nextElementSibling;
			stale.remove();
		}
		if (focused && focused.isConnected && document.activeElement !== focused) {
			focused.focus({ preventScroll: true }); // a card moved in the list keeps the focus
		}
		var rows = Math.ceil(shown.length / grid.columns);
		list.style.paddingTop = Math.floor(start / grid.columns) * grid.pitch + "px";
		list.style.paddingBottom = (rows - Math.ceil(end / grid.columns)) * grid.pitch + "px";
		windowStart = start;
		windowEnd = end;
	}

	// The rows on screen, half a screen above and a screen below; made again when they change
	// or when forced (another list, or its films moved).
	function render(force) {
		if (shown === null) {
			return;
		}
		if (grid === null) {
			if (arrived === 0) { // a view asked for by the address, before any film has arrived
				list.textContent = "";
				return;
			}
			list.classList.add("rows");
			grid = measure();
		}
		var top = -list.getBoundingClientRect().top;
		var screen = window.innerHeight;
		var rows = Math.ceil(shown.length / grid.columns);
		var last = Math.min(rows, Math.ceil((top + 2 * screen) / grid.pitch));
		var first = Math.max(0, Math.min(last - 1, Math.floor((top - screen / 2) / grid.pitch)));
		var start = first * grid.columns;
		var end = Math.min(shown.length, last * grid.columns);
		if (force || start !== windowStart || end !== windowEnd) {
			place(start, end);
		}
	}

	// After a new search, order or filter: the list's first rows, the list at the top of the
	// screen if it had scrolled past it.
	function showFromTop() {
		rendered.forEach(function (item) { item.remove(); });
		rendered = new Map();
		var top = list.getBoundingClientRect().top;
		if (top < 0) {
			window.scrollBy({ top: top, behavior: "instant" });
		}
		render(true);
		showLetters();
	}

	// Brings the card at a position of shown on screen, the least scroll that shows its row
	// whole (or, with atTop, its row at the top), and answers it. The row's place is known from
	// its number, which makes the card; the card's own box then settles the last pixel, as the
	// rows' fractional heights and the whole pixels of scrolling round differently.
	function reveal(at, atTop) {
		var gap = grid.pitch - grid.row;
		var scrollBy = function (top) {
			if (top !== 0) {
				window.scrollBy({ top: top, behavior: "instant" });
				render();
			}
		};
		var shift = function (top, bottom) {
			if (atTop || top < 0 || bottom - top > window.innerHeight) {
				return Math.floor(top);
			}
			return bottom + gap > window.innerHeight ? Math.ceil(bottom + gap - window.innerHeight) : 0;
		};
		var rowTop = list.getBoundingClientRect().top + Math.floor(at / grid.columns) * grid.pitch;
		scrollBy(shift(rowTop, rowTop + grid.row));
		var item = rendered.get(shown[at]);
		if (item) {
			var box = item.getBoundingClientRect();
			scrollBy(shift(box.top, box.bottom));
		}
		return item;
	}

	// A width of another number of columns, or another font size: the rows measured again, the
	// first film on screen kept there.
	function relayout() {
		if (grid === null) {
			return;
		}
		var top = list.getBoundingClientRect().top;
		var first = top < 0 ? Math.floor(-top / grid.pitch) * grid.columns : -1;
		grid = measure();
		if (first >= 0 && first < shown.length) {
			reveal(first, true);
		}
		render(true);
	}

	function say() {
		told = true;
		var n = shown ? shown.length : 0;
		var text = n === 0 ? words.shownNone : n === 1 ? words.shownOne : words.shownMany;
		text = text.replace("{n}", numbers.format(n)).replace("{total}", numbers.format(total));
		if (arrived < total && !failed) {
			text += " " + words.partial.replace("{arrived}", numbers.format(arrived))
				.replace("{total}", numbers.format(total));
		}
		if (failed) {
			text += " " + words.loadFailed;
		}
		status.textContent = text;
	}

	function filtering() {
		return tokens.length > 0 || mediaChoice.value !== "" || lengthChoice.value !== "";
	}

	function compute() {
		var base = order(sortChoice.value, reverseBox.checked);
		shown = filtering() ? base.filter(shows) : base;
	}

	// Each choice of a filter says how many films it would show, with the search and the other
	// filter as they are. A medium asked for by the address keeps its choice until it arrives.
	function label(option, count) {
		if (option.getAttribute("data-label") === null) {
			option.setAttribute("data-label", option.textContent);
		}
		option.textContent = option.getAttribute("data-label") + " (" + numbers.format(count) + ")";
	}
	function recount() {
		var media = mediaChoice.value;
		var length = lengthChoice.value;
		var perMedia = new Map();
		var perLength = { "": 0, short: 0, medium: 0, long: 0 };
		var all = 0;
		for (var p = 0; p < arrived; p++) {
			if (!matches(p)) {
				continue;
			}
			if (inLength(p, length)) {
				all++;
				if (films.media[p]) {
					perMedia.set(films.media[p], (perMedia.get(films.media[p]) || 0) + 1);
				}
			}
			if (inMedia(p, media)) {
				perLength[""]++;
				var m = minutes(p);
				for (var name in lengths) {
					if (m !== null && lengths[name](m)) {
						perLength[name]++;
					}
				}
			}
		}
		if (media && !perMedia.has(media)) {
			perMedia.set(media, 0);
		}
		var names = [...perMedia.keys()].sort(function (a, b) {
			var fa = fold(a);
			var fb = fold(b);
			return fa < fb ? -1 : fa > fb ? 1 : 0;
		});
		label(mediaChoice.options[0], all);
		while (mediaChoice.options.length > 1) {
			mediaChoice.remove(1);
		}
		names.forEach(function (name) {
			var option = new Option(name + " (" + numbers.format(perMedia.get(name)) + ")", name);
			mediaChoice.add(option);
		});
		mediaChoice.value = media;
		[].forEach.call(lengthChoice.options, function (option) {
			label(option, perLength[option.value]);
		});
	}

	// The list made again from the top, as after a new search or order.
	function update() {
		tokens = fold(search.value).split(/\s+/).filter(Boolean);
		compute();
		recount();
		showFromTop();
		say();
	}

	// A piece has arrived: its films join the list where the order puts them.
	function extend(from) {
		if (shown === null) {
			shown = order("title", false).slice();
			adoptRows();
		} else if (sortChoice.value === "title" && !reverseBox.checked) {
			for (var p = from; p < arrived; p++) {
				if (shows(p)) {
					shown.push(p);
				}
			}
		} else {
			compute(); // the new films may come anywhere in another order
		}
		if (grid !== null && !grid.facts) {
			relayout();
		}
		render(true);
		showLetters();
		recount();
		if (told) {
			say();
		}
	}

	// The data files are asked for two at a time, so that a slow network's delay before each is
	// not waited for in turn; they run, and are taken in, in their order all the same.
	var requested = 0;
	function request() {
		if (requested >= setup.pieces.length || failed) {
			return;
		}
		var script = document.createElement("script");
		script.src = setup.pieces[requested++];
		script.async = false;
		script.onload = function () {
			script.remove();
			if (!takingIn) {
				takingIn = true;
				setTimeout(takeIn, 0);
			}
			request();
		};
		script.onerror = function () {
			script.remove();
			loading = false;
			failed = true;
			say();
		};
		document.head.appendChild(script);
	}

	// The pieces that have run wait in their queue, and are taken in a slice at a time; each
	// leaves the queue once all its films are in.
	var takingIn = false;
	function takeIn() {
		var queue = window.FILMSTASH_PIECES || [];
		var piece = queue[0];
		if (piece) {
			var start = piece.taken || 0;
			var end = Math.min(start + slice, piece.idx.length);
			extend(receive(piece, start, end));
			piece.taken = end;
			if (end >= piece.idx.length) {
				queue.shift();
			}
			loading = arrived < total;
			finishPending();
		}
		takingIn = queue.length > 0;
		if (takingIn) {
			setTimeout(takeIn, 0);
		}
	}

	function loadData() {
		if (setup.pieces.length === 0) {
			loading = false;
			finishPending();
		}
		request();
		request();
	}

	// The page's address: the search, the order unless it is the title's, the film open.
	function readAddress() {
		var params = new URLSearchParams(location.hash.replace(/^#/, ""));
		var sort = params.get("sort");
		var film = params.get("film");
		var length = params.get("duration");
		return {
			q: params.get("q") || "",
			sort: sorts[sort] === true ? sort : "title",
			reversed: params.get("rev") === "1",
			media: params.get("media") || "",
			length: lengths.hasOwnProperty(length) ? length : "",
			film: film !== null && /^\d{1,9}$/.test(film) ? Number(film) : null,
		};
	}

	function address(film) {
		var params = new URLSearchParams();
		if (search.value) {
			params.set("q", search.value);
		}
		if (sortChoice.value !== "title") {
			params.set("sort", sortChoice.value);
		}
		if (reverseBox.checked) {
			params.set("rev", "1");
		}
		if (mediaChoice.value) {
			params.set("media", mediaChoice.value);
		}
		if (lengthChoice.value) {
			params.set("duration", lengthChoice.value);
		}
		if (film !== null) {
			params.set("film", String(film));
		}
		var text = params.toString();
		return text ? "#" + text : location.pathname + location.search;
	}

	// The detail view's parts, made once; what a film lacks is hidden.
	function element(tag, id, parent, text) {
		var made = document.createElement(tag);
		if (id) {
			made.id = id;
		}
		if (text) {
			made.textContent = text;
		}
		parent.appendChild(made);
		return made;
	}
	var detail = (function () {
		var body = element("div", "", dialog);
		body.className = "detail-body";
		var close = element("button", "detail-close", body, words.close);
		close.type = "button";
		close.className = "detail-close";
		var cover = element("img", "detail-cover", body);
		cover.className = "detail-cover";
		cover.alt = "";
		var title = element("h2", "detail-title", body);
		var facts = element("dl", "", body);
		facts.className = "detail-facts";
		var mediaLabel = element("dt", "", facts, words.mediaLabel);
		var media = element("dd", "detail-media", facts);
		var durationLabel = element("dt", "", facts, words.durationLabel);
		var duration = element("dd", "detail-duration", facts);
		var searchLine = element("p", "", body);
		var searchLink = element("a", "detail-search", searchLine, words.searchWeb);
		searchLink.target = "_blank";
		searchLink.rel = "noopener noreferrer";
		element("span", "", searchLink, words.newTab).className = "hint";
		dialog.setAttribute("aria-labelledby", title.id);
		return { close: close, cover: cover, title: title, media: [mediaLabel, media],
			duration: [durationLabel, duration], searchLine: searchLine, searchLink: searchLink };
	}());

	function showFact(pair, value) {
		pair[1].textContent = value;
		pair[0].hidden = pair[1].hidden = !value;
	}

	function fillDetail(p) {
		var thumb = films.thumb[p];
		if (!detail.webp) {
			// The larger cover comes as WebP where the browser reads it.
			var picture = document.createElement("picture");
			detail.webp = document.createElement("source");
			detail.webp.type = "image/webp";
			detail.cover.replaceWith(picture);
			picture.appendChild(detail.webp);
			picture.appendChild(detail.cover);
		}
		if (thumb) {
			// The 2× file where there is one: the view shows the cover twice the card's size.
			var twice = thumb.forms & 1;
			var stem = thumb.src.slice(0, -4) + (twice ? "-2x" : "");
			if (thumb.forms & 2) {
				detail.webp.srcset = stem + ".webp";
			} else {
				detail.webp.removeAttribute("srcset");
			}
			detail.cover.src = twice ? stem + ".jpg" : thumb.src;
			detail.cover.width = films.w[p] * (twice ? 2 : 1);
			detail.cover.height = films.h[p] * (twice ? 2 : 1);
			detail.cover.hidden = false;
		} else {
			detail.webp.removeAttribute("srcset");
			detail.cover.removeAttribute("src");
			detail.cover.hidden = true;
		}
		detail.title.textContent = films.title[p];
		showFact(detail.media, films.media[p]);
		showFact(detail.duration, films.dur[p] ? films.dur[p] + "\u00a0" + words.minutes : "");
		detail.searchLine.hidden = !setup.prefix;
		if (setup.prefix) {
			detail.searchLink.href = setup.prefix + query(films.title[p]);
		}
	}

	// Opens the film's detail view, at once or, when its piece is still on its way, on arrival.
	function openFilm(idx) {
		var p = positionOf.get(idx);
		if (p === undefined) {
			pendingFilm = loading ? idx : null;
			return;
		}
		pendingFilm = null;
		fillDetail(p);
		if (!dialog.open) {
			opener = document.activeElement;
			dialog.showModal();
			detail.close.focus();
		}
	}

	function finishPending() {
		if (pendingFilm !== null && (positionOf.has(pendingFilm) || !loading)) {
			var idx = pendingFilm;
			openFilm(idx);
			if (!positionOf.has(idx)) {
				history.replaceState(null, "", address(null)); // no such film: the address stops naming it
			}
		}
	}

	// The search, the order and the filters as the address gives them; a medium not yet among
	// the films gets its choice, so that the select can hold it.
	function showView(state) {
		search.value = state.q;
		sortChoice.value = state.sort;
		reverseBox.checked = state.reversed;
		if (state.media && ![].some.call(mediaChoice.options, function (o) { return o.value === state.media; })) {
			mediaChoice.add(new Option(state.media, state.media));
		}
		mediaChoice.value = state.media;
		lengthChoice.value = state.length;
		update();
	}

	// Going back or forward, or an address typed or followed: the page shows what it says.
	function applyAddress() {
		var state = readAddress();
		if (state.q !== search.value || state.sort !== sortChoice.value || state.media !== mediaChoice.value
			|| state.length !== lengthChoice.value || state.reversed !== reverseBox.checked) {
			showView(state);
		}
		if (state.film === null) {
			pendingFilm = null;
			if (dialog.open) {
				closingByAddress = true;
				dialog.close();
			}
		} else {
			openFilm(state.film);
		}
	}

	// The order's direction and the index of first letters work with the script only: it makes
	// them. The letters stand for the titles' first letters as the title order sorts them
	// (accents folded); "#" for titles that start otherwise.
	var reverseField = element("div", "", document.querySelector(".tools"));
	reverseField.className = "field check";
	var reverseBox = element("input", "rev", reverseField);
	reverseBox.type = "checkbox";
	reverseBox.name = "rev";
	element("label", "", reverseField, words.reverse).htmlFor = "rev";
	var letterRow = document.createElement("nav");
	letterRow.className = "letters";
	letterRow.setAttribute("aria-label", words.lettersLabel);
	letterRow.hidden = true; // until there is a list of cards to go through
	status.before(letterRow);
	var letterButtons = new Map();
	"abcdefghijklmnopqrstuvwxyz#".split("").forEach(function (letter) {
		var button = element("button", "", letterRow, letter.toUpperCase());
		button.type = "button";
		button.setAttribute("data-letter", letter);
		if (letter === "#") {
			element("span", "", button, words.otherLetters).className = "hint";
		}
		letterButtons.set(letter, button);
	});

	function letterOf(p) {
		var first = films.key[p].charAt(0);
		return first >= "a" && first <= "z" ? first : "#";
	}

	// The letters are offered in the title order only; a letter no title shown starts with is
	// disabled.
	function showLetters() {
		letterRow.hidden = shown === null || sortChoice.value !== "title";
		if (letterRow.hidden) {
			return;
		}
		var present = new Set();
		for (var at = 0; at < shown.length && present.size < letterButtons.size; at++) {
			present.add(letterOf(shown[at]));
		}
		letterButtons.forEach(function (button, letter) {
			button.disabled = !present.has(letter);
		});
	}

	// The first title of the letter in the list's order at the top of the screen, with the focus:
	// a screen reader says which film and where it stands in the list.
	letterRow.addEventListener("click", function (event) {
		var button = event.target.closest("button");
		if (!button || shown === null || grid === null) {
			return;
		}
		var letter = button.getAttribute("data-letter");
		for (var at = 0; at < shown.length; at++) {
			if (letterOf(shown[at]) === letter) {
				focusCard(reveal(at, true));
				return;
			}
		}
	});

	search.addEventListener("input", function () {
		update();
		history.replaceState(null, "", address(null));
	});
	[sortChoice, mediaChoice, lengthChoice, reverseBox].forEach(function (choice) {
		choice.addEventListener("change", function () {
			update();
			history.pushState(null, "", address(null));
		});
	});
	// Tab and Shift+Tab go from card to card in the list's order, the next card made and
	// brought on screen when it was not; from the first or the last card they leave the list.
	list.addEventListener("keydown", function (event) {
		var item = event.target.closest("[data-film]");
		if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey || !item || grid === null) {
			return;
		}
		var next = Number(item.getAttribute("aria-posinset")) - 1 + (event.shiftKey ? -1 : 1);
		if (next >= 0 && next < shown.length) {
			event.preventDefault();
			focusCard(reveal(next));
		}
	});
	list.addEventListener("focusin", function (event) {
		var item = event.target.closest("[data-film]");
		var p = item ? positionOf.get(Number(item.getAttribute("data-film"))) : undefined;
		focusedFilm = p === undefined ? null : p;
	});
	list.addEventListener("focusout", function (event) {
		if (!event.relatedTarget || !list.contains(event.relatedTarget)) {
			focusedFilm = null;
			render(list.querySelector(".held") !== null); // the card that was held can go
		}
	});
	window.addEventListener("scroll", function () { render(); }, { passive: true });
	window.addEventListener("resize", function () {
		if (grid !== null && list.clientWidth !== grid.width) {
			relayout();
		} else {
			render();
		}
	});
	list.addEventListener("click", function (event) {
		var link = event.target.closest("a.open");
		if (!link || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) {
			return; // a new tab or window opens the film's address instead
		}
		event.preventDefault();
		var idx = Number(link.closest("[data-film]").getAttribute("data-film"));
		history.pushState(null, "", address(idx));
		openedHere = true;
		opener = link;
		openFilm(idx);
	});
	detail.close.addEventListener("click", function () {
		dialog.close();
	});
	// The focus stays in the detail view: Tab from its last control goes to its first, and back.
	dialog.addEventListener("keydown", function (event) {
		if (event.key !== "Tab") {
			return;
		}
		var controls = [].filter.call(dialog.querySelectorAll("button, a[href]"), function (c) {
			return c.offsetParent !== null;
		});
		var first = controls[0];
		var last = controls[controls.length - 1];
		if (event.shiftKey ? document.activeElement === first : document.activeElement === last) {
			event.preventDefault();
			(event.shiftKey ? last : first).focus();
		}
	});
	dialog.addEventListener("click", function (event) {
		if (event.target === dialog) {
			dialog.close(); // a click on the backdrop
		}
	});
	dialog.addEventListener("close", function () {
		if (!closingByAddress) {
			if (openedHere) {
				history.back(); // to the list's own entry, as the back button would
			} else {
				history.replaceState(null, "", address(null));
			}
		}
		closingByAddress = false;
		openedHere = false;
		if (opener && opener.isConnected) {
			opener.focus();
		} else if (opener && opener.closest("[data-film]")) {
			focusFilm(Number(opener.closest("[data-film]").getAttribute("data-film")));
		}
		opener = null;
	});
	window.addEventListener("popstate", applyAddress);
	window.addEventListener("hashchange", applyAddress);
	adoptPageCards();
	var start = readAddress();
	if (start.q || start.sort !== "title" || start.media || start.length || start.reversed) {
		showView(start);
	}
	if (start.film !== null) {
		pendingFilm = start.film;
	}
	// The data is asked for once the page's own cards are on screen.
	var started = false;
	function begin() {
		if (!started) {
			started = true;
			loadData();
		}
	}
	requestAnimationFrame(function () { setTimeout(begin, 0); });
	setTimeout(begin, 200);
}());
