/* SPDX-License-Identifier: MIT */
/* The gallery's behaviour. The first cards come in the page itself; the films' data arrives
   in pieces, loaded one after the other, and the search and the orders work on what has
   arrived, saying so until all has. Only the cards near the visible part of the list are made,
   however many films it shows, so that the page stays small and quick at any depth. The search,
   the order and the film open in the detail view are kept in the page's address. Every value
   from the catalogue is set as text, never parsed as markup.
   The behaviour comes in several scripts run in order, sharing window.FilmstashGallery; this
   first one holds the films' data, its loading and the search's matching. Without it (a page
   its script cannot work in) the namespace stays unset and the others do nothing. */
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
	var total = setup.total;
	var slice = 500; // films taken in at a time, so that no task of the page's grows long
	// The ranges of duration, in minutes: under 1 h 30, 1 h 30 to 2 h, over 2 h.
	var lengths = {
		short: function (m) { return m < 90; },
		medium: function (m) { return m >= 90 && m <= 120; },
		long: function (m) { return m > 120; },
	};

	// The films that have arrived, one array per field, in title order.
	var films = { idx: [], title: [], key: [], media: [], dur: [], thumb: [], w: [], h: [] };
	var positionOf = new Map(); // catalogue index to position in the arrays
	var orders = {};
	// What the scripts change and read of one another's.
	var page = {
		arrived: 0,
		loading: setup.pieces.length > 0,
		failed: false,
		tokens: [],
		shown: null, // the films that match, in the chosen order; null while the page's own cards stand
		grid: null, // columns, the column's width and gap, the row's height and pitch
		pendingFilm: null, // asked for by the address before its piece has arrived
	};
	var G = {
		list: list, status: status, search: search, sortChoice: sortChoice, mediaChoice: mediaChoice,
		lengthChoice: lengthChoice, dialog: dialog, setup: setup, words: setup.words, total: total,
		numbers: new Intl.NumberFormat(document.documentElement.lang),
		sorts: { title: true, duration: true, media: true }, lengths: lengths, films: films,
		positionOf: positionOf, page: page,
	};
	window.FilmstashGallery = G;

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
		var from = page.arrived - start;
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
		page.arrived += end - start;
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
		var result = new Array(page.arrived);
		for (var i = 0; i < page.arrived; i++) {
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
		for (var t = 0; t < page.tokens.length; t++) {
			if (key.indexOf(page.tokens[t]) < 0) {
				return false;
			}
		}
		return true;
	}

	// The data files are asked for two at a time, so that a slow network's delay before each is
	// not waited for in turn; they run, and are taken in, in their order all the same.
	var requested = 0;
	function request() {
		if (requested >= setup.pieces.length || page.failed) {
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
			page.loading = false;
			page.failed = true;
			G.say();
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
			G.extend(receive(piece, start, end));
			piece.taken = end;
			if (end >= piece.idx.length) {
				queue.shift();
			}
			page.loading = page.arrived < total;
			G.finishPending();
		}
		takingIn = queue.length > 0;
		if (takingIn) {
			setTimeout(takeIn, 0);
		}
	}

	function loadData() {
		if (setup.pieces.length === 0) {
			page.loading = false;
			G.finishPending();
		}
		request();
		request();
	}

	// An element of the script's own, with its id and text, added to its parent.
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

	G.fold = fold;
	G.query = query;
	G.order = order;
	G.minutes = minutes;
	G.inLength = inLength;
	G.inMedia = inMedia;
	G.matches = matches;
	G.shows = shows;
	G.loadData = loadData;
	G.element = element;
}());
