// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery against the classic table page of the same catalogue, in headless Chromium:
// time to DOMContentLoaded, to the first cards painted and to the load event, a search
// keystroke to its results on screen (gallery only: the classic page has no search), and the
// page's memory (JS heap, DOM nodes). Each page is opened RUNS times in a fresh context; the
// median is reported. Run by gallery_browser.sh.
//   node gallery_browser.js DIR [RUNS]
"use strict";

const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { serveFolder, median } = require("./bench_server.js");

const dir = process.argv[2];
const runs = Number(process.argv[3] || 5);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const loadLimit = 180000;

// Set before the page's own scripts: the moment the first card is on screen, taken one frame
// after it entered the document.
function watchFirstCard(selector) {
	const observer = new MutationObserver(() => {
		if (document.querySelector(selector)) {
			observer.disconnect();
			requestAnimationFrame(() => setTimeout(() => { window.__firstCards = performance.now(); }, 0));
		}
	});
	observer.observe(document, { childList: true, subtree: true });
}

// A browser of its own for every run, with a fresh profile: nothing cached from a run before.
let launches = 0;
function launch() {
	return puppeteer.launch({
		executablePath: chromium,
		headless: true,
		userDataDir: path.join(dir, "profile-" + launches++),
		protocolTimeout: 600000,
		dumpio: !!process.env.DUMPIO,
		args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync", "--enable-precise-memory-info"],
	});
}

// A page that crashes is opened again, at most three times; the crashes are counted.
let crashes = 0;
async function openOnce(url, selector) {
	for (let attempt = 1; ; attempt++) {
		const browser = await launch();
		try {
			return await measureOnce(browser, url, selector);
		} catch (error) {
			await browser.close().catch(() => {});
			crashes++;
			console.error(`${url}: ${error.message}`);
			if (attempt === 3) {
				throw error;
			}
		}
	}
}

async function measureOnce(browser, url, selector) {
	const page = await browser.newPage();
	// A crash before the first times are taken makes the run start again; after, it only
	// means the load event is not reached.
	const state = { timed: false };
	const crashed = new Promise((resolve, reject) => page.on("error", (error) => {
		if (!state.timed) {
			reject(error);
		}
	}));
	return Promise.race([crashed, measurePage(browser, page, url, selector, state)]);
}

async function measurePage(browser, page, url, selector, state) {
	// Puppeteer's record of every request would cost more than the page itself when the
	// classic page asks for its 32 767 covers: the times are taken inside the page instead.
	await page._client().send("Network.disable");
	await page.setViewport({ width: 1280, height: 900 });
	await page.evaluateOnNewDocument(watchFirstCard, selector);
	await page.goto(url, { waitUntil: "domcontentloaded", timeout: 600000 });
	await page.waitForFunction(() => window.__firstCards !== undefined, { polling: 100, timeout: 300000 });
	const times = await page.evaluate(() => {
		const nav = performance.getEntriesByType("navigation")[0];
		const paint = performance.getEntriesByName("first-contentful-paint")[0];
		return { dcl: nav.domContentLoadedEventEnd, firstCards: window.__firstCards,
			fcp: paint ? paint.startTime : NaN };
	});
	times.nodes = (await page.metrics()).Nodes;
	state.timed = true;
	// The load event waits for every image: the classic page's may take minutes, and its
	// renderer may die meanwhile. Past the limit, or after a crash, it counts as not reached.
	const loaded = await page.waitForFunction(() => performance.getEntriesByType("navigation")[0].loadEventEnd > 0,
		{ polling: 500, timeout: loadLimit }).then(() => true, () => false);
	Object.assign(times, loaded ? await page.evaluate(() => ({
		load: performance.getEntriesByType("navigation")[0].loadEventEnd,
		heapMB: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : NaN,
	})) : { load: NaN, heapMB: NaN });
	return { browser, page, times };
}

// A keystroke in the search field to its results on screen, for each letter typed.
async function keystrokes(page, text) {
	await page.evaluate(() => {
		window.__keys = [];
		const field = document.getElementById("q");
		field.addEventListener("keydown", () => { window.__down = performance.now(); });
		// After the page's own handler: the results are in the document, then on screen a frame later.
		field.addEventListener("input", () => {
			const down = window.__down;
			requestAnimationFrame(() => setTimeout(() => window.__keys.push(performance.now() - down), 0));
		});
	});
	await page.focus("#q");
	for (const key of text) {
		await page.keyboard.type(key);
		await new Promise((resolve) => setTimeout(resolve, 150));
	}
	for (let i = 0; i < text.length; i++) {
		await page.keyboard.press("Backspace");
		await new Promise((resolve) => setTimeout(resolve, 150));
	}
	return page.evaluate(() => window.__keys);
}

async function main() {
	// Both pages come from a local web server, as a published site would: from file: URLs
	// the classic page's 32 767 covers would exhaust the browser's open files.
	const { server, base } = await serveFolder(dir);
	const pages = [
		{ name: "classic table page", url: base + "classic/index.html", selector: "a > img" },
		{ name: "gallery", url: base + "gallery/index.html", selector: "#films [data-film]" },
	];
	const results = {};
	for (const { name, url, selector } of pages.filter((p) => !process.env.ONLY || p.name.includes(process.env.ONLY))) {
		const all = [];
		let keys = [];
		for (let run = 0; run < runs; run++) {
			const { browser, page, times } = await openOnce(url, selector);
			all.push(times);
			console.error(`${name}, run ${run + 1}: ` + JSON.stringify(times));
			if (name === "gallery") {
				const typed = await keystrokes(page, "numero 12");
				console.error("keystrokes (ms): " + typed.map((k) => k.toFixed(0)).join(" "));
				keys = keys.concat(typed);
			}
			await browser.close();
		}
		const pick = (field) => median(all.map((t) => t[field]));
		results[name] = { dcl: pick("dcl"), firstCards: pick("firstCards"), fcp: pick("fcp"), load: pick("load"),
			heapMB: pick("heapMB"), nodes: pick("nodes"),
			keyMedian: keys.length ? median(keys) : NaN, keyMax: keys.length ? Math.max(...keys) : NaN };
	}
	server.close();
	const ms = (v) => Number.isNaN(v) ? "n/a" : v.toFixed(0) + " ms";
	const loadText = (v) => Number.isNaN(v) ? "> " + loadLimit / 1000 + " s" : ms(v);
	console.log("| page | DOMContentLoaded | first cards painted | first contentful paint | load event | "
		+ "keystroke to results (median / max) | JS heap | DOM nodes |");
	console.log("|---|---|---|---|---|---|---|---|");
	for (const [name, r] of Object.entries(results)) {
		console.log(`| ${name} | ${ms(r.dcl)} | ${ms(r.firstCards)} | ${ms(r.fcp)} | ${loadText(r.load)} | `
			+ `${Number.isNaN(r.keyMedian) ? "n/a (no search)" : ms(r.keyMedian) + " / " + ms(r.keyMax)} | `
			+ `${r.heapMB.toFixed(1)} MB | ${r.nodes} |`);
	}
	console.log(`(${runs} runs each, medians; ${crashes} renderer crashes retried)`);
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
