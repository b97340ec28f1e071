// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// WebKitGTK's MiniBrowser, the engine of Safari, driven through WebKitWebDriver with selenium-webdriver on an
// Xvfb display of its own, behind the few calls of puppeteer's pages that the tests make. WebDriver sees no
// console and no requests of a page, so each page collects its console errors, uncaught errors and refused
// content itself from the moment it has loaded.
"use strict";

const childProcess = require("node:child_process");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { Builder, Key } = require("selenium-webdriver");

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const keys = { Backspace: Key.BACK_SPACE, Control: Key.CONTROL, Enter: Key.ENTER, KeyA: "a", KeyC: "c",
               Shift: Key.SHIFT, Tab: Key.TAB };

// Starts Xvfb on a display of its own, which it chooses and names; resolves to the server and the display.
function startXvfb() {
    return new Promise((resolve, reject) => {
        const xvfb = childProcess.spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                        { stdio: ["ignore", "ignore", "ignore", "pipe"] });
        xvfb.on("error", reject);
        xvfb.on("exit", (status) => reject(new Error(`Xvfb ended with ${status}`)));
        let written = "";
        xvfb.stdio[3].on("data", (data) => {
            written += data;
            if (written.endsWith("\n")) {
                xvfb.removeAllListeners("exit");
                resolve({ xvfb, display: `:${written.trim()}` });
            }
        });
    });
}

