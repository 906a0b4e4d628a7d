// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery's goals against the classic table page of the same catalogue, in headless
// Chromium, both served over HTTP from this machine without compression, in two settings:
//   phone:   390 × 844, the DevTools protocol's "slow 4G" network (1.44 Mbit/s, 562.5 ms of
//            latency) and a processor 4 × slower;
//   desktop: 1280 × 900, the loopback network as it is, the processor as it is.
// For each page and setting, RUNS fresh browsers (median reported): the first cards (or covers)
// on screen, the first contentful paint, and for the gallery the time all its data had
// arrived, the longest task while it arrived, and a keystroke in the search to its results on
// screen once it had. Run by gallery_goals.sh.
//   node gallery_goals.js DIR [RUNS]
"use strict";

const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { serveFolder, median } = require("./bench_server.js");

const dir = process.argv[2];
const runs = Number(process.argv[3] || 3);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const slow4G = { download: ((1.6 * 1000 * 1000) / 8) * 0.9, upload: ((750 * 1000) / 8) * 0.9, latency: 150 * 3.75 };

// Set before the page's own scripts: the moment the first card is on screen (one frame after it
// entered the document), the tasks over 50 ms, and the moment the gallery's data was all in.
function watch(selector) {
	window.__longTasks = [];
	new PerformanceObserver((list) => {
		for (const entry of list.getEntries()) {
			window.__longTasks.push({ start: entry.startTime, duration: entry.duration });
		}
	}).observe({ type: "longtask", buffered: true });
	const observer = new MutationObserver(() => {
		if (document.querySelector(selector)) {
			observer.disconnect();
			requestAnimationFrame(() => setTimeout(() => { window.__firstCards = performance.now(); }, 0));
		}
	});
	observer.observe(document, { childList: true, subtree: true });
	const poll = setInterval(() => {
		if (Array.isArray(window.FILMSTASH_PIECES) && window.FILMSTASH_PIECES.length === 0
			&& document.getElementById("setup") && !document.querySelector("head script[src^='films-']")) {
			window.__dataIn = performance.now();
			clearInterval(poll);
		}
	}, 20);
}

let launches = 0;
function launch() {
	return puppeteer.launch({
		executablePath: chromium,
		headless: true,
		userDataDir: path.join(dir, "profile-" + launches++),
		protocolTimeout: 600000,
		args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync"],
	});
}

async function keystrokes(page, text) {
	await page.evaluate(() => {
		window.__keys = [];
		const field = document.getElementById("q");
		field.addEventListener("keydown", () => { window.__down = performance.now(); });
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

async function measure(url, selector, setting, gallery) {
	const browser = await launch();
	try {
		const page = await browser.newPage();
		// Puppeteer's record of every request would cost more than the page itself when the
		// classic page asks for its 32 767 covers: the emulation has a session of its own.
		await page._client().send("Network.disable");
		const client = await page.createCDPSession();
		if (setting.phone) {
			await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
			await client.send("Network.enable");
			await client.send("Network.emulateNetworkConditions", { offline: false, ...slow4G,
				downloadThroughput: slow4G.download, uploadThroughput: slow4G.upload });
			await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
		} else {
			await page.setViewport({ width: 1280, height: 900 });
		}
		await page.evaluateOnNewDocument(watch, selector);
		// The first cards are timed inside the page, long before the classic page's markup has all
		// arrived: the navigation is not waited for.
		page.goto(url, { waitUntil: "domcontentloaded", timeout: 600000 }).catch(() => {});
		await page.waitForFunction(() => window.__firstCards !== undefined, { polling: 50, timeout: 300000 });
		const times = await page.evaluate(() => {
			const paint = performance.getEntriesByName("first-contentful-paint")[0];
			return { firstCards: window.__firstCards, fcp: paint ? paint.startTime : NaN };
		});
		if (gallery) {
			await page.waitForFunction(() => window.__dataIn !== undefined, { polling: 100, timeout: 600000 });
			Object.assign(times, await page.evaluate(() => {
				const during = window.__longTasks.filter((t) => t.start + t.duration > window.__firstCards
					&& t.start < window.__dataIn);
				return { dataIn: window.__dataIn,
					longestWhileArriving: Math.max(0, ...during.map((t) => t.duration)),
					longestBefore: Math.max(0, ...window.__longTasks.filter((t) => t.start <= window.__firstCards)
						.map((t) => t.duration)) };
			}));
			times.keys = await keystrokes(page, "numero 12");
		}
		return times;
	} finally {
		await browser.close();
	}
}

async function main() {
	const { server, base } = await serveFolder(dir);
	const pages = [
		{ name: "classic table page", url: base + "classic/index.html", selector: "a > img", gallery: false },
		{ name: "gallery", url: base + "gallery/index.html", selector: "#films [data-film]", gallery: true },
	];
	const settings = [
		{ name: "phone, slow 4G, CPU ÷4", phone: true },
		{ name: "desktop, fast network", phone: false },
	];
	const ms = (v) => (v === undefined || Number.isNaN(v) ? "n/a" : v.toFixed(0) + " ms");
	const rows = [];
	for (const setting of settings) {
		for (const page of pages) {
			const all = [];
			for (let run = 0; run < runs; run++) {
				const times = await measure(page.url, page.selector, setting, page.gallery);
				console.error(`${setting.name}, ${page.name}, run ${run + 1}: ` + JSON.stringify(times));
				all.push(times);
			}
			const pick = (field) => median(all.map((t) => t[field]));
			const keys = all.flatMap((t) => t.keys || []);
			rows.push(`| ${setting.name} | ${page.name} | ${ms(pick("firstCards"))} | ${ms(pick("fcp"))} | `
				+ (page.gallery ? `${ms(pick("dataIn"))} | ${ms(pick("longestWhileArriving"))} | `
					+ `${ms(median(keys))} / ${ms(Math.max(...keys))} |` : "n/a | n/a | n/a (no search) |"));
		}
	}
	server.close();
	console.log("| setting | page | first cards (covers) on screen | first contentful paint | all data in | "
		+ "longest task while it arrives | keystroke to results, median / max |");
	console.log("|---|---|---|---|---|---|---|");
	for (const row of rows) {
		console.log(row);
	}
	console.log(`(${runs} runs each, medians)`);
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
