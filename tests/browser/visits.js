// SPDX-License-Identifier: GPL-3.0-or-later
// What a visitor meets on the way through the gallery: the first cards and the words for a
// browser without JavaScript, the films' data arriving in pieces while the status says how far
// the search reaches, the search and the order kept in the address and brought back by the back
// button, and the detail view of a film. Called by gallery.test.js with its helpers.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { scrollToCard } = require("./scroll_to_card.js");

const thin = "\u202f"; // French groups of digits
const nbsp = "\u00a0";

function hold(held, name) {
	let release;
	const promise = new Promise((resolve) => { release = resolve; });
	held.set(name, { promise, release: () => { held.delete(name); release(); } });
}

// Waits for what the test's web server has seen; a page that never asks fails the check.
async function until(condition) {
	for (let waited = 0; !condition(); waited += 20) {
		if (waited > 30000) {
			throw new Error("not asked for: " + condition);
		}
		await new Promise((resolve) => setTimeout(resolve, 20));
	}
}

async function clickCard(page, film) {
	const selector = `[data-film="${film}"] h2 a`;
	await scrollToCard(page, selector);
	await page.click(selector);
}

async function detailText(page) {
	return page.evaluate(() => {
		const shown = (id) => (document.getElementById(id).hidden ? null : document.getElementById(id).textContent);
		const cover = document.getElementById("detail-cover");
		return {
			open: document.getElementById("detail").open,
			title: document.getElementById("detail-title").textContent,
			media: shown("detail-media"),
			duration: shown("detail-duration"),
			search: document.getElementById("detail-search").getAttribute("href"),
			cover: cover.hidden ? null : cover.getAttribute("src"),
			hash: location.hash,
		};
	});
}

// A check whose pages wait for held files: whatever happens, they are released at its end.
function releasing(held, body) {
	return async () => {
		try {
			await body();
		} finally {
			for (const { release } of [...held.values()]) {
				release();
			}
		}
	};
}

