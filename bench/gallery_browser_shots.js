// SPDX-License-Identifier: GPL-3.0-or-later
// The README's pictures of the gallery: the sample catalogue's gallery at a desktop's width in
// the light scheme and at a phone's width in the dark one. Run by gallery_browser.sh --shots.
//   node gallery_browser_shots.js GALLERY_DIR OUT_DIR
"use strict";

const path = require("node:path");
const puppeteer = require("puppeteer-core");

async function main() {
	const [dir, out] = process.argv.slice(2);
	const browser = await puppeteer.launch({
		executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
		headless: true,
		userDataDir: path.join(dir, "..", "profile"),
		args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
			"--disable-component-update", "--disable-sync", "--hide-scrollbars"],
	});
	const shots = [
		{ file: "gallery-desktop.png", width: 1280, height: 800, scheme: "light", mobile: false },
		{ file: "gallery-phone.png", width: 390, height: 844, scheme: "dark", mobile: true },
	];
	for (const shot of shots) {
		const page = await browser.newPage();
		await page.setViewport({ width: shot.width, height: shot.height, isMobile: shot.mobile, hasTouch: shot.mobile });
		await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: shot.scheme }]);
		await page.goto("file://" + path.join(dir, "index.html"), { waitUntil: "networkidle0" });
		await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode().catch(() => {}))));
		await page.screenshot({ path: path.join(out, shot.file) });
		await page.close();
	}
	await browser.close();
}

main().catch((error) => {
	console.error(error);
	process.exit(1);
});
