// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Where the page's time to ready goes, against the empty page's: a copy of the page's folder with a mark at
// each step of its start, and one whose module is a stand-in that is there at once, loaded in turn with the
// empty page, from disk, in each browser engine. Prints the median time of each mark from the start of
// navigation.
// Usage: node bench/web-profile.js PAGE_FOLDER [LOADS]
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { launch, openPage } = require("../tests/web/browsers.js");

const folder = path.resolve(process.argv[2]);
const loads = Number(process.argv[3] || 31);

// Each mark goes before the line of its file that starts with the text given, or at the top of the file.
const marks = [
    ["tavrenel.js", null, "the module's script runs"],
    ["page.js", null, "the page's script runs"],
    ["tavrenel.js", "        const bytes =", "createCalculator called"],
    ["tavrenel.js", "        const module =", "module decoded"],
    ["tavrenel.js", "        const { exports } =", "module compiled"],
    ["tavrenel.js", "        exports._initialize();", "module instantiated"],
    ["tavrenel.js", "        // Text in and out", "module initialised"],
];

function marked(root) {
    const copy = path.join(root, "page");
    fs.cpSync(folder, copy, { recursive: true });
    for (const [file, anchor, name] of marks) {
        const script = path.join(copy, file);
        const text = fs.readFileSync(script, "utf8");
        const mark = `performance.mark(${JSON.stringify(name)});\n`;
        if (anchor !== null && !text.includes(`\n${anchor}`))
            throw new Error(`${file} has no line starting with ${JSON.stringify(anchor)}`);
        fs.writeFileSync(script, anchor === null ? mark + text : text.replace(`\n${anchor}`, `\n${mark}${anchor}`));
    }
}

// The page with all but its module: a script that defines a module whose functions do nothing.
function withoutModule(root) {
    const copy = path.join(root, "without-module");
    fs.cpSync(folder, copy, { recursive: true });
    fs.writeFileSync(path.join(copy, "tavrenel.js"),
                     "function createCalculator() {\n    return Promise.resolve({ cwrap: () => () => 0 });\n}\n");
}

// Every mark of the page, and the navigation's own times, from the start of navigation.
function times() {
    const [navigation] = performance.getEntriesByType("navigation");
    const found = { "response received": navigation.responseEnd, "document parsed": navigation.domInteractive };
    for (const mark of performance.getEntriesByType("mark"))
        found[mark.name] = mark.startTime;
    return found;
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function profile(browserName, root) {
    const browser = await launch(browserName, "light");
    const page = await openPage(browser, "about:blank", undefined, false);
    const pages = [["empty", "ready", "the empty page"], ["page", "calculator ready", "the page"],
                   ["without-module", "calculator ready", "the page without its module"]];
    const found = Object.fromEntries(pages.map(([name]) => [name, {}]));
    for (let i = -3; i < loads; ++i) {
        for (const [name, mark] of pages) {
            await page.goto(pathToFileURL(path.join(root, name, "index.html")).href);
            await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, {}, mark);
            const loaded = await page.evaluate(times);
            for (const [step, time] of Object.entries(loaded)) {
                if (i >= 0)
                    (found[name][step] ??= []).push(time);
            }
        }
    }
    await browser.close();
    for (const [name, , label] of pages) {
        const steps = Object.entries(found[name]).map(([step, values]) => [step, median(values)])
            .sort((a, b) => a[1] - b[1]);
        const shown = steps.map(([step, time]) => `${step} ${time.toFixed(1)}`);
        console.log(`${browserName}, ${label}: ${shown.join(", ")} ms`);
    }
}

async function main() {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "tavrenel-profile-"));
    marked(root);
    withoutModule(root);
    fs.cpSync(path.join(__dirname, "empty"), path.join(root, "empty"), { recursive: true });
    for (const browserName of ["chromium", "firefox", "webkit"])
        await profile(browserName, root);
    fs.rmSync(root, { recursive: true });
}
main().catch((error) => {
    console.error(error);
    process.exit(1);
});
