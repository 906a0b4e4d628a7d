/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The gallery's behaviour: the cards are made as they are needed, a batch at a time, so that a
   catalogue of tens of thousands of films opens at once; the search and the sort work on the
   data in films.js. Every value from the catalogue is set as text, never parsed as markup. */
(function () {
	"use strict";
	var data = window.FILMSTASH_GALLERY;
	var list = document.getElementById("films");
	var status = document.getElementById("status");
	var search = document.getElementById("q");
	var sortChoice = document.getElementById("sort");
	var moreButton = document.getElementById("more");
	if (!data || !list) {
		return;
	}
	var words = data.words;
	var total = data.title.length;
	var batch = 120;
	var numbers = new Intl.NumberFormat(document.documentElement.lang);
	var orders = { title: null, duration: null, media: null };
	var shown = [];   // the films that match, in the chosen order (indexes into data)
	var made = 0;     // how many of them have their card

	// Lower case, accents and compatibility forms folded, as the keys in films.js are.
	function fold(text) {
		return text.normalize("NFKD").toLowerCase().replace(/\p{M}/gu, "")
			.replace(/œ/g, "oe").replace(/æ/g, "ae").replace(/ß/g, "ss")
			.replace(/ø/g, "o").replace(/ł/g, "l").replace(/đ/g, "d");
	}

	function identity() {
		var order = new Array(total);
		for (var i = 0; i < total; i++) {
			order[i] = i;
		}
		return order;
	}

	// The films come in title order; the other orders keep it among equals.
	function order(name) {
		if (orders[name]) {
			return orders[name];
		}
		var result = identity();
		if (name === "duration") {
			var minutes = data.dur.map(function (d) {
				var n = parseInt(d, 10);
				return isNaN(n) ? Infinity : n;
			});
			result.sort(function (a, b) { return minutes[a] - minutes[b] || 0; });
		} else if (name === "media") {
			var media = data.media.map(fold);
			result.sort(function (a, b) { return media[a] < media[b] ? -1 : media[a] > media[b] ? 1 : 0; });
		}
		orders[name] = result;
		return result;
	}

	function card(i) {
		var item = document.createElement("li");
		item.className = "card";
		item.setAttribute("data-film", String(data.idx[i]));
		var title = data.title[i];
		if (data.thumb[i]) {
			var image = document.createElement("img");
			image.className = "cover";
			image.alt = title;
			image.width = data.w[i];
			image.height = data.h[i];
			image.loading = "lazy";
			image.decoding = "async";
			image.src = data.thumb[i];
			item.appendChild(image);
		} else {
			var placeholder = document.createElement("div");
			placeholder.className = "placeholder";
			placeholder.setAttribute("aria-hidden", "true");
			placeholder.textContent = title;
			item.appendChild(placeholder);
		}
		var heading = document.createElement("h2");
		if (data.prefix) {
			var link = document.createElement("a");
			link.href = data.prefix + data.query[i];
			link.target = "_blank";
			link.rel = "noopener noreferrer";
			link.textContent = title;
			var hint = document.createElement("span");
			hint.className = "hint";
			hint.textContent = words.searchHint;
			link.appendChild(hint);
			heading.appendChild(link);
		} else {
			heading.textContent = title;
		}
		item.appendChild(heading);
		var facts = [];
		if (data.media[i]) {
			facts.push(data.media[i]);
		}
		if (data.dur[i]) {
			facts.push(data.dur[i] + "\u00a0" + words.minutes);
		}
		if (facts.length) {
			var meta = document.createElement("p");
			meta.className = "meta";
			meta.textContent = facts.join(" · ");
			item.appendChild(meta);
		}
		return item;
	}

	function focusCard(item) {
		var link = item && item.querySelector("a");
		if (link) {
			link.focus();
		}
	}

	// Makes the next batch of cards; answers the first new card.
	function showMore() {
		var end = Math.min(made + batch, shown.length);
		var fragment = document.createDocumentFragment();
		var first = null;
		for (; made < end; made++) {
			var item = card(shown[made]);
			first = first || item;
			fragment.appendChild(item);
		}
		list.appendChild(fragment);
		if (made >= shown.length && document.activeElement === moreButton) {
			// The button goes away under the keyboard's focus: the focus goes on to the new cards.
			focusCard(first);
		}
		moreButton.hidden = made >= shown.length;
		return first;
	}

	function say() {
		var n = shown.length;
		var text = n === 0 ? words.shownNone : n === 1 ? words.shownOne : words.shownMany;
		status.textContent = text.replace("{n}", numbers.format(n)).replace("{total}", numbers.format(total));
	}

	function update() {
		var tokens = fold(search.value).split(/\s+/).filter(Boolean);
		var base = order(sortChoice.value);
		if (tokens.length === 0) {
			shown = base;
		} else {
			shown = base.filter(function (i) {
				var key = data.key[i];
				for (var t = 0; t < tokens.length; t++) {
					if (key.indexOf(tokens[t]) < 0) {
						return false;
					}
				}
				return true;
			});
		}
		list.textContent = "";
		made = 0;
		showMore();
		say();
	}

	search.addEventListener("input", update);
	sortChoice.addEventListener("change", update);
	moreButton.addEventListener("click", function () {
		focusCard(showMore());
	});
	// More cards as the end of the list comes near, whether by scrolling or by the keyboard.
	// The end is watched afresh after each batch, as it may still be near when the batch is in.
	if ("IntersectionObserver" in window) {
		var end = moreButton.parentNode;
		var watcher = new IntersectionObserver(function (entries) {
			if (entries[entries.length - 1].isIntersecting && made < shown.length) {
				showMore();
				watcher.unobserve(end);
				watcher.observe(end);
			}
		}, { rootMargin: "0px 0px 1200px 0px" });
		watcher.observe(end);
	}
	update();
}());
