// SPDX-License-Identifier: GPL-3.0-or-later
// The list makes the cards near the screen only: a test that wants a card it cannot see scrolls
// down half a screen at a time (from the top once at the bottom) until the card is made, then
// brings it wholly on screen.
"use strict";

async function scrollToCard(page, selector) {
	await page.waitForFunction((wanted) => {
		const found = document.querySelector(wanted);
		const box = found && found.getBoundingClientRect();
		if (box && box.top >= 0 && box.bottom <= window.innerHeight) {
			return true;
		}
		if (found) {
			found.scrollIntoView({ block: "center" });
		} else if (window.scrollY + window.innerHeight >= document.documentElement.scrollHeight - 1) {
			window.scrollTo(0, 0);
		} else {
			window.scrollBy(0, window.innerHeight / 2);
		}
		return false;
	}, { polling: "raf" }, selector);
}

module.exports = { scrollToCard };
