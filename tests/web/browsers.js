// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core, and WebKitGTK's MiniBrowser; no browser
// is ever downloaded.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { launchWebKit } = require("./webkit.js");

const executables = { chromium: "/usr/bin/chromium", firefox: "/usr/bin/firefox-esr" };

// A browser whose pages prefer the colour scheme given, "light" or "dark". A name such as "chromium-nowasm"
// is the browser with WebAssembly switched off: Chromium without its compilers, as hardened set-ups run it,
// and Firefox with WebAssembly turned off by its preference.
function launch(name, scheme) {
    const [engine, variant] = name.split("-");
    if (engine === "webkit")
        return launchWebKit(scheme);
    const noWasm = variant === "nowasm";
    if (engine === "chromium") {
        return puppeteer.launch({
            browser: "chrome",
            executablePath: executables.chromium,
            headless: true,
            // As root Chromium runs only without its sandbox; the rest keep it off a network it cannot reach.
            args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-features=Translate",
                   `--blink-settings=preferredColorScheme=${scheme === "dark" ? 0 : 1}`,
                   ...(noWasm ? ["--js-flags=--jitless"] : [])],
        });
    }
    return puppeteer.launch({
        browser: "firefox",
        executablePath: executables.firefox,
        headless: true,
        extraPrefsFirefox: { "layout.css.prefers-color-scheme.content-override": scheme === "dark" ? 0 : 1,
                             ...(noWasm ? { "javascript.options.wasm": false } : {}) },
    });
}

// Opens url in a new page and, unless told not to, waits until the calculator's module is ready. The page's
// console errors and
// the addresses it requests are collected as they come, and what its content security policy refuses, from
// before its first script, in window.violations.
async function openPage(browser, url, viewport = { width: 1024, height: 700 }, untilReady = true) {
    const page = await browser.newPage();
    // WebKit's pages collect what their policy refuses themselves, once they have loaded.
    await page.evaluateOnNewDocument?.(() => {
        window.violations = [];
        document.addEventListener("securitypolicyviolation",
                                  (event) => window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
    });
    page.consoleErrors = [];
    page.requests = [];
    page.on("console", (message) => {
        if (message.type() === "error")
            page.consoleErrors.push(message.text());
    });
    page.on("pageerror", (error) => page.consoleErrors.push(String(error)));
    page.on("request", (request) => page.requests.push(request.url()));
    await page.setViewport(viewport).catch(async (error) => {
        // A browser older than puppeteer-core's protocol, such as a Debian point release's Firefox ESR
        // without the security suite's updates, knows too few commands.
        const unknown = /unknown command \S+/.exec(error.message);
        if (unknown)
            throw new Error(`${await browser.version()} is too old for these tests (${unknown[0]}): install the `
                            + "Debian release's updates, which bring a newer one");
        throw error;
    });
    await page.goto(url);
    if (untilReady)
        await untilCalculatorReady(page);
    return page;
}

// Waits until the page's calculator is ready: its module instantiated, its entry focused.
function untilCalculatorReady(page) {
    return page.waitForFunction(() => performance.getEntriesByName("calculator ready").length > 0);
}

// Python's static server on the loopback address, serving folder; resolves to its address and a stop function.
function serve(folder) {
    return new Promise((resolve, reject) => {
        const server = childProcess.spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1",
                                                      "--directory", folder, "0"],
                                          { stdio: ["ignore", "pipe", "ignore"] });
        server.on("error", reject);
        server.stdout.on("data", (data) => {
            const port = /port (\d+)/.exec(String(data));
            if (port)
                resolve({ url: `http://127.0.0.1:${port[1]}`, stop: () => server.kill() });
        });
    });
}

// axe-core's script, to evaluate in a page: its policy refuses any script element that a test would add.
const axeSource = fs.readFileSync(path.join(path.dirname(require.resolve("axe-core")), "axe.min.js"), "utf8");

module.exports = { launch, openPage, untilCalculatorReady, serve, axeSource };
