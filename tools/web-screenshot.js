// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Renders the page in headless Chromium after one calculation, as docs/screenshot.png shows the window: served
// on the loopback address, as an installed app would show it.
// Usage: node tools/web-screenshot.js PAGE_FOLDER OUTPUT.png [light|dark] [WIDTH]
"use strict";

const path = require("node:path");
const { launch, openPage, serve } = require("../tests/web/browsers.js");

async function main() {
    const [folder, output, scheme = "light", width = "900"] = process.argv.slice(2);
    const server = await serve(path.resolve(folder));
    const browser = await launch("chromium", scheme);
    const page = await openPage(browser, `${server.url}/index.html`, { width: Number(width), height: 100 });
    await page.keyboard.type("+2");
    await page.click("#b1");
    await page.waitForFunction(() => document.getElementById("new_P").textContent !== "");
    await page.focus("#x1"); // as a user who goes on typing sees it
    await page.screenshot({ path: output, fullPage: true });
    await browser.close();
    server.stop();
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
