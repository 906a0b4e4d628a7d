// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery in headless Chromium, as a visitor meets it at a desktop's and a phone's width:
// no accessibility fault (axe-core, WCAG 2.1 A and AA), no sideways scrolling on a phone, every
// film reachable by the keyboard, the search (letter case and accents ignored) and the sort,
// and no hostile title, media, duration or page title that ran a script or added an element.
// The markup is checked by html-validate. What a visitor meets on the way (the page without
// JavaScript, the data arriving in pieces, the address, the detail view) is in visits.js, a long
// list in deep_list.js, and a visitor coming back after a new publication in returning_visit.js.
// Run by run_browser_test.sh.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { HtmlValidate } = require("html-validate");
const { visits } = require("./visits.js");
const { deepList } = require("./deep_list.js");
const { scrollToCard } = require("./scroll_to_card.js");
const { returningVisit } = require("./returning_visit.js");

const makeGallery = process.env.MAKE_GALLERY;
const exportTool = process.env.EXPORT_TOOL;
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const total = 15 + 250; // the fixture's hostile films and its ordinary ones
const firstCards = 60; // the cards index.html holds itself
const prefix = "https://www.example.org/search?q=";

const failures = [];
async function check(name, body) {
	try {
		await body();
		console.log("ok   " + name);
	} catch (error) {
		failures.push(name);
		console.log("FAIL " + name + "\n     " + String(error && error.stack || error).replace(/\n/g, "\n     "));
	}
}

function gallery(root, name, args) {
	const dir = path.join(root, name);
	execFileSync(makeGallery, [dir, ...args], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
	return dir;
}

// True once every data file the page asked for has arrived and been taken in.
function dataArrived() {
	return Array.isArray(window.FILMSTASH_PIECES) && window.FILMSTASH_PIECES.length === 0
		&& !document.querySelector("head script[src^='films-']");
}

// Opens a page at the given width with a record of what it asked for and what went wrong; with
// JavaScript, it waits for the films' data unless told not to.
async function open(browser, url, width, options) {
	const { scheme, javaScript = true, waitForData = true, keepPolicy = false } = options || {};
	const page = await browser.newPage();
	await page.setBypassCSP(!keepPolicy); // axe is added to the page as a script of its own
	await page.setJavaScriptEnabled(javaScript);
	page.javaScript = javaScript;
	await page.setViewport(width < 600 ? { width, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 }
		: { width, height: 900 });
	await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme || "light" }]);
	page.requests = [];
	page.problems = [];
	page.on("request", (request) => page.requests.push(request.url()));
	page.on("pageerror", (error) => page.problems.push(String(error)));
	page.on("console", (message) => {
		if (message.type() === "error") {
			page.problems.push(message.text());
		}
	});
	// The load event waits for a data file asked for before it: a page whose data is held
	// back is taken as soon as its document is in.
	await page.goto(url, { waitUntil: waitForData ? "load" : "domcontentloaded" });
	await page.waitForSelector("#films [data-film]");
	if (javaScript && waitForData) {
		await page.waitForFunction(dataArrived);
	}
	return page;
}

async function axeViolations(page) {
	if (!(await page.evaluate(() => !!window.axe))) {
		if (!page.javaScript) {
			await page.setJavaScriptEnabled(true); // axe itself needs it on a page opened without
		}
		await page.addScriptTag({ content: axeSource });
	}
	const violations = await page.evaluate(async () => {
		const result = await window.axe.run(document, {
			preload: false, // its fetch of the style sheets is refused on file: pages
			runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
		});
		return result.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", "));
	});
	return violations;
}

// The films whose card the keyboard reaches, pressing Tab from the top of the page until the
// focus leaves the page's last control.
async function filmsReachedByKeyboard(page) {
	await page.evaluate(() => {
		window.__reached = new Set();
		document.addEventListener("focusin", (event) => {
			const card = event.target.closest("[data-film]");
			if (card) {
				window.__reached.add(card.getAttribute("data-film"));
			}
		});
		document.activeElement.blur();
	});
	for (let presses = 0; presses < 3 * total; presses++) {
		await page.keyboard.press("Tab");
		const where = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
		if (presses > 5 && where === "BODY") {
			break;
		}
	}
	return page.evaluate(() => [...window.__reached]);
}

