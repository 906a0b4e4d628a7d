// SPDX-License-Identifier: GPL-3.0-or-later
// A list far longer than a screen, as a visitor goes through it: End shows the last film while
// the page holds a few screens of cards only, a card in the middle is reached with the mouse
// and the keyboard (and keeps the focus while the page scrolls away from it), each order runs
// both ways and the address keeps the direction, and the letters jump to the first title of a
// letter. Called by gallery.test.js with its helpers, on the gallery of 4 515 films that
// visits.js wrote.
"use strict";

const assert = require("node:assert/strict");

const films = 4515;
const odyssey = "Zéro Æon \u2013 L\u2019Odyssée \u201cintégrale\u201d";
const quotes = "\"Guillemets\" 'simples' \\ barre";

// The cards on screen, in the list's order: their place, title, facts and whether they are
// wholly on screen.
function onScreen(page) {
	return page.evaluate(() => [...document.querySelectorAll("#films [data-film]")].filter((card) => {
		const box = card.getBoundingClientRect();
		return box.bottom > 0 && box.top < window.innerHeight && !card.classList.contains("held");
	}).map((card) => ({ at: Number(card.getAttribute("aria-posinset")), size: Number(card.getAttribute("aria-setsize")),
		title: card.querySelector("h2 a").firstChild.textContent,
		meta: (card.querySelector(".meta") || { textContent: "" }).textContent,
		whole: card.getBoundingClientRect().top >= 0 && card.getBoundingClientRect().bottom <= window.innerHeight })));
}

