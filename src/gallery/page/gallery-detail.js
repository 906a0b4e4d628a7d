/* SPDX-License-Identifier: MIT */
/* The page's address and the detail view of a film. */
(function () {
	"use strict";
	var G = window.FilmstashGallery;
	if (!G) {
		return; // the page's own cards stay, as without JavaScript
	}
	var page = G.page;
	var films = G.films;
	var words = G.words;
	var setup = G.setup;
	var sorts = G.sorts;
	var lengths = G.lengths;
	var positionOf = G.positionOf;
	var list = G.list;
	var dialog = G.dialog;
	var search = G.search;
	var sortChoice = G.sortChoice;
	var mediaChoice = G.mediaChoice;
	var lengthChoice = G.lengthChoice;
	var reverseBox = G.reverseBox;
	var opener = null; // what had the focus when the detail view opened
	var openedHere = false; // the detail view added its own entry to the history
	var closingByAddress = false;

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
	var detail = (function () {
		var body = G.element("div", "", dialog);
		body.className = "detail-body";
		var close = G.element("button", "detail-close", body, words.close);
		close.type = "button";
		close.className = "detail-close";
		var cover = G.element("img", "detail-cover", body);
		cover.className = "detail-cover";
		cover.alt = "";
		var title = G.element("h2", "detail-title", body);
		var facts = G.element("dl", "", body);
		facts.className = "detail-facts";
		var mediaLabel = G.element("dt", "", facts, words.mediaLabel);
		var media = G.element("dd", "detail-media", facts);
		var durationLabel = G.element("dt", "", facts, words.durationLabel);
		var duration = G.element("dd", "detail-duration", facts);
		var searchLine = G.element("p", "", body);
		var searchLink = G.element("a", "detail-search", searchLine, words.searchWeb);
		searchLink.target = "_blank";
		searchLink.rel = "noopener noreferrer";
		G.element("span", "", searchLink, words.newTab).className = "hint";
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
			detail.searchLink.href = setup.prefix + G.query(films.title[p]);
		}
	}

	// Opens the film's detail view, at once or, when its piece is still on its way, on arrival.
	function openFilm(idx) {
		var p = positionOf.get(idx);
		if (p === undefined) {
			page.pendingFilm = page.loading ? idx : null;
			return;
		}
		page.pendingFilm = null;
		fillDetail(p);
		if (!dialog.open) {
			opener = document.activeElement;
			dialog.showModal();
			detail.close.focus();
		}
	}

	function finishPending() {
		if (page.pendingFilm !== null && (positionOf.has(page.pendingFilm) || !page.loading)) {
			var idx = page.pendingFilm;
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
		G.update();
	}

	// Going back or forward, or an address typed or followed: the page shows what it says.
	function applyAddress() {
		var state = readAddress();
		if (state.q !== search.value || state.sort !== sortChoice.value || state.media !== mediaChoice.value
			|| state.length !== lengthChoice.value || state.reversed !== reverseBox.checked) {
			showView(state);
		}
		if (state.film === null) {
			page.pendingFilm = null;
			if (dialog.open) {
				closingByAddress = true;
				dialog.close();
			}
		} else {
			openFilm(state.film);
		}
	}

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
			G.focusFilm(Number(opener.closest("[data-film]").getAttribute("data-film")));
		}
		opener = null;
	});

	G.readAddress = readAddress;
	G.address = address;
	G.openFilm = openFilm;
	G.finishPending = finishPending;
	G.showView = showView;
	G.applyAddress = applyAddress;
}());