// The titles of the list's first films, scrolling down while they are made.
async function titlesAlong(page, count) {
	const titles = new Map();
	await page.evaluate(() => window.scrollTo(0, 0));
	for (let steps = 0; titles.size < count && steps < 100; steps++) {
		const made = await page.$$eval("#films [data-film]", (cards) => cards.map((c) =>
			[c.getAttribute("aria-posinset"), c.querySelector("h2 a").firstChild.textContent]));
		for (const [at, title] of made) {
			if (Number(at) <= count) {
				titles.set(at, title);
			}
		}
		await page.evaluate(() => new Promise((resolve) => {
			window.scrollBy(0, window.innerHeight / 2);
			requestAnimationFrame(() => requestAnimationFrame(resolve));
		}));
	}
	// Back at the top, once the cards of the top are made again.
	await page.evaluate(() => new Promise((resolve) => {
		window.scrollTo(0, 0);
		requestAnimationFrame(() => requestAnimationFrame(resolve));
	}));
	return [...titles.values()];
}

async function typeSearch(page, text) {
	await page.click("#q", { clickCount: 3 });
	await page.keyboard.press("Backspace");
	if (text) {
		await page.type("#q", text);
	}
	return page.evaluate(() => ({
		status: document.getElementById("status").textContent,
		titles: [...document.querySelectorAll("#films h2")].map((h) => (h.querySelector("a") || h).firstChild.textContent),
	}));
}

