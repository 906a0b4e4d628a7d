/* SPDX-License-Identifier: MIT */
/* The status line, the filters' counts and the list made again as the search, the order and
   the films that arrive change it; the page's start. */
(function () {
	"use strict";
	var G = window.FilmstashGallery;
	if (!G) {
		return; // the page's own cards stay, as without JavaScript
	}
	var page = G.page;
	var films = G.films;
	var words = G.words;
	var numbers = G.numbers;
	var total = G.total;
	var lengths = G.lengths;
	var status = G.status;
	var search = G.search;
	var sortChoice = G.sortChoice;
	var mediaChoice = G.mediaChoice;
	var lengthChoice = G.lengthChoice;
	var reverseBox = G.reverseBox;
	var told = false; // the status line speaks of the search rather than repeating the count

	function say() {
		told = true;
		var n = page.shown ? page.shown.length : 0;
		var text = n === 0 ? words.shownNone : n === 1 ? words.shownOne : words.shownMany;
		text = text.replace("{n}", numbers.format(n)).replace("{total}", numbers.format(total));
		if (page.arrived < total && !page.failed) {
			text += " " + words.partial.replace("{arrived}", numbers.format(page.arrived))
				.replace("{total}", numbers.format(total));
		}
		if (page.failed) {
			text += " " + words.loadFailed;
		}
		status.textContent = text;
	}

	function filtering() {
		return page.tokens.length > 0 || mediaChoice.value !== "" || lengthChoice.value !== "";
	}

	function compute() {
		var base = G.order(sortChoice.value, reverseBox.checked);
		page.shown = filtering() ? base.filter(G.shows) : base;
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
		for (var p = 0; p < page.arrived; p++) {
			if (!G.matches(p)) {
				continue;
			}
			if (G.inLength(p, length)) {
				all++;
				if (films.media[p]) {
					perMedia.set(films.media[p], (perMedia.get(films.media[p]) || 0) + 1);
				}
			}
			if (G.inMedia(p, media)) {
				perLength[""]++;
				var m = G.minutes(p);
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
			var fa = G.fold(a);
			var fb = G.fold(b);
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
		page.tokens = G.fold(search.value).split(/\s+/).filter(Boolean);
		compute();
		recount();
		G.showFromTop();
		say();
	}

	// A piece has arrived: its films join the list where the order puts them.
	function extend(from) {
		if (page.shown === null) {
			page.shown = G.order("title", false).slice();
			G.adoptRows();
		} else if (sortChoice.value === "title" && !reverseBox.checked) {
			for (var p = from; p < page.arrived; p++) {
				if (G.shows(p)) {
					page.shown.push(p);
				}
			}
		} else {
			compute(); // the new films may come anywhere in another order
		}
		if (page.grid !== null && !page.grid.facts) {
			G.relayout();
		}
		G.render(true);
		G.showLetters();
		recount();
		if (told) {
			say();
		}
	}

	G.say = say;
	G.update = update;
	G.extend = extend;

	search.addEventListener("input", function () {
		update();
		history.replaceState(null, "", G.address(null));
	});
	[sortChoice, mediaChoice, lengthChoice, reverseBox].forEach(function (choice) {
		choice.addEventListener("change", function () {
			update();
			history.pushState(null, "", G.address(null));
		});
	});
	window.addEventListener("popstate", G.applyAddress);
	window.addEventListener("hashchange", G.applyAddress);
	G.adoptPageCards();
	var start = G.readAddress();
	if (start.q || start.sort !== "title" || start.media || start.length || start.reversed) {
		G.showView(start);
	}
	if (start.film !== null) {
		page.pendingFilm = start.film;
	}
	// The data is asked for once the page's own cards are on screen.
	var started = false;
	function begin() {
		if (!started) {
			started = true;
			G.loadData();
		}
	}
	requestAnimationFrame(function () { setTimeout(begin, 0); });
	setTimeout(begin, 200);
}());
