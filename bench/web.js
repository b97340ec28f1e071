// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The page against the same form written by hand in JavaScript (bench/peer), what a user would otherwise be
// given, and an empty page with one deferred script that focuses an entry, the floor of any page: the time
// from navigation to ready (module instantiated, entry focused) of each, in turn, in Chromium, Firefox and
// WebKit, from disk and served; and what a browser with WebAssembly fetches before the page is ready. Then the page's folder,
// and the time from a click on Calculate to both values on screen, in Chromium, in WebKit, and in Chromium
// without WebAssembly, where the page runs its plain JavaScript module. Prints rows of bench/run.sh's table.
// Usage: node bench/web.js PAGE_FOLDER [LOADS] [CLICKS]
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { pathToFileURL } = require("node:url");
const { launch, openPage, serve } = require("../tests/web/browsers.js");

const folder = path.resolve(process.argv[2]);
const loads = Number(process.argv[3] || 51);
const clicks = Number(process.argv[4] || 2000);
// WebDriver takes tens of milliseconds for a click, where puppeteer takes one.
const webkitClicks = Math.min(clicks, 300);
// Loads of each page before the measured ones, which fill the caches and install the page's service worker,
// as on a visit after the first.
const warmUps = 3;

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

// The peer page in folder peer: the page's own document, style sheet and icons, with its two scripts
// replaced by the one written by hand.
function makePeer(peer) {
    fs.mkdirSync(peer);
    for (const name of fs.readdirSync(folder).filter((name) => !name.endsWith(".js")))
        fs.copyFileSync(path.join(folder, name), path.join(peer, name));
    const document = fs.readFileSync(path.join(folder, "index.html"), "utf8");
    const scripts = /<script src="tavrenel.js" defer><\/script>\n<script src="page.js" defer><\/script>/;
    if (!scripts.test(document))
        throw new Error("the page's scripts are not where the peer page replaces them");
    fs.writeFileSync(path.join(peer, "index.html"), document.replace(scripts, '<script src="peer.js" defer></script>'));
    fs.copyFileSync(path.join(__dirname, "peer", "peer.js"), path.join(peer, "peer.js"));
}

// The page's folder, the peer page and the empty page side by side in one folder, which a browser opens from
// disk, or which a server on the loopback address serves; resolves to their addresses and a function that
// ends it.
async function pages(how) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "tavrenel-bench-"));
    fs.symlinkSync(folder, path.join(root, "page"));
    makePeer(path.join(root, "peer"));
    fs.symlinkSync(path.join(__dirname, "empty"), path.join(root, "empty"));
    const server = how === "served" ? await serve(root) : { url: pathToFileURL(root).href, stop() {} };
    return {
        page: { url: `${server.url}/page/index.html`, mark: "calculator ready" },
        peer: { url: `${server.url}/peer/index.html`, mark: "ready" },
        empty: { url: `${server.url}/empty/index.html`, mark: "ready" },
        stop() {
            server.stop();
            fs.rmSync(root, { recursive: true });
        },
    };
}

// Loads site in page; resolves to the time from the start of navigation to its ready mark, with the entry
// focused.
async function readyTime(page, site) {
    await page.goto(site.url);
    await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, {}, site.mark);
    return page.evaluate((mark) => {
        if (document.activeElement.id !== "x1")
            throw new Error("the entry is not focused");
        return performance.getEntriesByName(mark)[0].startTime;
    }, site.mark);
}

// The page's time to ready against the peer page's, with the empty page's beside them, loaded in turn in one
// browser, from disk or served, as a row.
async function readiness(browserName, label, how, goal = 1.10) {
    const browser = await launch(browserName, "light");
    const sites = await pages(how);
    const page = await openPage(browser, sites.empty.url, undefined, false);
    const times = { page: [], peer: [], empty: [] };
    for (let i = -warmUps; i < loads; ++i) {
        for (const name of ["empty", "peer", "page"]) {
            const time = await readyTime(page, sites[name]);
            if (i >= 0)
                times[name].push(time);
        }
    }
    await browser.close();
    sites.stop();
    const [median, peer, empty] = ["page", "peer", "empty"].map((name) => quantile(times[name], 0.5));
    const ratio = median / peer;
    row(`The page ${label} ${how}, navigation to ready (module instantiated, entry focused), ${loads} loads of each`,
        `median ${median.toFixed(1)} ms vs the peer page in JavaScript ${peer.toFixed(1)} ms: ratio`
        + ` ${ratio.toFixed(2)}; the empty page ${empty.toFixed(1)} ms`,
        `ratio at most ${goal.toFixed(2)}`, ratio <= goal);
}

// What a browser with WebAssembly fetches before the page is ready, on a first visit to it served: each
// file's size, and compressed by gzip -9 on its own, as a server would send it.
async function fetchedBeforeReady() {
    const browser = await launch("chromium", "light");
    const sites = await pages("served");
    const page = await openPage(browser, sites.page.url);
    const fetched = await page.evaluate(() => {
        const ready = performance.getEntriesByName("calculator ready")[0].startTime;
        return [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")]
            .filter((entry) => entry.startTime < ready).map((entry) => new URL(entry.name).pathname.split("/").pop());
    });
    await browser.close();
    sites.stop();
    const contents = fetched.map((name) => fs.readFileSync(path.join(folder, name)));
    const size = contents.reduce((sum, content) => sum + content.length, 0);
    const compressed = contents.reduce((sum, content) => sum + zlib.gzipSync(content, { level: 9 }).length, 0);
    row("What a browser with WebAssembly fetches before the page is ready, served, uncompressed",
        `${kilobytes(size)} in ${fetched.length} files (${fetched.join(", ")}); ${kilobytes(compressed)} with gzip -9`,
        "at most 100 kB", size <= 100000);
}

// A click's time to the screen in one browser, as a row.
async function clickTime(browserName, label, clickCount) {
    const browser = await launch(browserName, "light");
    const page = await openPage(browser, pathToFileURL(path.join(folder, "index.html")).href);

    // From the click's event time to the first moment after the frame that shows both values, and to the
    // moment the handler has put them on the page.
    await page.evaluate(() => {
        window.latencies = [];
        window.handled = [];
        let pressed = 0;
        new MutationObserver(() => window.handled.push(performance.now() - pressed))
            .observe(document.getElementById("results"), { childList: true, characterData: true, subtree: true });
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
        const shown = await page.evaluate(() => document.getElementById("new_P").textContent);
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

    await fetchedBeforeReady();
    for (const how of ["from disk", "served"]) {
        await readiness("chromium", "in Chromium", how);
        await readiness("firefox", "in Firefox", how);
        await readiness("webkit", "in WebKit", how);
    }
    // Without WebAssembly the page loads its plain JavaScript module, twice the size of all else it loads.
    await readiness("chromium-nowasm", "in Chromium without WebAssembly", "from disk", 2);

    await clickTime("chromium", "in Chromium", clicks);
    await clickTime("webkit", "in WebKit", webkitClicks);
    await clickTime("chromium-nowasm", "in Chromium without WebAssembly", clicks);
}
main().catch((error) => {
    console.error(error);
    process.exit(1);
});
