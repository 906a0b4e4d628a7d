// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery against the classic table page of the same catalogue at depth, in headless
// Chromium, both served over HTTP from this machine, in two settings:
//   desktop: 1280 × 900, the processor as it is;
//   phone:   390 × 844, a processor 4 × slower.
// Once a page is wholly in (the gallery's data, the classic page's whole document), for each page
// and setting, RUNS fresh browsers (median reported): End pressed to the last film on screen
// (the frame after it is), the 95th percentile of the frames' intervals while the page scrolls
// 3 000 px at the start, in the middle and from the end, and the tab's JavaScript heap and
// its DOM nodes at the end (the DevTools protocol's Performance.getMetrics) with the resident
// memory of its renderer process. Run by gallery_depth.sh.
//   node gallery_depth.js DIR [RUNS]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { serveFolder, median } = require("./bench_server.js");

const dir = process.argv[2];
const runs = Number(process.argv[3] || 3);
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

// The resident memory of the browser's largest renderer process, the tab's (from /proc).
function rendererMB(browserPid) {
	const parents = new Map();
	for (const name of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
		try {
			const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
			parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
		} catch {
			// the process has ended meanwhile
		}
	}
	const descends = (pid) => {
		for (let at = pid; at > 1; at = parents.get(at)) {
			if (at === browserPid) {
				return true;
			}
		}
		return false;
	};
	let largest = 0;
	for (const pid of parents.keys()) {
		try {
			if (descends(pid) && fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) {
				const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"));
				largest = Math.max(largest, rss ? Number(rss[1]) / 1024 : 0);
			}
		} catch {
			// the process has ended meanwhile
		}
	}
	return largest;
}

// The promise's value, or NaN when it takes longer than a page that still draws frames would:
// the classic page can stop drawing for minutes while its covers load.
function within(promise, seconds) {
	return Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(NaN), seconds * 1000))]);
}

let launches = 0;
function launch() {
	return puppeteer.launch({
		executablePath: chromium,
		headless: true,
		userDataDir: path.join(dir, "profile-" + launches++),
		protocolTimeout: 120000,
		args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync"],
	});
}

// In the page: the time from End pressed to the frame after the last film is on screen: the
// gallery's card that says it is the last, the classic page's last cover.
function timeEnd(kind) {
	const lastFilm = kind === "gallery"
		? () => [...document.querySelectorAll("#films [aria-posinset]")].find((card) =>
			card.getAttribute("aria-posinset") === card.getAttribute("aria-setsize"))
		: () => { const images = document.querySelectorAll("a > img"); return images[images.length - 1]; };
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

// The 95th percentile of the intervals between frames while the page scrolls as a turning
// wheel scrolls it: 3 000 px down or up at 2 000 px a second, the scroll position moved at each
// frame by the time since the last. (Input.synthesizeScrollGesture, the browser's own wheel
// input, waits minutes for its end on the classic page in the middle of its covers' loading.)
async function wheelFrames(page, down) {
	const frames = await page.evaluate((sign) => new Promise((resolve) => {
		const intervals = [];
		let last = 0;
		let travelled = 0;
		const frame = (now) => {
			if (last) {
				intervals.push(now - last);
				const step = Math.min(3000 - travelled, ((now - last) * 2000) / 1000);
				window.scrollBy(0, sign * step);
				travelled += step;
			}
			last = now;
			if (travelled < 3000) {
				requestAnimationFrame(frame);
			} else {
				resolve(intervals);
			}
		};
		requestAnimationFrame(frame);
	}), down ? 1 : -1);
	const sorted = frames.sort((a, b) => a - b);
	return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
}

async function measure(url, kind, setting) {
	const browser = await launch();
	try {
		const page = await browser.newPage();
		page.on("error", (error) => console.error("page crashed:", String(error)));
		browser.on("disconnected", () => console.error("browser gone", new Date().toISOString()));
		await page._client().send("Network.disable");
		const client = await page.createCDPSession();
		await client.send("Performance.enable");
		if (setting.phone) {
			await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
		} else {
			await page.setViewport({ width: 1280, height: 900 });
		}
		// The classic page's load event waits for its 32 767 covers (minutes): its table is whole
		// once the document is parsed.
		await page.goto(url, { waitUntil: kind === "gallery" ? "load" : "domcontentloaded", timeout: 600000 });
		if (kind === "gallery") {
			await page.waitForFunction(() => Array.isArray(window.FILMSTASH_PIECES) && window.FILMSTASH_PIECES.length === 0
				&& !document.querySelector("head script[src^='films-']"), { polling: 100, timeout: 600000 });
		}
		if (setting.phone) {
			await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
		}
		const result = {};
		const step = (what) => process.env.BENCH_STEPS && console.error(kind, what, new Date().toISOString());
		step("loaded");
		result.frames = { start: await within(wheelFrames(page, true), 30) };
		step("wheeled at the start");
		await within(page.evaluate(() => { window.scrollTo(0, document.documentElement.scrollHeight / 2); }), 30);
		await new Promise((resolve) => setTimeout(resolve, 500));
		result.frames.middle = await within(wheelFrames(page, true), 30);
		await within(page.evaluate(() => { window.scrollTo(0, 0); document.activeElement.blur(); }), 30);
		await new Promise((resolve) => setTimeout(resolve, 500));
		// The key's listener is in place before the key is sent: input takes another way than
		// evaluation into the page.
		await within(page.evaluate(`window.__ended = (${timeEnd.toString()})(${JSON.stringify(kind)});`), 30);
		await within(page.keyboard.press("End"), 30);
		result.end = await within(page.evaluate(() => window.__ended), 40);
		step("ended");
		await new Promise((resolve) => setTimeout(resolve, 500));
		result.frames.end = await within(wheelFrames(page, false), 30);
		await new Promise((resolve) => setTimeout(resolve, 1000));
		const metrics = Object.fromEntries(((await within(client.send("Performance.getMetrics"), 30)) || { metrics: [] })
			.metrics.map((m) => [m.name, m.value]));
		result.heapMB = (metrics.JSHeapUsedSize ?? NaN) / 1048576;
		result.nodes = metrics.Nodes ?? NaN;
		result.rendererMB = rendererMB(browser.process().pid);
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
	const ms = (v) => (Number.isNaN(v) ? "n/a (no frame in 30 s)" : v.toFixed(0) + " ms");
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
				+ ` | ${pick((r) => r.heapMB).toFixed(1)} MB | ${pick((r) => r.nodes).toFixed(0)} | `
				+ `${pick((r) => r.rendererMB).toFixed(0)} MB |`);
		}
	}
	server.close();
	console.log("| setting | page | End to the last film on screen | frames while scrolling, 95th percentile: start "
		+ "| middle | end | JS heap used | DOM nodes | tab's process (RSS) |");
	console.log("|---|---|---|---|---|---|---|---|---|");
	for (const row of rows) {
		console.log(row);
	}
	console.log(`(${runs} runs each, medians)`);
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