// A free port on the loopback address.
function freePort() {
    return new Promise((resolve) => {
        const server = net.createServer().listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Whether a WebDriver server answers on port of the loopback address.
async function answersAsDriver(port) {
    try {
        const response = await fetch(`http://127.0.0.1:${port}/status`, { signal: AbortSignal.timeout(1000) });
        return typeof (await response.json()).value?.ready === "boolean";
    } catch {
        return false;
    }
}

// WebKitWebDriver on a free port of the loopback address, once it answers there. Another process can take the
// port between its being found free and the driver's taking it; the driver then ends, and another is tried.
async function startDriver(display) {
    for (let attempt = 0; attempt < 5; ++attempt) {
        const port = await freePort();
        const driver = childProcess.spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
                                          { env: { ...process.env, DISPLAY: display }, stdio: "ignore" });
        let ended = false;
        driver.once("exit", () => { ended = true; });
        for (let tries = 0; tries < 200 && !ended; ++tries) {
            if (await answersAsDriver(port) && !ended)
                return { driver, port };
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        driver.kill();
    }
    throw new Error("WebKitWebDriver did not start on a free port");
}

// What each page collects, installed once it has loaded.
function collect() {
    if (window.consoleErrors)
        return;
    window.consoleErrors = [];
    window.violations = [];
    const error = console.error.bind(console);
    console.error = (...parts) => {
        window.consoleErrors.push(parts.join(" "));
        error(...parts);
    };
    window.addEventListener("error", (event) => window.consoleErrors.push(String(event.error || event.message)));
    window.addEventListener("unhandledrejection", (event) => window.consoleErrors.push(String(event.reason)));
    document.addEventListener("securitypolicyviolation",
                              (event) => window.violations.push(`${event.effectiveDirective} ${event.blockedURI}`));
}

class Page {
    constructor(session) {
        this.session = session;
        this.consoleErrors = [];
        this.seen = 0;
        this.resources = [];
        this.keyboard = {
            down: (key) => session.actions().keyDown(keys[key] || key).perform(),
            up: (key) => session.actions().keyUp(keys[key] || key).perform(),
            press: (key) => session.actions().sendKeys(keys[key] || key).perform(),
            type: (text) => session.actions().sendKeys(text).perform(),
        };
    }

    // Adds the errors that the page's collector has gathered since the last look to consoleErrors, and takes
    // the addresses that the page has loaded from its resource timing.
    async refresh() {
        const [errors, resources] = await this.session.executeScript(
            "return [window.consoleErrors || [], performance.getEntriesByType('resource').map((entry) => entry.name)]");
        this.consoleErrors.push(...errors.slice(this.seen));
        this.seen = errors.length;
        this.resources = resources;
    }

    get requests() {
        return this.resources;
    }

    set requests(ignored) {}

    async collect() {
        await this.session.executeScript(`(${collect})()`);
        this.seen = 0;
        await this.refresh();
    }

    async goto(url) {
        this.address = url;
        if (this.frame) {
            // In a folder of the page's own, which close() removes.
            this.folder ??= fs.mkdtempSync(path.join(os.tmpdir(), "tavrenel-frame-"));
            const holder = path.join(this.folder, "frame.html");
            fs.writeFileSync(holder, `<!DOCTYPE html><body style="margin: 0"><iframe src="${url}" style="border: 0; `
                                     + `width: ${this.frame.width}px; height: ${this.frame.height}px"></iframe>`);
            await this.session.get(pathToFileURL(holder).href);
            await this.session.switchTo().frame(0);
            await this.waitForFunction(() => document.readyState === "complete");
        } else {
            await this.session.get(url);
        }
        await this.collect();
    }

    async reload() {
        await this.session.navigate().refresh();
        await this.collect();
    }

    async evaluate(code, ...args) {
        const body = typeof code === "function" ? `return (${code}).apply(null, arguments);` : code;
        const result = await this.session.executeScript(body, ...args);
        await this.refresh();
        return result;
    }

    async $eval(selector, code, ...args) {
        return this.evaluate(`return (${code}).apply(null, [document.querySelector(arguments[0]), ...arguments[1]]);`,
                             selector, args);
    }

    async waitForFunction(code, options = {}, ...args) {
        const deadline = Date.now() + (options.timeout || 30000);
        for (;;) {
            if (await this.evaluate(code, ...args))
                return;
            if (Date.now() > deadline)
                throw new Error(`Waiting failed: ${options.timeout || 30000}ms exceeded`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    title() {
        return this.session.getTitle();
    }

    url() {
        return this.address;
    }

    // In a frame, a script's focus() leaves the keyboard with the window; a click takes it into the frame.
    focus(selector) {
        if (this.frame)
            return this.click(selector);
        return this.evaluate((found) => document.querySelector(found).focus(), selector);
    }

    async click(selector, options = {}) {
        const element = await this.session.findElement({ css: selector });
        let actions = this.session.actions().move({ origin: element });
        for (let i = 0; i < (options.count || 1); ++i)
            actions = actions.click();
        await actions.perform();
        await this.refresh();
    }

    // The window's size is set so that its viewport has the size asked for. MiniBrowser's window is at least
    // about 450 pixels wide, so a narrower viewport is a frame of that size, which the page then fills.
    // Scaling is not WebDriver's to set.
    async setViewport({ width, height, deviceScaleFactor = 1 }) {
        if (deviceScaleFactor !== 1)
            throw new Error("WebDriver cannot scale WebKit's page");
        const window = this.session.manage().window();
        const [innerWidth, innerHeight] = await this.session.executeScript("return [innerWidth, innerHeight]");
        const rect = await window.getRect();
        await window.setRect({ width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
        const [widthNow] = await this.session.executeScript("return [innerWidth]");
        this.frame = widthNow > width ? { width, height } : null;
    }

    screenshot({ path: file }) {
        return this.session.takeScreenshot().then((data) => fs.writeFileSync(file, data, "base64"));
    }

    // No events of the page reach WebDriver; the collector stands in for puppeteer's console and page errors.
    on() {}

    async close() {
        await this.session.switchTo().defaultContent();
        await this.session.get("about:blank");
        if (this.folder)
            fs.rmSync(this.folder, { recursive: true, force: true });
    }
}

// One MiniBrowser; its pages follow one another in its one window.
async function launchWebKit(scheme) {
    const { xvfb, display } = await startXvfb();
    const { driver, port } = await startDriver(display);
    const session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: miniBrowser,
                                       args: ["--automation", ...(scheme === "dark" ? ["--dark-mode"] : [])] },
    }).build();
    return {
        newPage: async () => new Page(session),
        close: async () => {
            await session.quit();
            driver.kill();
            xvfb.kill();
        },
    };
}

module.exports = { launchWebKit };
