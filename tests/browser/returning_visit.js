// SPDX-License-Identifier: GPL-3.0-or-later
// A visitor comes back after the gallery was published again with a replaced cover and a changed
// title. The site is served as static servers serve files (Last-Modified from the file's time, no
// Cache-Control), so the browser keeps the first visit's files and reuses them without asking
// while they look fresh: the visitor must still get the new cover and the new title, and the
// files that did not change must come from the browser's cache, as before. Publishes with the
// export tool, whose thumbnails and data files are what the visitor's browser keeps.
"use strict";

const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");

// A drawn cover of one colour, which the tool makes a thumbnail of.
function drawing(colour) {
	return `<svg xmlns="http://www.w3.org/2000/svg" width="300" height="420"><rect width="300" height="420" fill="${colour}"/></svg>`;
}

function catalogue(titles) {
	const records = titles.map((title, i) => `<dict><key>Titre</key><string>${title}</string>`
		+ `<key>Jaquette</key><string>A000${i + 1}.svg</string></dict>`);
	return `<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<array>\n${records.join("\n")}\n</array>\n</plist>\n`;
}

// Every file under folder, and its time set back by days: a gallery published days before the
// visit, whose files a browser then takes as fresh for a good while.
function ageFiles(folder, days) {
	const past = Date.now() / 1000 - days * 86400;
	for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
		const file = path.join(folder, entry.name);
		if (entry.isDirectory()) {
			ageFiles(file, days);
		}
		fs.utimesSync(file, past, past);
	}
}

// The colour in the middle of the thumbnail the card shows, and the address it came from.
function shownCover(page, title) {
	return page.evaluate((wanted) => {
		const card = [...document.querySelectorAll("#films [data-film]")].find((c) =>
			c.querySelector("h2 a").firstChild.textContent === wanted);
		const image = card && card.querySelector("img");
		if (!image || !image.complete) {
			return null;
		}
		const canvas = document.createElement("canvas");
		canvas.width = image.naturalWidth;
		canvas.height = image.naturalHeight;
		const context = canvas.getContext("2d");
		context.drawImage(image, 0, 0);
		const [r, g, b] = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
		return { colour: [r, g, b].map((c) => c > 128 ? 1 : 0).join(""), url: new URL(image.currentSrc).pathname };
	}, title);
}

async function returningVisit(h) {
	const { browser, root, base, open, check, asked, tool } = h;
	const package_ = path.join(root, "visit-catalogue", "Filmstash.fsdb");
	const site = path.join(root, "visit");
	fs.mkdirSync(path.join(package_, "Jaquettes"), { recursive: true });
	const publish = (titles, firstColour) => {
		fs.writeFileSync(path.join(package_, "DVD.plist"), catalogue(titles));
		fs.writeFileSync(path.join(package_, "Jaquettes", "0001.svg"), drawing(firstColour));
		fs.writeFileSync(path.join(package_, "Jaquettes", "0002.svg"), drawing("#0000ff"));
		execFileSync(tool, ["--quiet", "--language", "en", "--gallery", site, package_],
			{ env: { ...process.env, QT_QPA_PLATFORM: "offscreen", XDG_CACHE_HOME: path.join(root, "cache") } });
	};
	await check("a returning visitor sees the replaced cover and the changed title; unchanged files stay cached", async () => {
		publish(["Premier", "Second"], "#ff0000");
		ageFiles(site, 10);
		const page = await open(browser, base + "visit/index.html", 1280);
		await page.waitForFunction(() => [...document.querySelectorAll("#films img")].every((i) => i.complete));
		assert.equal((await shownCover(page, "Premier")).colour, "100");
		const unchanged = await shownCover(page, "Second");
		assert.equal(unchanged.colour, "001");

		publish(["Premier", "Deuxième"], "#00ff00");
		const before = asked.length;
		await page.reload({ waitUntil: "load" }); // the page is asked for again; what it names may come from the cache
		await page.waitForFunction(() => document.querySelectorAll("#films [data-film]").length === 2
			&& [...document.querySelectorAll("#films img")].every((i) => i.complete));
		assert.deepEqual(await page.$$eval("#films h2 a", (links) => links.map((a) => a.firstChild.textContent).sort()),
			["Deuxième", "Premier"]);
		assert.equal((await shownCover(page, "Premier")).colour, "010");
		const kept = await shownCover(page, "Deuxième");
		assert.deepEqual(kept, unchanged); // the same file under the same name
		const askedAgain = asked.slice(before);
		assert.ok(askedAgain.includes("/visit/index.html"), askedAgain.join());
		assert.ok(!askedAgain.includes(unchanged.url), askedAgain.join());
		await page.close();
	});
}

module.exports = { returningVisit };
