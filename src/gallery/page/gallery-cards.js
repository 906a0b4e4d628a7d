/* SPDX-License-Identifier: MIT */
/* The gallery's cards: made from the films' data, and the page's own taken over. */
(function () {
	"use strict";
	var G = window.FilmstashGallery;
	if (!G) {
		return; // the page's own cards stay, as without JavaScript
	}
	var films = G.films;
	var words = G.words;
	var list = G.list;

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

	G.card = card;
	G.adoptPageCards = adoptPageCards;
}());
