// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The page in headless Chromium, in WebKit, and in Chromium without WebAssembly, where it runs its plain
// JavaScript module: its folder's size, the time from navigation to a ready calculator, and the time from a
// click on Calculate to both values on screen. Prints seven rows of bench/run.sh's table.
// Usage: node bench/web.js PAGE_FOLDER [LOADS] [CLICKS]
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { launch, openPage, untilCalculatorReady } = require("../tests/web/browsers.js");

const folder = path.resolve(process.argv[2]);
const loads = Number(process.argv[3] || 51);
const clicks = Number(process.argv[4] || 2000);
// WebDriver takes tens of milliseconds for a click, where puppeteer takes one.
const webkitClicks = Math.min(clicks, 300);

function quantile(values, q) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function row(measure, result, goal, met) {
    console.log(`| ${measure} | ${result} | ${goal} | ${met ? "met" : "NOT met"} |`);
}

function kilobytes(size) {
    return `${(size / 1000).toFixed(1)} kB`;
}

// The time to ready and a click's time to the screen in one browser, as two rows.
async function measure(browserName, label, clickCount) {
    const browser = await launch(browserName, "light");
    const url = pathToFileURL(path.join(folder, "index.html")).href;
    const page = await openPage(browser, url);

    // Ready: the module instantiated, the entry focused; measured from the start of each navigation.
    const ready = [];
    for (let i = 0; i < loads; ++i) {
        await page.goto(url);
        await untilCalculatorReady(page);
        ready.push(await page.evaluate(() => {
            if (document.activeElement.id !== "x1")
                throw new Error("the entry is not focused");
            return performance.getEntriesByName("calculator ready")[0].startTime;
        }));
    }
    row(`The page ${label}, navigation to ready (module instantiated, entry focused), ${loads} loads`,
        `median ${quantile(ready, 0.5).toFixed(1)} ms, slowest ${Math.max(...ready).toFixed(1)} ms`,
        "median at most 100 ms", quantile(ready, 0.5) <= 100);

    // From the click's event time to the first moment after the frame that shows both values, and to the
    // moment the handler has put them on the page.
    await page.evaluate(() => {
        window.latencies = [];
        window.handled = [];
        let pressed = 0;
        new MutationObserver(() => window.handled.push(performance.now() - pressed))
            .observe(document.getElementById("new_P"), { childList: true, characterData: true, subtree: true });
        document.getElementById("b1").addEventListener("click", (event) => {
            pressed = event.timeStamp;
            requestAnimationFrame(() => {
                const channel = new MessageChannel();
                channel.port1.onmessage = () => window.latencies.push(performance.now() - pressed);
                channel.port2.postMessage(null);
            });
        }, { capture: true });
    });
    for (let i = 0; i < clickCount; ++i) {
        await page.evaluate((text) => { document.getElementById("x1").value = text; }, i % 2 ? "-1" : "+2");
        await page.click("#b1");
        await page.waitForFunction((count) => window.latencies.length === count, {}, i + 1);
        const shown = await page.evaluate(() => document.getElementById("new_P").value);
        if (shown !== (i % 2 ? "73.18" : "72.24"))
            throw new Error(`click ${i + 1} showed ${shown}`);
    }
    const [latencies, handled] = await page.evaluate(() => [window.latencies, window.handled]);
    row(`The page ${label}, one calculation, click to both values on screen, ${clickCount} clicks`,
        `median ${quantile(latencies, 0.5).toFixed(2)} ms, 99th percentile ${quantile(latencies, 0.99).toFixed(2)} ms;`
        + ` click to values on the page, median ${(1000 * quantile(handled, 0.5)).toFixed(0)} µs`,
        "99th percentile within one frame at 60 Hz (16.7 ms)", quantile(latencies, 0.99) <= 16.7);
    await browser.close();
}

async function main() {
    // What a browser with WebAssembly loads is every file but the plain JavaScript module.
    const sizes = fs.readdirSync(folder).map((name) => [name, fs.statSync(path.join(folder, name)).size]);
    const total = sizes.reduce((sum, [, size]) => sum + size, 0);
    const plain = sizes.find(([name]) => name === "tavrenel-plain.js")[1];
    const largest = sizes.sort((a, b) => b[1] - a[1]).slice(0, 3)
        .map(([name, size]) => `${name} ${(size / 1000).toFixed(1)}`).join(", ");
    row("The page's folder, uncompressed; what a browser with WebAssembly loads of it",
        `${kilobytes(total)} in ${sizes.length} files (${largest}); ${kilobytes(total - plain)} without`
        + " tavrenel-plain.js", "at most 200 kB loaded", total - plain <= 200000);

    await measure("chromium", "in Chromium", clicks);
    await measure("webkit", "in WebKit", webkitClicks);
    await measure("chromium-nowasm", "in Chromium without WebAssembly", clicks);
}
main().catch((error) => {
    console.error(error);
    process.exit(1);
});