async function visits(h) {
	const { browser, root, base, gallery, open, check, axeViolations, held, asked, prefix, typeSearch, dataArrived } = h;
	gallery(root, "listed", ["fr", prefix, "250", "../pages/indexL.html"]);
	const big = gallery(root, "big", ["fr", prefix, "4500"]);

	for (const width of [1280, 390]) {
		const page = await open(browser, base + "listed/index.html", width, { javaScript: false });
		await check(width + "px without JavaScript: the first cards with their search links, and the way to the list", async () => {
			const cards = await page.$$eval("#films [data-film]", (all) => all.map((c) => c.getAttribute("data-film")));
			assert.equal(cards.length, 60);
			// Title order, case and accents folded: '"', '<', …, 'Élan', 'javascript', "L'Été", 'Le', 'Les', …
			assert.deepEqual(cards.slice(0, 14), ["7", "1", "3", "2", "4", "8", "11", "9", "0", "13", "6", "10", "5", "12"]);
			const href = (film) => page.$eval(`[data-film="${film}"] h2 a`, (a) => a.getAttribute("href"));
			assert.equal(await href(5), prefix + "Tom+%26+Jerry+%26amp;+Cie");
			assert.equal(await href(0), prefix + "Le+Cercle+rouge");
			// A screen reader hears the title once, then where the link goes; the cover is silent.
			assert.equal(await page.$eval("[data-film=\"0\"] h2 a", (a) => a.textContent),
				"Le Cercle rouge (recherche sur le web, dans un nouvel onglet)");
			assert.deepEqual(await page.$$eval("#films img", (all) => [...new Set(all.map((i) => i.getAttribute("alt")))]), [""]);
			assert.equal(await href(6), prefix + "Ligne%E2%80%A8séparée%E2%80%A9%3C!--+%3Cscript%3Ewindow.__pwned+=+5%3C/script%3E");
			assert.equal(await page.$eval("noscript p", (p) => p.textContent), "La recherche et le tri ont besoin de "
				+ "JavaScript. Sans lui, la galerie ne montre que ses 60 premiers films. Tous les films sont dans la liste des films.");
			assert.equal(await page.$eval("noscript p a", (a) => a.getAttribute("href")), "../pages/indexL.html");
			// The search and the order would do nothing: they are not shown.
			assert.equal(await page.$eval(".tools", (t) => getComputedStyle(t).display), "none");
			assert.deepEqual(await axeViolations(page), []);
			assert.equal(await page.evaluate(() => window.__pwned), undefined);
		});
		await page.close();
	}
	const unlisted = await open(browser, base + "fr/index.html", 390, { javaScript: false });
	await check("without JavaScript and without a list beside: the search is said to need it", async () => {
		assert.equal(await unlisted.$eval("noscript p", (p) => p.innerHTML), "La recherche et le tri ont besoin de "
			+ "JavaScript. Sans lui, la galerie ne montre que ses 60 premiers films.");
	});
	await unlisted.close();

	await check("the data arrives in pieces, in order, after the first cards; the search says what it covers", releasing(held, async () => {
		const names = fs.readdirSync(big).filter((n) => /^films.*\.js$/.test(n)).sort();
		assert.deepEqual(names.map((n) => n.replace(/\.[0-9a-f]{12}\./, ".")), ["films-1.js", "films-2.js", "films-3.js"]);
		const [first, second, third] = names.map((n) => "/big/" + n);
		hold(held, first);
		hold(held, third);
		const from = asked.length;
		const page = await open(browser, base + "big/index.html", 390, { waitForData: false });
		await until(() => asked.includes(first));
		assert.equal(await page.$$eval("#films [data-film]", (cards) => cards.length), 60);
		assert.equal(await page.$eval("#status", (s) => s.textContent), "4" + thin + "515 films");
		held.get(first).release();
		await until(() => asked.includes(third));
		// The first two are asked for together: the server may see either first.
		const order = asked.slice(from).filter((n) => n.includes("/films"));
		assert.deepEqual([...order.slice(0, 2).sort(), ...order.slice(2)], [first, second, third]);
		// Two files are asked for at a time: the second may still be on its way.
		await typeSearch(page, "4321");
		const partialStatus = "Aucun film ne correspond, sur 4" + thin + "515. Seuls les 4" + thin
			+ "000 premiers films sur 4" + thin + "515 sont arrivés" + nbsp + "; la suite arrive.";
		await page.waitForFunction((text) => document.getElementById("status").textContent === text, {}, partialStatus);
		assert.equal(await page.$$eval("#films [data-film]", (cards) => cards.length), 0);
		const early = await typeSearch(page, "1234");
		assert.deepEqual(early.titles, ["Vidéo ordinaire 1234"]);
		held.get(third).release();
		await page.waitForFunction(dataArrived);
		assert.equal(await page.$eval("#status", (s) => s.textContent), "1 film correspond, sur 4" + thin + "515.");
		const late = await typeSearch(page, "4321");
		assert.deepEqual(late.titles, ["Vidéo ordinaire 4321"]);
		assert.equal(late.status, "1 film correspond, sur 4" + thin + "515.");
		await page.close();
	}));

	const shared = await open(browser, base + "fr/index.html#q=%C3%A9t%C3%A9&sort=duration", 390);
	await check("the address keeps the search and the order, and going back brings them back", async () => {
		const view = () => shared.evaluate(() => ({ q: document.getElementById("q").value,
			sort: document.getElementById("sort").value, hash: location.hash,
			titles: [...document.querySelectorAll("#films h2")].map((t) => t.textContent) }));
		assert.deepEqual(await view(), { q: "été", sort: "duration", hash: "#q=%C3%A9t%C3%A9&sort=duration",
			titles: ["L'Été meurtrier"] });
		await typeSearch(shared, "elan");
		assert.equal((await view()).hash, "#q=elan&sort=duration");
		await shared.select("#sort", "media");
		assert.equal((await view()).hash, "#q=elan&sort=media");
		await shared.evaluate(() => history.back());
		await shared.waitForFunction(() => document.getElementById("sort").value === "duration");
		assert.deepEqual(await view(), { q: "elan", sort: "duration", hash: "#q=elan&sort=duration", titles: ["Élan vital"] });
		await shared.select("#sort", "title");
		assert.equal((await view()).hash, "#q=elan");
	});
	await shared.close();

	for (const width of [1280, 390]) {
		const page = await open(browser, base + "fr/index.html", width);
		await check(width + "px: a card opens its film in a dialog that keeps the focus and gives it back", async () => {
			await clickCard(page, 5);
			await page.waitForSelector("#detail[open]");
			await page.waitForFunction(() => document.getElementById("detail-cover").complete);
			assert.deepEqual(await detailText(page), { open: true, title: "Tom & Jerry &amp; Cie", media: "DVD",
				duration: "61" + nbsp + "min", search: prefix + "Tom+%26+Jerry+%26amp;+Cie",
				cover: "thumbs/5%20%23%3F-2x.jpg", hash: "#film=5" });
			assert.ok(await page.$eval("#detail-cover", (i) => i.naturalWidth > 0));
			// The view's larger cover: the 2x file, as WebP where the browser reads it.
			assert.match(await page.$eval("#detail-cover", (i) => decodeURIComponent(i.currentSrc)), /\/5 #\?-2x\.webp$/);
			assert.equal(await page.$eval("#detail-search", (a) => a.target + a.textContent),
				"_blankRechercher sur le web (dans un nouvel onglet)");
			assert.equal(await page.evaluate(() => document.activeElement.id), "detail-close");
			for (let i = 0; i < 6; i++) {
				await page.keyboard.press("Tab");
				assert.ok(await page.evaluate(() => !!document.activeElement.closest("#detail")), "focus left the dialog");
			}
			assert.deepEqual(await axeViolations(page), []);
			await page.keyboard.press("Escape");
			await page.waitForFunction(() => !document.getElementById("detail").open && location.hash === "");
			assert.equal(await page.evaluate(() => document.activeElement.closest("[data-film]").getAttribute("data-film")), "5");
			assert.deepEqual(await axeViolations(page), []);
			// Enter on the card's link opens it again; the back button closes it.
			await page.keyboard.press("Enter");
			await page.waitForSelector("#detail[open]");
			await page.evaluate(() => history.back());
			await page.waitForFunction(() => !document.getElementById("detail").open && location.hash === "");
			// A film without a cover, and the close button.
			await clickCard(page, 7);
			await page.waitForSelector("#detail[open]");
			const bare = await detailText(page);
			assert.deepEqual([bare.title, bare.cover, bare.duration], ["\"Guillemets\" 'simples' \\ barre", null, "101" + nbsp + "min"]);
			await page.click("#detail-close");
			await page.waitForFunction(() => !document.getElementById("detail").open && location.hash === "");
			assert.deepEqual(page.problems, []);
		});
		await page.close();
	}

	await check("an address naming a film opens it, once its piece has arrived", releasing(held, async () => {
		const page = await open(browser, base + "fr/index.html#film=13", 1280);
		await page.waitForSelector("#detail[open]");
		const hostile = await detailText(page);
		assert.deepEqual([hostile.title, hostile.media, hostile.duration], ["Les Enfants du paradis",
			"<i onclick=\"window.__pwned = 7\">DVD</i>", "\"><svg onload=\"window.__pwned = 8\">" + nbsp + "min"]);
		await page.click("#detail-close");
		await page.waitForFunction(() => location.hash === "");
		assert.equal(await page.evaluate(() => window.__pwned), undefined);
		await page.close();

		const third = "/big/" + fs.readdirSync(big).filter((n) => /^films-3\..*\.js$/.test(n))[0];
		hold(held, third);
		const before = asked.filter((n) => n === third).length;
		const late = await open(browser, base + "big/index.html#film=4001", 390, { waitForData: false });
		await until(() => asked.filter((n) => n === third).length > before);
		assert.equal(await late.$eval("#detail", (d) => d.open), false);
		held.get(third).release();
		await late.waitForSelector("#detail[open]");
		assert.equal((await detailText(late)).title, "Vidéo ordinaire 3987");
		await late.close();
	}));
}

module.exports = { visits };
