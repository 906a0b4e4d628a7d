/* SPDX-License-Identifier: MIT */
/* The list of cards: only the rows near the screen are made, whatever the films shown; the
   order's direction and the index of first letters. */
(function () {
	"use strict";
	var G = window.FilmstashGallery;
	if (!G) {
		return; // the page's own cards stay, as without JavaScript
	}
	var page = G.page;
	var films = G.films;
	var words = G.words;
	var list = G.list;
	var status = G.status;
	var sortChoice = G.sortChoice;
	var positionOf = G.positionOf;

	// The film's card, made again if the list moved while it was away (a piece of data arrived
	// in another order), gets the focus back.
	function focusFilm(idx) {
		var at = page.shown === null || page.grid === null ? -1 : page.shown.indexOf(positionOf.get(idx));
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
		while (sample < page.arrived - 1 && !films.media[sample] && !films.dur[sample]) {
			sample++;
		}
		var probe = G.card(sample);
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
		var size = String(page.shown.length);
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
		var row = Math.floor(at / page.grid.columns);
		var column = at % page.grid.columns;
		item.classList.add("held");
		item.style.top = row * page.grid.pitch + "px";
		item.style.left = column * (page.grid.column + page.grid.columnGap) + "px";
		item.style.width = page.grid.column + "px";
		item.style.height = page.grid.row + "px";
	}

	// The cards [start, end) of shown in the list, in their order, and the focused one.
	function place(start, end) {
		var kept = new Map();
		var items = [];
		for (var at = start; at < end; at++) {
			var p = page.shown[at];
			var item = rendered.get(p) || G.card(p);
			rendered.delete(p);
			kept.set(p, item);
			number(item, at);
			items.push(item);
		}
		var heldAt = focusedFilm !== null && rendered.has(focusedFilm) ? page.shown.indexOf(focusedFilm) : -1;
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
		var rows = Math.ceil(page.shown.length / page.grid.columns);
		list.style.paddingTop = Math.floor(start / page.grid.columns) * page.grid.pitch + "px";
		list.style.paddingBottom = (rows - Math.ceil(end / page.grid.columns)) * page.grid.pitch + "px";
		windowStart = start;
		windowEnd = end;
	}

	// The rows on screen, half a screen above and a screen below; made again when they change
	// or when forced (another list, or its films moved).
	function render(force) {
		if (page.shown === null) {
			return;
		}
		if (page.grid === null) {
			if (page.arrived === 0) { // a view asked for by the address, before any film has arrived
				list.textContent = "";
				return;
			}
			list.classList.add("rows");
			page.grid = measure();
		}
		var top = -list.getBoundingClientRect().top;
		var screen = window.innerHeight;
		var rows = Math.ceil(page.shown.length / page.grid.columns);
		var last = Math.min(rows, Math.ceil((top + 2 * screen) / page.grid.pitch));
		var first = Math.max(0, Math.min(last - 1, Math.floor((top - screen / 2) / page.grid.pitch)));
		var start = first * page.grid.columns;
		var end = Math.min(page.shown.length, last * page.grid.columns);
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
		var gap = page.grid.pitch - page.grid.row;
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
		var rowTop = list.getBoundingClientRect().top + Math.floor(at / page.grid.columns) * page.grid.pitch;
		scrollBy(shift(rowTop, rowTop + page.grid.row));
		var item = rendered.get(page.shown[at]);
		if (item) {
			var box = item.getBoundingClientRect();
			scrollBy(shift(box.top, box.bottom));
		}
		return item;
	}

	// A width of another number of columns, or another font size: the rows measured again, the
	// first film on screen kept there.
	function relayout() {
		if (page.grid === null) {
			return;
		}
		var top = list.getBoundingClientRect().top;
		var first = top < 0 ? Math.floor(-top / page.grid.pitch) * page.grid.columns : -1;
		page.grid = measure();
		if (first >= 0 && first < page.shown.length) {
			reveal(first, true);
		}
		render(true);
	}

	// The order's direction and the index of first letters work with the script only: it makes
	// them. The letters stand for the titles' first letters as the title order sorts them
	// (accents folded); "#" for titles that start otherwise.
	var reverseField = G.element("div", "", document.querySelector(".tools"));
	reverseField.className = "field check";
	var reverseBox = G.element("input", "rev", reverseField);
	reverseBox.type = "checkbox";
	reverseBox.name = "rev";
	G.element("label", "", reverseField, words.reverse).htmlFor = "rev";
	var letterRow = document.createElement("nav");
	letterRow.className = "letters";
	letterRow.setAttribute("aria-label", words.lettersLabel);
	letterRow.hidden = true; // until there is a list of cards to go through
	status.before(letterRow);
	var letterButtons = new Map();
	"abcdefghijklmnopqrstuvwxyz#".split("").forEach(function (letter) {
		var button = G.element("button", "", letterRow, letter.toUpperCase());
		button.type = "button";
		button.setAttribute("data-letter", letter);
		if (letter === "#") {
			G.element("span", "", button, words.otherLetters).className = "hint";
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
		letterRow.hidden = page.shown === null || sortChoice.value !== "title";
		if (letterRow.hidden) {
			return;
		}
		var present = new Set();
		for (var at = 0; at < page.shown.length && present.size < letterButtons.size; at++) {
			present.add(letterOf(page.shown[at]));
		}
		letterButtons.forEach(function (button, letter) {
			button.disabled = !present.has(letter);
		});
	}

	// The first title of the letter in the list's order at the top of the screen, with the focus:
	// a screen reader says which film and where it stands in the list.
	letterRow.addEventListener("click", function (event) {
		var button = event.target.closest("button");
		if (!button || page.shown === null || page.grid === null) {
			return;
		}
		var letter = button.getAttribute("data-letter");
		for (var at = 0; at < page.shown.length; at++) {
			if (letterOf(page.shown[at]) === letter) {
				focusCard(reveal(at, true));
				return;
			}
		}
	});
	// Tab and Shift+Tab go from card to card in the list's order, the next card made and
	// brought on screen when it was not; from the first or the last card they leave the list.
	list.addEventListener("keydown", function (event) {
		var item = event.target.closest("[data-film]");
		if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey || !item || page.grid === null) {
			return;
		}
		var next = Number(item.getAttribute("aria-posinset")) - 1 + (event.shiftKey ? -1 : 1);
		if (next >= 0 && next < page.shown.length) {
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
		if (page.grid !== null && list.clientWidth !== page.grid.width) {
			relayout();
		} else {
			render();
		}
	});

	G.reverseBox = reverseBox;
	G.focusFilm = focusFilm;
	G.adoptRows = adoptRows;
	G.render = render;
	G.showFromTop = showFromTop;
	G.relayout = relayout;
	G.showLetters = showLetters;
}());