async function main() {
	const root = fs.mkdtempSync(path.join(os.tmpdir(), "gallery-browser-"));
	const french = gallery(root, "fr", ["fr"]);
	const english = gallery(root, "en", ["en"]);
	const unlinked = gallery(root, "nolink", ["fr", "javascript:window.__pwned = 10//"]);
	const browser = await puppeteer.launch({
		executablePath: chromium,
		headless: true,
		userDataDir: path.join(root, "profile"),
		args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync"],
	});
	// Serves the galleries under root; a file named in held is answered only once released.
	const held = new Map();
	const asked = [];
	const sentCompressed = [];
	const server = http.createServer(async (request, response) => {
		if (request.url === "/favicon.ico") { // asked for by the browser, not by the page
			response.writeHead(204).end();
			return;
		}
		const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
		asked.push(name);
		if (held.has(name)) {
			await held.get(name).promise;
		}
		const file = path.join(root, name);
		if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
			response.writeHead(404).end();
			return;
		}
		const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
			".jpg": "image/jpeg" };
		// A precompressed twin goes to a browser that accepts it, as nginx's gzip_static sends it.
		const accepted = String(request.headers["accept-encoding"] || "").split(/\s*,\s*/);
		const twin = [["br", ".br"], ["gzip", ".gz"]].find(([coding, suffix]) => accepted.includes(coding)
			&& fs.existsSync(file + suffix));
		const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream" };
		// The gallery of the returning visit is served as static servers serve files: with their
		// time, which lets the browser keep them for a while without asking.
		if (name.startsWith("/visit/")) {
			headers["Last-Modified"] = fs.statSync(file).mtime.toUTCString();
		}
		if (twin) {
			headers["Content-Encoding"] = twin[0];
			sentCompressed.push(name);
		}
		response.writeHead(200, headers);
		fs.createReadStream(twin ? file + twin[1] : file).pipe(response);
	});
	await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
	try {
		const frenchUrl = "file://" + path.join(french, "index.html");
		for (const width of [1280, 390]) {
			const page = await open(browser, frenchUrl, width);
			await check(width + "px: cards, count and the page title as text", async () => {
				// The cards near the screen are made, each saying where it stands in the whole list.
				const cards = await page.$$eval("#films [data-film]", (all) => all.map((c) =>
					[c.getAttribute("aria-posinset"), c.getAttribute("aria-setsize")]));
				assert.ok(cards.length > 0 && cards.length <= firstCards, String(cards.length));
				assert.deepEqual(cards.slice(0, 3), [["1", "265"], ["2", "265"], ["3", "265"]]);
				assert.equal(await page.$eval("h1", (h) => h.textContent),
					"Mes films </title><script>window.__pwned = 9</script> & co");
				assert.equal(await page.$eval("title", (t) => t.textContent),
					"Mes films </title><script>window.__pwned = 9</script> & co");
				assert.equal(await page.$eval("html", (h) => h.lang), "fr");
				assert.equal(await page.$eval("#status", (s) => s.textContent), "265 films");
			});
			if (width === 1280) {
				await check("printed: the cards made only, none cut by a page break", async () => {
					const looks = () => page.evaluate(() => ({
						tools: document.querySelector(".tools").getClientRects().length > 0,
						letters: document.querySelector(".letters").getClientRects().length > 0,
						// The list's padding stands for the cards not made: on paper it goes.
						padding: getComputedStyle(document.getElementById("films")).paddingBottom,
						breaks: [...new Set([...document.querySelectorAll("#films .card")]
							.map((c) => getComputedStyle(c).breakInside))],
					}));
					const onScreen = await looks();
					assert.deepEqual([onScreen.tools, onScreen.letters], [true, true]);
					assert.notEqual(onScreen.padding, "0px");
					await page.emulateMediaType("print");
					assert.deepEqual(await looks(), { tools: false, letters: false, padding: "0px", breaks: ["avoid"] });
					await page.emulateMediaType(null);
				});
			}
			await check(width + "px: thumbnails shown, placeholders for the others", async () => {
				// Lazy images may start loading after the load event.
				await page.waitForFunction(() => [...document.querySelectorAll("#films img")].slice(0, 4)
					.every((i) => i.complete), { timeout: 10000 });
				const covers = await page.$$eval("#films img", (images) => images.slice(0, 4).map((i) => ({
					w: i.naturalWidth, alt: i.alt, lazy: i.loading, width: i.getAttribute("width") })));
				for (const cover of covers) {
					assert.ok(cover.w > 0, "thumbnail loaded");
					assert.equal(cover.alt, ""); // the title's link names the film
					assert.equal(cover.lazy, "lazy");
					assert.ok(Number(cover.width) > 0);
				}
				// A cover with its other forms: WebP where the browser reads it, the 1x file on a
				// screen of one pixel per CSS pixel; the JPEG stays as the fallback.
				const formed = await page.$$eval("#films picture", (pictures) => pictures.slice(0, 2).map((p) => ({
					source: p.querySelector("source").type, img: p.querySelector("img").getAttribute("src"),
					shown: decodeURIComponent(p.querySelector("img").currentSrc.replace(/^.*\/thumbs\//, "")) })));
				assert.ok(formed.length > 0, "covers with a WebP form");
				for (const form of formed) {
					assert.equal(form.source, "image/webp");
					assert.match(form.img, /\.jpg$/);
					assert.match(form.shown, /^[0-9]+ #\?\.webp$/);
				}
				const placeholder = await page.$eval("[data-film] .placeholder", (p) => p.textContent);
				assert.equal(placeholder, "\"Guillemets\" 'simples' \\ barre");
			});
			await check(width + "px: no axe-core violation, light and dark", async () => {
				assert.deepEqual(await axeViolations(page), []);
				await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
				assert.deepEqual(await axeViolations(page), []);
				await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
			});
			if (width === 390) {
				await check("390px: no sideways scrolling", async () => {
					const sizes = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
						client: document.documentElement.clientWidth }));
					assert.ok(sizes.scroll <= sizes.client, JSON.stringify(sizes));
				});
			}
			await check(width + "px: hostile values are text and ran nothing", async () => {
				const titles = await titlesAlong(page, 16);
				for (const title of ["</script><script>window.__pwned = 1</script>",
					"<img src=x onerror=\"window.__pwned = 2\">",
					"<b onmouseover=\"window.__pwned = 3\">Tom & Jerry</b>",
					"<script>window.__pwned = 4</script>",
					"Ligne\u2028séparée\u2029<!-- <script>window.__pwned = 5</script>",
					"Tom & Jerry &amp; Cie"]) {
					assert.ok(titles.includes(title), "title shown as text: " + title);
				}
				await scrollToCard(page, "[data-film=\"13\"] .meta");
				const meta = await page.$eval("[data-film=\"13\"] .meta", (m) => m.textContent);
				assert.equal(meta, "<i onclick=\"window.__pwned = 7\">DVD</i> · \"><svg onload=\"window.__pwned = 8\">\u00a0min");
				await page.evaluate(() => window.scrollTo(0, 0));
				for (let at = 1; at <= 14; at++) {
					const link = `#films [aria-posinset="${at}"] h2 a`;
					await scrollToCard(page, link);
					await page.hover(link);
				}
				assert.equal(await page.evaluate(() => window.__pwned), undefined);
				assert.equal(await page.$$eval("#films script, #films b, #films i, #films svg, #films img:not(.cover)",
					(found) => found.length), 0);
				// The page's data block and its scripts, in their order (the data files' are gone once
				// run), and the test's axe-core once it is added.
				assert.deepEqual(await page.$$eval("script", (all) => all.filter((s) => !s.textContent.includes("axe.run"))
					.map((s) => s.getAttribute("type") || s.getAttribute("src").replace(/\.[0-9a-f]{12}\./, ".HASH."))),
					["application/json", "gallery-data.HASH.js", "gallery-cards.HASH.js", "gallery-list.HASH.js",
						"gallery-detail.HASH.js", "gallery-start.HASH.js"]);
				assert.deepEqual(page.problems, []);
			});
			await check(width + "px: every film reachable by keyboard", async () => {
				const reached = await filmsReachedByKeyboard(page);
				assert.equal(reached.length, total);
				// Cards made near the screen only, wherever the keyboard went.
				const made = await page.$$eval("#films [data-film]", (cards) => cards.length);
				assert.ok(made < total / 2, String(made));
				// The cards the script made have silent covers too.
				assert.deepEqual(await page.$$eval("#films img", (all) => [...new Set(all.map((i) => i.getAttribute("alt")))]), [""]);
			});
			await check(width + "px: the search ignores letter case and accents", async () => {
				for (const [typed, expected] of [["ELAN", ["Élan vital"]], ["été", ["L'Été meurtrier"]],
					["ete MEURTRIER", ["L'Été meurtrier"]], ["oedipe", ["Œdipe roi"]],
					["TOM & jerry", ["<b onmouseover=\"window.__pwned = 3\">Tom & Jerry</b>", "Tom & Jerry &amp; Cie"]]]) {
					const result = await typeSearch(page, typed);
					assert.deepEqual(result.titles, expected, typed);
					assert.match(result.status, expected.length === 1 ? /^1 film correspond, sur 265\.$/
						: /^2 films correspondent, sur 265\.$/);
				}
				// Apostrophes, quotation marks and dashes of every kind, and the ligatures, typed
				// either way round: the title has typographic ones, L'Été a the typewriter's.
				const odyssey = "Zéro Æon \u2013 L\u2019Odyssée \u201cintégrale\u201d";
				for (const [typed, expected] of [["l'odyssee", odyssey], ["l\u2019odyssee", odyssey],
					["l\u02bcodyssee", odyssey], ["l`odyssee \"integrale\"", odyssey], ["L\u2019ODYSSÉE \u00abINTÉGRALE\u00bb", odyssey],
					["aeon - l'odyssee \u201eintegrale", odyssey], ["\u00e6on \u2014 l\u2018", odyssey],
					["\u00c6ON \u2212", odyssey],
					["l\u2019ete", "L'Été meurtrier"], ["l\u00b4ete", "L'Été meurtrier"], ["l`ete", "L'Été meurtrier"],
					["\u2018simples\u2019 \u201cguillemets\u201d", "\"Guillemets\" 'simples' \\ barre"],
					["\u0153dipe", "Œdipe roi"]]) {
					const titles = (await typeSearch(page, typed)).titles;
					assert.deepEqual(titles, [expected], typed);
				}
				const none = await typeSearch(page, "zzz");
				assert.deepEqual(none.titles, []);
				assert.equal(none.status, "Aucun film ne correspond, sur 265.");
				const all = await typeSearch(page, "");
				assert.equal(all.titles[0], "\"Guillemets\" 'simples' \\ barre"); // the list from its first film
				assert.equal(await page.$eval("#films [data-film]", (c) => c.getAttribute("aria-setsize")), String(total));
			});
			await check(width + "px: sorting by duration and by media", async () => {
				await page.select("#sort", "duration");
				const minutes = await page.$$eval("#films .meta", (m) => m.map((p) => parseInt(p.textContent.split(" · ")[1], 10)));
				assert.equal(minutes[0], 60);
				for (let i = 1; i < minutes.length; i++) {
					assert.ok(!(minutes[i] < minutes[i - 1]), "durations in order");
				}
				await page.select("#sort", "media");
				const first = await page.$eval("#films .meta", (p) => p.textContent);
				assert.ok(first.startsWith("4K UHD"), first);
				await page.select("#sort", "title");
			});
			if (width === 1280) {
				await check("the media and duration filters: their counts, and the address keeps them", async () => {
					const view = () => page.evaluate(() => ({
						media: [...document.querySelectorAll("#media option")].map((o) => o.textContent),
						length: [...document.querySelectorAll("#length option")].map((o) => o.textContent),
						titles: [...document.querySelectorAll("#films h2 a")].map((a) => a.firstChild.textContent),
						hash: location.hash,
					}));
					const hostileMedia = "<i onclick=\"window.__pwned = 7\">DVD</i>";
					const odyssey = "Zéro Æon \u2013 L\u2019Odyssée \u201cintégrale\u201d";
					const all = await view();
					assert.deepEqual(all.media, ["Tous les supports (265)", "4K UHD (1)", hostileMedia + " (1)",
						"Blu-ray (2)", "DVD (260)", "VHS (1)"]);
					assert.deepEqual(all.length, ["Toutes les durées (265)", "Moins de 1\u00a0h\u00a030 (154)",
						"De 1\u00a0h\u00a030 à 2\u00a0h (105)", "Plus de 2\u00a0h (4)"]);
					await page.select("#media", "Blu-ray");
					const bluRay = await view();
					assert.deepEqual(bluRay.titles, ["<img src=x onerror=\"window.__pwned = 2\">", odyssey]);
					assert.deepEqual(bluRay.length, ["Toutes les durées (2)", "Moins de 1\u00a0h\u00a030 (0)",
						"De 1\u00a0h\u00a030 à 2\u00a0h (1)", "Plus de 2\u00a0h (1)"]);
					await page.select("#length", "long");
					const longOnes = await view();
					assert.deepEqual(longOnes.titles, [odyssey]);
					assert.equal(longOnes.hash, "#media=Blu-ray&duration=long");
					assert.deepEqual(longOnes.media, ["Tous les supports (4)", "4K UHD (1)", "Blu-ray (1)", "DVD (2)"]);
					assert.equal((await typeSearch(page, "cercle")).status, "Aucun film ne correspond, sur 265.");
					assert.equal((await view()).hash, "#q=cercle&media=Blu-ray&duration=long");
					await page.select("#media", "");
					assert.deepEqual((await view()).titles, ["Le Cercle rouge"]); // 140 minutes, DVD
					await page.evaluate(() => history.back());
					await page.waitForFunction(() => location.hash.includes("media="));
					assert.deepEqual(await page.evaluate(() => [document.getElementById("media").value,
						document.querySelectorAll("#films [data-film]").length]), ["Blu-ray", 0]);
					assert.equal(await page.evaluate(() => window.__pwned), undefined);
					// The address alone, as a link shared: the search, the filters and the order.
					// Of the fillers holding "13" (013, 113, 130 to 139, 213), 130 to 139 last 90 to 99 minutes.
					const shared = await open(browser, frenchUrl + "#q=ordinaire+13&media=DVD&duration=medium&sort=duration", 1280);
					assert.deepEqual(await shared.evaluate(() => ["q", "media", "length", "sort"]
						.map((id) => document.getElementById(id).value)), ["ordinaire 13", "DVD", "medium", "duration"]);
					assert.deepEqual((await shared.$$eval("#films h2 a", (links) => links.map((a) => a.firstChild.textContent)))
						.slice(0, 3), ["Vidéo ordinaire 130", "Vidéo ordinaire 131", "Vidéo ordinaire 132"]);
					assert.equal(await shared.$eval("#status", (s) => s.textContent), "10 films correspondent, sur 265.");
					await shared.close();
					await typeSearch(page, "");
					await page.select("#media", "");
					await page.select("#length", "");
				});
			}
			await page.close();
		}

		const english = await open(browser, "file://" + path.join(root, "en", "index.html"), 1280);
		await check("English page: its language, words and no axe-core violation", async () => {
			assert.equal(await english.$eval("html", (h) => h.lang), "en");
			assert.equal(await english.$eval("label[for=q]", (l) => l.textContent), "Search titles");
			assert.equal(await english.$eval("#status", (s) => s.textContent), "265 films");
			assert.deepEqual(await axeViolations(english), []);
		});
		await english.close();

		const noLink = await open(browser, "file://" + path.join(unlinked, "index.html"), 1280);
		await check("a prefix that is not a web address makes no link", async () => {
			// The cards' titles open the detail view only, and it offers no search.
			assert.deepEqual(await noLink.$$eval("#films a, #detail a", (links) => links.map((a) => a.getAttribute("href"))
				.filter((href) => !/^#film=\d+$/.test(href))), [null]);
			assert.equal(await noLink.$eval("[data-film=\"0\"] h2", (h) => h.textContent), "Le Cercle rouge");
			await noLink.click("[data-film=\"0\"] h2 a");
			await noLink.waitForSelector("#detail[open]");
			assert.equal(await noLink.$eval("#detail-search", (a) => a.parentNode.hidden), true);
			assert.equal(await noLink.evaluate(() => window.__pwned), undefined);
			const plain = await open(browser, "file://" + path.join(unlinked, "index.html"), 1280, { javaScript: false });
			assert.equal(await plain.$$eval("#films a", (links) => links.length), 0);
			await plain.close();
		});
		await noLink.close();

		const base = "http://127.0.0.1:" + server.address().port + "/";
		const served = await open(browser, base + "fr/index.html", 1280);
		await check("from a web server: only its own files fetched, the precompressed twins read", async () => {
			assert.equal(await served.$eval("#films [data-film]", (card) => card.getAttribute("aria-setsize")), String(total));
			// The page, its script and its data came from their twins, and gave the page its films.
			assert.deepEqual(sentCompressed.filter((name) => name.startsWith("/fr/")).sort()
				.map((name) => name.replace(/\.[0-9a-f]{12}\./, ".HASH.")),
				["/fr/films-1.HASH.js", "/fr/gallery-cards.HASH.js", "/fr/gallery-data.HASH.js",
					"/fr/gallery-detail.HASH.js", "/fr/gallery-list.HASH.js", "/fr/gallery-start.HASH.js",
					"/fr/index.html"]);
			assert.equal(await served.$eval("h1", (h) => h.textContent),
				"Mes films </title><script>window.__pwned = 9</script> & co");
			assert.equal((await typeSearch(served, "oedipe")).titles.join(), "Œdipe roi");
			for (const url of served.requests) {
				assert.ok(url.startsWith("http://127.0.0.1:"), url);
			}
			assert.deepEqual(served.problems, []);
		});
		await served.close();

		const guarded = await open(browser, base + "fr/index.html", 390, { keepPolicy: true });
		await check("under the page's own security policy: its style applies and its script runs", async () => {
			// The style is allowed by its hash: a card has its rounded corners, 0.5rem.
			assert.equal(await guarded.$eval(".card", (c) => getComputedStyle(c).borderTopLeftRadius), "8px");
			assert.equal((await typeSearch(guarded, "elan")).titles.join(), "Élan vital");
			assert.deepEqual(guarded.problems, []); // a refused style or script is reported here
		});
		await guarded.close();

		await visits({ browser, root, base, gallery, open, check, axeViolations, held, asked, prefix, typeSearch,
			dataArrived });
		await deepList({ browser, base, open, check, axeViolations });
		await returningVisit({ browser, root, base, open, check, asked, tool: exportTool });

		await check("index.html is valid HTML (html-validate)", async () => {
			// The fixture's page title is long on purpose; a real one is the user's choice.
			const validator = new HtmlValidate({ extends: ["html-validate:recommended"], rules: { "long-title": "off" } });
			for (const dir of [french, path.join(root, "en"), unlinked, path.join(root, "listed")]) {
				const report = await validator.validateFile(path.join(dir, "index.html"));
				const messages = report.results.flatMap((r) => r.messages.map((m) => m.ruleId + ": " + m.message));
				assert.deepEqual(messages, []);
			}
		});
	} finally {
		server.close();
		await browser.close();
		fs.rmSync(root, { recursive: true, force: true });
	}
	if (failures.length) {
		console.log(failures.length + " failed: " + failures.join("; "));
		process.exit(1);
	}
	console.log("all passed");
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
