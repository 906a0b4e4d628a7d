// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser benches share: a static web server on the loopback for a folder of pages,
// as a published site would be served, and the median of repeated runs.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
	".jpg": "image/jpeg" };

// Serves dir on 127.0.0.1 at a free port; answers { server, base } once it listens.
async function serveFolder(dir) {
	const server = http.createServer((request, response) => {
		const file = path.join(dir, decodeURIComponent(new URL(request.url, "http://x").pathname));
		fs.stat(file, (error, stat) => {
			if (error || !stat.isFile() || !file.startsWith(dir)) {
				response.writeHead(404).end();
				return;
			}
			response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
				"Content-Length": stat.size });
			fs.createReadStream(file).pipe(response);
		});
	});
	await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
	return { server, base: "http://127.0.0.1:" + server.address().port + "/" };
}

function median(values) {
	const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
	return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
}

module.exports = { serveFolder, median };