// Two frames: the scroll's events have run and the cards they made are laid out.
function settle(page) {
	return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

async function pressEnd(page) {
	await page.evaluate(() => document.activeElement.blur());
	await page.keyboard.press("End");
	await page.waitForFunction((n) => [...document.querySelectorAll("#films [data-film]")].some((card) =>
		Number(card.getAttribute("aria-posinset")) === n && card.getBoundingClientRect().bottom <= window.innerHeight),
	{ timeout: 10000 }, films).catch(async (error) => {
		// Where the page stood, for the log: the scroll, the focus, and the last cards made.
		error.message += " " + JSON.stringify(await page.evaluate(() => ({ scrollY: window.scrollY,
			scrollHeight: document.documentElement.scrollHeight, innerHeight: window.innerHeight,
			focus: document.activeElement.tagName + "#" + document.activeElement.id, hash: location.hash,
			lastCards: [...document.querySelectorAll("#films [data-film]")].slice(-4).map((c) =>
				c.getAttribute("aria-posinset") + "@" + Math.round(c.getBoundingClientRect().top)) })));
		throw error;
	});
	return onScreen(page);
}

function focusedCard(page) {
	return page.evaluate(() => {
		const card = document.activeElement.closest("[data-film]");
		const box = card && card.getBoundingClientRect();
		return card && { at: Number(card.getAttribute("aria-posinset")), title: card.querySelector("h2 a").firstChild.textContent,
			visible: box.top >= 0 && box.bottom <= window.innerHeight, held: card.classList.contains("held") };
	});
}

async function deepList(h) {
	const { browser, base, open, check, axeViolations } = h;
	for (const width of [1280, 390]) {
		const page = await open(browser, base + "big/index.html", width);
		const cardCount = () => page.$$eval("#films [data-film]", (cards) => cards.length);
		await check(width + "px, 4 515 films: End shows the last film; a few screens of cards are made", async () => {
			const few = width > 600 ? 100 : 40;
			assert.ok(await cardCount() <= few, String(await cardCount()));
			const end = await pressEnd(page);
			assert.deepEqual(end[end.length - 1], { at: films, size: films, title: odyssey, meta: "Blu-ray · 150\u00a0min",
				whole: true });
			assert.ok(await cardCount() <= few, String(await cardCount()));
			assert.deepEqual(await axeViolations(page), []);
			await page.keyboard.press("Home"); // the browser may scroll smoothly: its end is waited for
			await page.waitForFunction(() => window.scrollY === 0);
			await settle(page);
			assert.equal((await onScreen(page))[0].title, quotes);
		});
		await check(width + "px, 4 515 films: a card in the middle, by the mouse and by the keyboard", async () => {
			await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight / 2));
			await settle(page);
			const middle = (await onScreen(page)).find((card) => card.whole);
			assert.ok(middle.at > films * 0.4 && middle.at < films * 0.6, String(middle.at));
			// The fillers follow the fifteen films of the fixture, which the title order puts first
			// but for the last one.
			assert.equal(middle.title, "Vidéo ordinaire " + String(middle.at - 14).padStart(4, "0"));
			await page.click(`#films [aria-posinset="${middle.at}"] h2 a`);
			await page.waitForSelector("#detail[open]");
			assert.equal(await page.$eval("#detail-title", (t) => t.textContent), middle.title);
			await page.keyboard.press("Escape");
			// Closing goes back to the list's own entry of the history: the browser restores that
			// entry's scroll position when the address has changed, so the scroll below waits for it.
			await page.waitForFunction(() => !document.getElementById("detail").open && !location.hash.includes("film="));
			await settle(page);
			assert.deepEqual(await focusedCard(page), { at: middle.at, title: middle.title, visible: true, held: false });
			// Scrolled far away, the focused card stays, and Tab goes on from it, not from the top.
			await page.evaluate(() => window.scrollTo(0, 0));
			await settle(page);
			assert.deepEqual(await focusedCard(page), { at: middle.at, title: middle.title, visible: false, held: true });
			await page.keyboard.press("Tab");
			assert.deepEqual(await focusedCard(page), { at: middle.at + 1,
				title: "Vidéo ordinaire " + String(middle.at - 13).padStart(4, "0"), visible: true, held: false });
			// Past the cards made, both ways.
			const columns = await page.evaluate(() => getComputedStyle(document.getElementById("films"))
				.gridTemplateColumns.split(" ").length);
			const presses = 3 * Math.ceil(await cardCount() / columns) * columns;
			for (let i = 0; i < presses; i++) {
				await page.keyboard.press("Tab");
			}
			assert.deepEqual(await focusedCard(page).then((c) => [c.at, c.visible]), [middle.at + 1 + presses, true]);
			await page.keyboard.down("Shift");
			for (let i = 0; i < presses + 2; i++) {
				await page.keyboard.press("Tab");
			}
			await page.keyboard.up("Shift");
			assert.deepEqual(await focusedCard(page).then((c) => [c.at, c.visible]), [middle.at - 1, true]);
			assert.ok(await cardCount() <= 2 * presses, String(await cardCount()));
		});
		await page.close();
	}

	const page = await open(browser, base + "big/index.html", 1280);
	await check("each order runs both ways, and the address keeps the direction", async () => {
		await page.click("#rev");
		await settle(page);
		assert.equal(await page.evaluate(() => location.hash), "#rev=1");
		assert.deepEqual((await onScreen(page)).slice(0, 3).map((c) => c.title),
			[odyssey, "Vidéo ordinaire 4500", "Vidéo ordinaire 4499"]);
		assert.equal((await pressEnd(page)).pop().title, quotes);
		// The longest first; films without a duration last, whichever way the order runs.
		await page.select("#sort", "duration");
		assert.equal(await page.evaluate(() => location.hash), "#sort=duration&rev=1");
		assert.deepEqual((await onScreen(page)).slice(0, 4).map((c) => parseInt(c.meta.split(" · ")[1], 10)),
			[150, 140, 130, 123]);
		const untitled = "Untitredesixantecaracteressansaucuneespacepourvoirsilapagedeborde";
		assert.deepEqual((await pressEnd(page)).slice(-2).map((c) => c.title), ["Les Enfants du paradis", untitled]);
		await page.click("#rev");
		await page.waitForFunction(() => location.hash === "#sort=duration");
		assert.equal((await pressEnd(page)).pop().title, untitled);
		await page.evaluate(() => history.back());
		await page.waitForFunction(() => document.getElementById("rev").checked);
		assert.equal(await page.evaluate(() => location.hash), "#sort=duration&rev=1");
		const shared = await open(browser, base + "big/index.html#q=ordinaire+12&rev=1", 390);
		assert.deepEqual((await onScreen(shared)).slice(0, 2).map((c) => c.title), ["Vidéo ordinaire 4412", "Vidéo ordinaire 4312"]);
		assert.equal(await shared.$eval("#rev", (box) => box.checked), true);
		await shared.close();
	});
	await page.close();

	const indexed = await open(browser, base + "big/index.html", 390);
	await check("the letters jump to the first title of a letter in the order shown, from the keyboard", async () => {
		const letter = async (name) => {
			await indexed.focus(`.letters [data-letter="${name}"]`);
			await indexed.keyboard.press("Enter");
			return focusedCard(indexed);
		};
		assert.deepEqual(await letter("v"), { at: 15, title: "Vidéo ordinaire 0001", visible: true, held: false });
		assert.deepEqual(await letter("z"), { at: films, title: odyssey, visible: true, held: false });
		assert.equal((await letter("#")).title, quotes);
		assert.equal((await letter("e")).title, "Élan vital");
		// A letter that no title starts with is offered but disabled; none on other orders.
		assert.deepEqual(await indexed.$$eval(".letters button", (all) => all.filter((b) => b.disabled)
			.map((b) => b.textContent).join("")), "ABCDFGHIKMNPQRSWXY");
		assert.equal(await indexed.$eval(".letters", (row) => row.getAttribute("aria-label")), "Titres par initiale");
		assert.equal(await indexed.$eval(".letters [data-letter='#']", (b) => b.textContent), "# (autres initiales)");
		assert.deepEqual(await axeViolations(indexed), []);
		await indexed.click("#rev");
		assert.deepEqual(await letter("v"), { at: 2, title: "Vidéo ordinaire 4500", visible: true, held: false });
		await indexed.select("#sort", "media");
		assert.equal(await indexed.$eval(".letters", (row) => row.hidden), true);
		assert.deepEqual(indexed.problems, []);
	});
	await indexed.close();
}

module.exports = { deepList };
