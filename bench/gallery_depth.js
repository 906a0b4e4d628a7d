// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery against the classic table page of the same catalogue at depth, in headless
// Chromium, both served over HTTP from this machine, in two settings:
//   desktop: 1280 × 900, the processor as it is;
//   phone:   390 × 844, a processor 4 × slower.
// Once a page is wholly in (the gallery's data, the classic page's load event), for each page
// and setting, RUNS fresh browsers (median reported): End pressed to the last film on screen
// (the frame after it is), the 95th percentile of the frames' intervals while the wheel scrolls
// a few screens at the start, in the middle and from the end, and the tab's JavaScript heap and
// its DOM nodes at the end (the DevTools protocol's Performance.getMetrics). Run by
// gallery_depth.sh.
//   node gallery_depth.js DIR [RUNS]
"use strict";

const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { serveFolder, median } = require("./bench_server.js");

const dir = process.argv[2];
const runs = Number(process.argv[3] || 3);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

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

// In the page: the time from End pressed to the frame after the last film is on screen.
function timeEnd(lastFilm) {
	return new Promise((resolve) => {
		let pressed = 0;
		const shown = () => {
			const last = lastFilm();
			const box = last && last.getBoundingClientRect();
			return box && box.bottom <= window.innerHeight + 1 && box.top >= 0;
		};
		const poll = () => {
			if (shown()) {
				requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - pressed), 0));
			} else if (performance.now() - pressed > 30000) {
				resolve(NaN);
			} else {
				requestAnimationFrame(poll);
			}
		};
		document.addEventListener("keydown", () => {
			pressed = performance.now();
			requestAnimationFrame(poll);
		}, { once: true, capture: true });
	});
}

const lastFilms = {
	gallery: () => [...document.querySelectorAll("#films [aria-posinset]")].find((card) =>
		card.getAttribute("aria-posinset") === card.getAttribute("aria-setsize")),
	classic: () => { const images = document.querySelectorAll("a > img"); return images[images.length - 1]; },
};

// The intervals between frames while the wheel turns: 40 notches of 100 px, about one a frame.
async function wheelFrames(page, down) {
	await page.evaluate(() => {
		window.__frames = [];
		let last = 0;
		window.__recording = true;
		const frame = (now) => {
			if (last) {
				window.__frames.push(now - last);
			}
			last = now;
			if (window.__recording) {
				requestAnimationFrame(frame);
			}
		};
		requestAnimationFrame(frame);
	});
	await page.mouse.move(640, 400);
	for (let notch = 0; notch < 40; notch++) {
		await page.mouse.wheel({ deltaY: down ? 100 : -100 });
		await new Promise((resolve) => setTimeout(resolve, 16));
	}
	const frames = await page.evaluate(() => { window.__recording = false; return window.__frames; });
	const sorted = frames.sort((a, b) => a - b);
	return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
}

async function measure(url, kind, setting) {
	const browser = await launch();
	try {
		const page = await browser.newPage();
		await page._client().send("Network.disable");
		const client = await page.createCDPSession();
		await client.send("Performance.enable");
		if (setting.phone) {
			await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
		} else {
			await page.setViewport({ width: 1280, height: 900 });
		}
		await page.goto(url, { waitUntil: "load", timeout: 600000 });
		if (kind === "gallery") {
			await page.waitForFunction(() => Array.isArray(window.FILMSTASH_PIECES) && window.FILMSTASH_PIECES.length === 0
				&& !document.querySelector("head script[src^='films-']"), { polling: 100, timeout: 600000 });
		}
		if (setting.phone) {
			await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
		}
		const result = {};
		result.frames = { start: await wheelFrames(page, true) };
		await page.evaluate(() => { window.scrollTo(0, document.documentElement.scrollHeight / 2); });
		await new Promise((resolve) => setTimeout(resolve, 500));
		result.frames.middle = await wheelFrames(page, true);
		await page.evaluate(() => { window.scrollTo(0, 0); document.activeElement.blur(); });
		await new Promise((resolve) => setTimeout(resolve, 500));
		const ended = page.evaluate(timeEnd, lastFilms[kind]);
		await page.keyboard.press("End");
		result.end = await ended;
		await new Promise((resolve) => setTimeout(resolve, 500));
		result.frames.end = await wheelFrames(page, false);
		await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
		const metrics = Object.fromEntries((await client.send("Performance.getMetrics")).metrics
			.map((m) => [m.name, m.value]));
		result.heapMB = metrics.JSHeapUsedSize / 1048576;
		result.nodes = metrics.Nodes;
		return result;
	} finally {
		await browser.close();
	}
}

async function main() {
	const { server, base } = await serveFolder(dir);
	const pages = [
		{ name: "classic table page", url: base + "classic/index.html", kind: "classic" },
		{ name: "gallery", url: base + "gallery/index.html", kind: "gallery" },
	];
	const settings = [
		{ name: "desktop", phone: false },
		{ name: "phone, CPU ÷4", phone: true },
	];
	const ms = (v) => (Number.isNaN(v) ? "n/a" : v.toFixed(0) + " ms");
	const rows = [];
	for (const setting of settings) {
		for (const page of pages) {
			const all = [];
			for (let run = 0; run < runs; run++) {
				const result = await measure(page.url, page.kind, setting);
				console.error(`${setting.name}, ${page.name}, run ${run + 1}: ` + JSON.stringify(result));
				all.push(result);
			}
			const pick = (get) => median(all.map(get));
			rows.push(`| ${setting.name} | ${page.name} | ${ms(pick((r) => r.end))} | `
				+ ["start", "middle", "end"].map((at) => ms(pick((r) => r.frames[at]))).join(" | ")
				+ ` | ${pick((r) => r.heapMB).toFixed(1)} MB | ${pick((r) => r.nodes).toFixed(0)} |`);
		}
	}
	server.close();
	console.log("| setting | page | End to the last film on screen | frames while wheeling, 95th percentile: start "
		+ "| middle | end | JS heap used | DOM nodes |");
	console.log("|---|---|---|---|---|---|---|---|");
	for (const row of rows) {
		console.log(row);
	}
	console.log(`(${runs} runs each, medians)`);
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
