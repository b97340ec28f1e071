// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Opens a page's index.html from disk in headless Chromium, as a user who double-clicks it, types the entry
// given, presses Calculate and prints the two values shown, the change against 2017 and the productivity.
// Usage: node calculate-from-disk.js INDEX_HTML ENTRY
"use strict";

const { pathToFileURL } = require("node:url");
const { launch, openPage } = require("./browsers.js");

async function main([index, entry]) {
    const browser = await launch("chromium", "light");
    try {
        const page = await openPage(browser, pathToFileURL(index).href);
        await page.click("#x1", { count: 3 });
        await page.keyboard.type(entry);
        await page.click("#b1");
        await page.waitForFunction(() => document.getElementById("new_P").textContent !== "", { timeout: 10000 });
        const values = await page.evaluate(() => ["c_P", "new_P"].map((id) => document.getElementById(id).textContent));
        console.log(values.join(" "));
    } finally {
        await browser.close();
    }
}

main(process.argv.slice(2)).catch((error) => {
    console.error(error);
    process.exit(1);
});
