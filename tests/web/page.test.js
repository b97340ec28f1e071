// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The calculator's page in one browser, as a user meets it: opened from disk and served, light and dark,
// wide and narrow. Its numbers must be tavrenel-table's for the same entries,
// which the cross check holds to the native build's.
// Environment: TAVRENEL_BROWSER (chromium, firefox or webkit, or chromium-nowasm or firefox-nowasm without
// WebAssembly), TAVRENEL_PAGE (the built page's folder),
// TAVRENEL_TABLE (tavrenel-table built for node), TAVRENEL_VERSION (the project's), TAVRENEL_SOURCE (the
// sources) and TAVRENEL_CMAKE (cmake).
"use strict";

const assert = require("node:assert/strict");
const childProcess = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before, describe, test } = require("node:test");
const { pathToFileURL } = require("node:url");
const { launch, openPage, untilCalculatorReady, serve, axeSource } = require("./browsers.js");

const browserName = process.env.TAVRENEL_BROWSER;
const engine = browserName.split("-")[0];
// Without WebAssembly the page differs only in its module. What the module does not touch, its markup, styles,
// pictures and keys, is the same with either, and is checked where the browser has WebAssembly.
const sameWithEitherModule = browserName.endsWith("-nowasm") && "the same with either module; checked with WebAssembly";
const folder = path.resolve(process.env.TAVRENEL_PAGE);
const fileUrl = pathToFileURL(path.join(folder, "index.html")).href;

const entries = {
    ordinary: ["0", "+2", "-1", ".5", "2e0", "  2  ", " -100 "],
    seventeenDigits: ["246.90666721327136", "246.90666721327145", "1.2345678901234567", "-99.999999998614669"],
    large: ["-19700", "-400000", "1e309", "-1e309"],
};
// Failures, and the line that the window writes to standard error for each.
const failures = [
    ["", 'the entry "" is not a number'],
    ["two", 'the entry "two" is not a number'],
    ["2,5", 'the entry "2,5" is not a number'],
    ["2%", 'the entry "2%" is not a number'],
    ["0x10", 'the entry "0x10" is not a number'],
    ["246.90666721327142",
     "division by zero: the productivity curve is undefined at opioid-use level 177.2693069459817"],
];

// What tavrenel-table shows for each entry: [c_P, new_P], both empty where it cannot calculate.
function tableValues(list) {
    // This folder's tavrenel-table is built for node, as the page's module is.
    const table = childProcess.spawnSync(process.execPath, [process.env.TAVRENEL_TABLE, "--", ...list],
                                         { encoding: "utf8" });
    const rows = table.stdout.trimEnd().split("\n").slice(1);
    assert.equal(rows.length, list.length, table.stderr);
    return rows.map((row) => row.split(",").slice(-2));
}

// What the page shows: whether the blank row, the captions and the values are there, and the values.
function shown(page) {
    return page.evaluate(() => ({
        blank: !document.getElementById("blank8").hidden,
        captions: [...document.querySelectorAll(".caption")].map((caption) => !caption.hidden),
        values: [document.getElementById("c_P").textContent, document.getElementById("new_P").textContent],
    }));
}

// The message of why the last calculation failed, and whether it is on screen.
function failureShown(page) {
    return page.$eval("#failure", (failure) => [failure.textContent, failure.getBoundingClientRect().height > 0]);
}

// Neither an error on the console nor anything that the page's content security policy refused.
async function assertQuiet(page) {
    assert.deepEqual(page.consoleErrors, []);
    assert.deepEqual(await page.evaluate(() => window.violations), []);
}

// Which module the page runs: "WebAssembly", or "JavaScript" where the browser has no WebAssembly.
function moduleKind(page) {
    return page.evaluate(() => performance.getEntriesByName("calculator ready")[0].detail);
}

// Runs body with a copy of the page's folder in a new temporary folder, changed first by change(copy).
async function withChangedCopy(change, body) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), "tavrenel-changed-"));
    try {
        fs.cpSync(folder, copy, { recursive: true });
        change(copy);
        await body(copy);
    } finally {
        fs.rmSync(copy, { recursive: true, force: true });
    }
}

// The next frame, by when everything a press changes is on the page.
function nextFrame(page) {
    return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Presses key with modifier held, as for Ctrl+A.
async function pressWith(page, modifier, key) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
}

// Replaces the entry's text as a user would, from the keyboard.
async function typeEntry(page, text) {
    await page.focus("#x1");
    await pressWith(page, "Control", "KeyA");
    await page.keyboard.press("Backspace");
    await page.keyboard.type(text);
}

async function calculate(page, text) {
    await typeEntry(page, text);
    await page.click("#b1");
    await nextFrame(page);
    return shown(page);
}

// WCAG 2: the contrast ratio of two colours given as "rgb(r, g, b)".
function channels(colour) {
    return colour.match(/[\d.]+/g).slice(0, 3).map(Number);
}

function luminance([r, g, b]) {
    const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

function hsl([r, g, b]) {
    const [max, min] = [Math.max(r, g, b) / 255, Math.min(r, g, b) / 255];
    const lightness = (max + min) / 2;
    const saturation = max === min ? 0 : (max - min) / (1 - Math.abs(2 * lightness - 1));
    let hue = 0;
    if (max !== min && max === r / 255)
        hue = (60 * ((g - b) / 255 / (max - min)) + 360) % 360;
    else if (max !== min && max === g / 255)
        hue = 60 * ((b - r) / 255 / (max - min)) + 120;
    else if (max !== min)
        hue = 60 * ((r - g) / 255 / (max - min)) + 240;
    return [hue, saturation, lightness];
}

function rgb([hue, saturation, lightness]) {
    const a = saturation * Math.min(lightness, 1 - lightness);
    const f = (n) => {
        const k = (n + hue / 30) % 12;
        return Math.round(255 * (lightness - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
    };
    return [f(0), f(8), f(4)];
}

// The page's folder copied to tools/tavrenel/ below a new folder that a static server serves on the loopback
// address, as a site might serve it among others.
async function serveAtSubPath() {
    const [served] = await serveCopies(["tools/tavrenel"]);
    return served;
}

// Serves a copy of the page at each of the paths below one site's root; each copy's stop() stops the site.
async function serveCopies(paths) {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), "tavrenel-site-"));
    for (const at of paths)
        fs.cpSync(folder, path.join(root, at), { recursive: true });
    const server = await serve(root);
    const stop = () => {
        server.stop();
        fs.rmSync(root, { recursive: true, force: true });
    };
    return paths.map((at) => ({ url: `${server.url}/${at}/`, folder: path.join(root, at), stop }));
}

// Makes the copy in folder another build: another title, and the service worker that lists its new content.
function rebuild(folder) {
    const index = path.join(folder, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>Tavrenel</title>",
                                                                   "<title>Tavrenel, rebuilt</title>"));
    childProcess.execFileSync(process.env.TAVRENEL_CMAKE, [`-DFOLDER=${folder}`,
        `-DTEMPLATE=${path.join(process.env.TAVRENEL_SOURCE, "web/service-worker.js")}`,
        "-P", path.join(process.env.TAVRENEL_SOURCE, "web/service-worker.cmake")]);
}

describe(`the page in ${browserName}`, () => {
    const browsers = {};
    before(async () => {
        browsers.light = await launch(browserName, "light");
        if (!sameWithEitherModule)
            browsers.dark = await launch(browserName, "dark");
    });
    after(async () => {
        await Promise.all(Object.values(browsers).map((browser) => browser.close()));
    });

    test("opens with the start value selected in the focused entry", async () => {
        const page = await openPage(browsers.light, fileUrl);
        assert.equal(await page.title(), "Tavrenel");
        // WebAssembly wherever the browser runs it; the plain JavaScript module only where it does not.
        assert.equal(await moduleKind(page), browserName.endsWith("-nowasm") ? "JavaScript" : "WebAssembly");
        assert.equal(await page.$eval(".version", (line) => line.textContent),
                     `Version ${process.env.TAVRENEL_VERSION}, by the Tavrenel developers`);
        assert.deepEqual(await page.evaluate(() => {
            const entry = document.activeElement;
            return [entry.id, entry.value, entry.selectionStart, entry.selectionEnd];
        }), ["x1", "0.0", 0, 3]);
        assert.deepEqual(await shown(page), { blank: false, captions: [false, false], values: ["", ""] });
        await page.keyboard.type("+2");
        assert.equal(await page.$eval("#x1", (entry) => entry.value), "+2");
        await assertQuiet(page);
        await page.close();
    });

    for (const [kind, list] of Object.entries(entries)) {
        test(`shows tavrenel-table's values for ${kind} entries`, async () => {
            const expected = tableValues(list);
            const page = await openPage(browsers.light, fileUrl);
            for (const [i, entry] of list.entries()) {
                const result = await calculate(page, entry);
                assert.deepEqual(result, { blank: true, captions: [true, true], values: expected[i] },
                                 `entry ${JSON.stringify(entry)}`);
            }
            await assertQuiet(page);
            await page.close();
        });
    }

    test("keeps the values after a failure, shows why until the next success, and writes the window's line to "
         + "the console", async () => {
        assert.deepEqual(tableValues(failures.map(([entry]) => entry)), failures.map(() => ["", ""]));
        const page = await openPage(browsers.light, fileUrl);
        assert.deepEqual(await failureShown(page), ["", false]);
        await calculate(page, "+2");
        for (const [entry, why] of failures) {
            const before = await shown(page);
            page.consoleErrors.length = 0;
            assert.deepEqual(await calculate(page, entry), before, `entry ${JSON.stringify(entry)}`);
            assert.deepEqual(await failureShown(page), [`Cannot calculate: ${why}`, true]);
            assert.deepEqual(page.consoleErrors, [`tavrenel: cannot calculate: ${why}`]);
        }
        assert.deepEqual((await calculate(page, "-1")).values, ["-2.22", "73.18"]);
        assert.deepEqual(await failureShown(page), ["", false]);
        assert.deepEqual(await page.evaluate(() => window.violations), []);
        await page.close();
    });

    test("holds at most 32,767 characters in its entry, as the window does, and calculates with them", async () => {
        const page = await openPage(browsers.light, fileUrl);
        // Two million digits pasted in: the entry keeps the first 32,767.
        await page.focus("#x1");
        await page.evaluate(() => {
            document.getElementById("x1").select();
            document.execCommand("insertText", false, "1".repeat(2000000));
        });
        const kept = "1".repeat(32767);
        assert.equal(await page.$eval("#x1", (entry, expected) => entry.value === expected, kept), true);
        await page.click("#b1");
        await nextFrame(page);
        assert.deepEqual(await shown(page), { blank: true, captions: [true, true], values: tableValues([kept])[0] });
        // And the calculator goes on calculating.
        assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
        await assertQuiet(page);
        await page.close();
    });

    test("calculates a press made while the calculator was still loading, once it is ready", async () => {
        // The folder with each module's start held until the test lets it go.
        await withChangedCopy((copy) => {
            for (const script of ["tavrenel.js", "tavrenel-plain.js"]) {
                fs.appendFileSync(path.join(copy, script), `{
                    const start = createCalculator;
                    createCalculator = (options) => new Promise((resolve) => {
                        window.startCalculator = () => resolve(start(options));
                    });
                }`);
            }
        }, async (copy) => {
            const page = await openPage(browsers.light, pathToFileURL(path.join(copy, "index.html")).href,
                                        undefined, false);
            await page.waitForFunction(() => typeof window.startCalculator === "function");
            await typeEntry(page, "+2");
            await page.click("#b1");
            await nextFrame(page);
            assert.deepEqual((await shown(page)).values, ["", ""]);
            await page.evaluate(() => window.startCalculator());
            await page.waitForFunction(() => document.getElementById("new_P").textContent !== "", { timeout: 5000 })
                .catch(() => undefined);
            assert.deepEqual(await shown(page), { blank: true, captions: [true, true], values: ["-3.16", "72.24"] });
            await assertQuiet(page);
            await page.close();
        });
    });

    test("shows the blank row once an entry reads as a number, even where the curve is undefined", async () => {
        const page = await openPage(browsers.light, fileUrl);
        assert.deepEqual(await calculate(page, "two"), { blank: false, captions: [false, false], values: ["", ""] });
        assert.deepEqual(await calculate(page, "246.90666721327142"),
                         { blank: true, captions: [false, false], values: ["", ""] });
        await page.close();
    });

    test("does nothing on Return in the entry", { skip: sameWithEitherModule }, async () => {
        const page = await openPage(browsers.light, fileUrl);
        await typeEntry(page, "+2");
        await page.keyboard.press("Enter");
        await nextFrame(page);
        assert.deepEqual(await shown(page), { blank: false, captions: [false, false], values: ["", ""] });
        await calculate(page, "-1");
        await typeEntry(page, "+2");
        await page.keyboard.press("Enter");
        await nextFrame(page);
        assert.deepEqual((await shown(page)).values, ["-2.22", "73.18"]);
        assert.equal(page.url(), fileUrl);
        await assertQuiet(page);
        await page.close();
    });

    test("calculates from the keyboard: Tab to Calculate, then Space or Enter", async () => {
        const page = await openPage(browsers.light, fileUrl);
        await page.keyboard.type("+2");
        await page.keyboard.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.id), "b1");
        await page.keyboard.press(" ");
        await nextFrame(page);
        assert.deepEqual((await shown(page)).values, ["-3.16", "72.24"]);
        await pressWith(page, "Shift", "Tab");
        await pressWith(page, "Control", "KeyA");
        await page.keyboard.type("-1");
        await page.keyboard.press("Tab");
        await page.keyboard.press("Enter");
        await nextFrame(page);
        assert.deepEqual((await shown(page)).values, ["-2.22", "73.18"]);
        await page.close();
    });

    test("lets the values be selected and copied", { skip: sameWithEitherModule }, async () => {
        const page = await openPage(browsers.light, fileUrl);
        await calculate(page, "+2");
        await page.evaluate(() => {
            window.copied = [];
            document.addEventListener("copy", () => window.copied.push(String(document.getSelection())));
        });
        for (const [id, value] of [["c_P", "-3.16"], ["new_P", "72.24"]]) {
            await page.click(`#${id}`, { count: 3 });
            assert.equal((await page.evaluate(() => String(document.getSelection()))).trim(), value);
            await pressWith(page, "Control", "KeyC");
        }
        assert.deepEqual((await page.evaluate(() => window.copied)).map((text) => text.trim()), ["-3.16", "72.24"]);
        await page.close();
    });

    test("names the entry by its prompt, reads each value as its number after its caption, and speaks what "
         + "changes", async () => {
        const page = await openPage(browsers.light, fileUrl);
        await calculate(page, "+2");
        await page.evaluate(axeSource);
        const accessible = await page.evaluate(() => {
            axe.setup(document);
            const describe = (id) => {
                const element = document.getElementById(id);
                return [axe.commons.text.accessibleText(element), axe.commons.aria.getRole(element),
                        element.getAttribute("aria-live"), element.getAttribute("aria-atomic")];
            };
            const found = ["x1", "b1", "c_P", "new_P", "failure"].map(describe);
            axe.teardown();
            const results = document.getElementById("results");
            return { found, live: [results.getAttribute("aria-live"), results.getAttribute("aria-atomic")],
                     read: [...results.querySelectorAll("p")].map((line) => line.textContent.trim()) };
        });
        assert.deepEqual(accessible, {
            found: [
                ["Enter Changes to Opioid Use in %, for example, +2 or -1:", "textbox", null, null],
                ["Calculate", "button", null, null],
                // Each value is its number, read after its caption and named by nothing else.
                ["-3.16", null, null, null],
                ["72.24", null, null, null],
                // Why a calculation failed, when it does, spoken as it comes.
                ["", null, "polite", null],
            ],
            // The results are spoken once each time, line by line in the page's order.
            live: ["polite", null],
            read: ["Productivity Changes Compared to 2017 ($ per Hour):", "-3.16",
                   "Labor Productivity, Prediction($ per Hour):", "72.24"],
        });
        await page.close();
    });

    // A screen reader speaks each change within a live region: the results, and why a calculation failed, each
    // change in one, so that they are heard once, in the page's order, and again on the next press.
    test("changes its live regions once a calculation, also to the same text", async () => {
        const page = await openPage(browsers.light, fileUrl);
        await page.evaluate(() => {
            window.changes = [];
            const observer = new MutationObserver((records) => window.changes.push(
                ...records.map((record) => `${record.type} of ${record.target.id || record.target.nodeName}`)));
            for (const id of ["results", "failure"])
                observer.observe(document.getElementById(id), { childList: true, subtree: true, characterData: true,
                                                                 attributes: true });
        });
        const changes = () => page.evaluate(() => window.changes.splice(0));
        for (const [entry, changed] of [["+2", "results"], ["+2", "results"], ["2%", "failure"], ["2%", "failure"],
                                        ["-1", "results"]]) {
            await calculate(page, entry);
            const expected = [`childList of ${changed}`];
            // The first success after a failure also empties the failure's line.
            if (entry === "-1")
                expected.unshift("childList of failure");
            assert.deepEqual(await changes(), expected, `entry ${entry}`);
        }
        await page.close();
    });

    for (const scheme of ["light", "dark"]) {
        test(`has no WCAG 2.1 A or AA violation that axe-core finds, ${scheme}`, { skip: sameWithEitherModule },
             async () => {
            const page = await openPage(browsers[scheme], fileUrl);
            await page.evaluate(axeSource);
            const violations = async () => (await page.evaluate(() => axe.run(document, {
                runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] },
            }))).violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target)}`);
            assert.deepEqual(await violations(), [], "at start");
            await calculate(page, "-400000");
            assert.deepEqual(await violations(), [], "with values");
            await calculate(page, "2%");
            assert.deepEqual(await violations(), [], "with why a calculation failed");
            await page.close();
        });

        test(`draws its colours at 4.5:1, each hue changed just enough, and focus visibly, ${scheme}`,
             { skip: sameWithEitherModule }, async () => {
            const page = await openPage(browsers[scheme], fileUrl);
            await calculate(page, "+2");
            const styles = await page.evaluate(() => {
                const colour = (selector) => getComputedStyle(document.querySelector(selector)).color;
                return {
                    background: getComputedStyle(document.documentElement).backgroundColor,
                    red: [".heading", ".version", ".prompt"].map(colour),
                    text: [".caption", ".failure", "body"].map(colour),
                    blue: ["#c_P", "#new_P"].map(colour),
                };
            });
            const background = channels(styles.background);
            assert.ok(luminance(background) < 0.05 === (scheme === "dark"), styles.background);
            // An installed app's title bar takes the theme colour for the scheme, which is the page's own.
            const theme = await page.evaluate(() => {
                const meta = [...document.querySelectorAll('meta[name="theme-color"]')]
                    .filter((element) => matchMedia(element.media).matches);
                const probe = document.createElement("div");
                probe.style.color = meta[0].content;
                document.body.append(probe);
                const colour = getComputedStyle(probe).color;
                probe.remove();
                return [meta.length, colour];
            });
            assert.deepEqual(theme, [1, styles.background]);
            // Darker on a light page and lighter on a dark one; red and blue are unchanged where they read.
            const step = scheme === "dark" ? -0.01 : 0.01;
            for (const [colours, hue] of [[styles.red, 0], [styles.blue, 240]]) {
                assert.equal(new Set(colours).size, 1, colours.join(" "));
                const colour = channels(colours[0]);
                const [h, s, l] = hsl(colour);
                assert.ok(contrast(colour, background) >= 4.5, `${colours[0]} on ${styles.background}`);
                assert.equal(Math.round(h), hue, colours[0]);
                assert.equal(Math.round(s * 100), 100, colours[0]);
                if (l !== 0.5)
                    assert.ok(contrast(rgb([h, s, l + step]), background) < 4.5, `${colours[0]} could change less`);
            }
            for (const colour of styles.text)
                assert.ok(contrast(channels(colour), background) >= 4.5, colour);

            await page.focus("#x1");
            for (const id of ["x1", "b1"]) {
                if (id !== "x1")
                    await page.keyboard.press("Tab");
                const focus = await page.evaluate(() => {
                    const style = getComputedStyle(document.activeElement);
                    return [document.activeElement.id, style.outlineStyle, parseFloat(style.outlineWidth),
                            style.outlineColor];
                });
                assert.equal(focus[0], id);
                assert.notEqual(focus[1], "none", `outline of ${id}`);
                assert.ok(focus[2] >= 2, `outline of ${id}`);
                assert.ok(contrast(channels(focus[3]), background) >= 3, `outline of ${id}: ${focus[3]}`);
            }
            await page.close();
        });
    }

    // 320 CSS pixels, and 200 % zoom of it and of a wide window: nothing cut off, no sideways scrolling.
    for (const viewport of [{ width: 320, height: 640 }, { width: 160, height: 400, deviceScaleFactor: 2 },
                            { width: 640, height: 400, deviceScaleFactor: 2 }]) {
        const unscaled = engine === "webkit" && viewport.deviceScaleFactor && "WebDriver cannot zoom WebKit's page";
        test(`fits ${viewport.width} CSS pixels`, { skip: unscaled || sameWithEitherModule }, async () => {
            const page = await openPage(browsers.light, fileUrl, viewport);
            assert.deepEqual((await calculate(page, "-400000")).values, tableValues(["-400000"])[0]);
            // With the longest message of why a calculation failed too.
            await calculate(page, "x".repeat(60));
            assert.ok((await failureShown(page))[1]);
            const overflow = await page.evaluate(() => {
                const width = document.documentElement.clientWidth;
                const cut = [...document.querySelectorAll("main *")].filter((element) => {
                    const box = element.getBoundingClientRect();
                    return box.width > 0 && (box.left < 0 || box.right > width + 0.5);
                }).map((element) => element.id || element.className);
                return { viewport: innerWidth, scrolls: document.documentElement.scrollWidth > width, cut };
            });
            assert.deepEqual(overflow, { viewport: viewport.width, scrolls: false, cut: [] });
            await page.close();
        });
    }

    // Firefox tells of no request for a file, only of those to a server.
    test("requests nothing outside its folder, opened from disk or served from a sub-path", async () => {
        const served = await serveAtSubPath();
        try {
            for (const [url, inside] of [[fileUrl, pathToFileURL(folder).href + "/"],
                                         [`${served.url}index.html`, served.url]]) {
                const page = await openPage(browsers.light, url);
                assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
                await nextFrame(page);
                const outside = page.requests.filter((request) => !request.startsWith(inside)
                                                                  && !request.startsWith("data:"));
                assert.deepEqual(outside, []);
                await assertQuiet(page);
                await page.close();
            }
        } finally {
            served.stop();
        }
    });

    test("turns to its plain JavaScript module where compiling WebAssembly is refused", async () => {
        const index = (copy) => path.join(copy, "index.html");
        await withChangedCopy((copy) => {
            fs.writeFileSync(index(copy), fs.readFileSync(index(copy), "utf8").replace(" 'wasm-unsafe-eval'", ""));
        }, async (copy) => {
            const page = await openPage(browsers.light, pathToFileURL(index(copy)).href);
            assert.equal(await moduleKind(page), "JavaScript");
            assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
            await page.close();
        });
    });

    test("decodes its WebAssembly where the browser has no native base64 decoder", async () => {
        // As in browsers from before Uint8Array.fromBase64: Chrome 139, Firefox 132 and Safari 18.1.
        await withChangedCopy((copy) => {
            const script = path.join(copy, "tavrenel.js");
            fs.writeFileSync(script, `delete Uint8Array.fromBase64;\n${fs.readFileSync(script, "utf8")}`);
        }, async (copy) => {
            const page = await openPage(browsers.light, pathToFileURL(path.join(copy, "index.html")).href);
            assert.equal(await page.evaluate(() => "fromBase64" in Uint8Array), false);
            assert.equal(await moduleKind(page), browserName.endsWith("-nowasm") ? "JavaScript" : "WebAssembly");
            assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
            await assertQuiet(page);
            await page.close();
        });
    });

    // Each way the calculator may not start: the page's own message, Calculate switched off, and on the console
    // only the browser's word on what failed.
    const notLoaded = /^Failed to load resource/;
    for (const [kind, browserSays, breakFolder] of [
        ["its script missing", notLoaded, (copy) => fs.rmSync(path.join(copy, "tavrenel.js"))],
        ["its script failing", /Error: broken$/,
         (copy) => fs.writeFileSync(path.join(copy, "tavrenel.js"), 'throw new Error("broken");')],
        ["its module refused, and no plain script", notLoaded, (copy) => {
            const script = path.join(copy, "tavrenel.js");
            fs.writeFileSync(script, fs.readFileSync(script, "utf8").replace("\"AGFzbQ", "\"AAAAAA"));
            fs.rmSync(path.join(copy, "tavrenel-plain.js"));
        }],
    ]) {
        test(`says that the calculator cannot start, with ${kind}`, async () => {
            await withChangedCopy(breakFolder, async (copy) => {
                const page = await openPage(browsers.light, pathToFileURL(path.join(copy, "index.html")).href,
                                            undefined, false);
                await page.waitForFunction(() => !document.getElementById("unavailable").hidden);
                assert.match(await page.$eval("#unavailable", (message) => message.textContent),
                             /^The calculator could not start, so Calculate does\s+not work\. Reload the page/);
                assert.equal(await page.$eval("#b1", (button) => button.disabled), true);
                await page.click("#b1");
                await nextFrame(page);
                assert.deepEqual(await shown(page), { blank: false, captions: [false, false], values: ["", ""] });
                // Firefox tells its driver of no file that failed to load, and WebKit's page collects its errors
                // only once it has loaded.
                const unseen = engine === "webkit" || (engine === "firefox" && browserSays === notLoaded);
                const reported = unseen ? [] : [browserSays];
                assert.equal(page.consoleErrors.length, reported.length, page.consoleErrors.join("\n"));
                page.consoleErrors.forEach((error, i) => assert.match(error, reported[i]));
                await page.close();
            });
        });
    }

    // What anything that put markup into the page would try: inline code, and a picture from another site.
    test("refuses inline code and another site's picture, reports both, and still calculates", async () => {
        const served = await serveAtSubPath();
        try {
            for (const url of [fileUrl, `${served.url}index.html`]) {
                const page = await openPage(browsers.light, url);
                await page.evaluate(() => {
                    const script = document.createElement("script");
                    script.textContent = "window.injected = true;";
                    const picture = document.createElement("img");
                    picture.src = "http://127.0.0.2:9/picture.png";
                    document.body.append(script, picture);
                });
                // Both are reported within moments; a policy that let either through times out here.
                await page.waitForFunction(() => window.violations.length >= 2, { timeout: 5000 })
                    .catch(() => undefined);
                const violations = (await page.evaluate(() => window.violations)).sort();
                assert.equal(violations.length, 2, violations.join("; "));
                assert.match(violations[0], /^img-src http:\/\/127\.0\.0\.2:9/);
                assert.match(violations[1], /^script-src(-elem)? inline$/);
                assert.equal(await page.evaluate(() => typeof window.injected), "undefined");
                assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
                await page.close();
            }
        } finally {
            served.stop();
        }
    });

    test("has its pictures at the sizes that its manifest declares", { skip: sameWithEitherModule }, async () => {
        const manifest = JSON.parse(fs.readFileSync(path.join(folder, "manifest.webmanifest"), "utf8"));
        const page = await openPage(browsers.light, fileUrl);
        const sizes = await page.evaluate((sources) => Promise.all(sources.map((source) => new Promise((resolve) => {
            const picture = new Image();
            picture.onload = () => resolve(`${picture.naturalWidth}x${picture.naturalHeight}`);
            picture.onerror = () => resolve(`${source} did not load`);
            picture.src = source;
        }))), manifest.icons.map((icon) => icon.src));
        assert.deepEqual(sizes, manifest.icons.map((icon) => icon.sizes));
        await page.close();
    });

    const chromiumOnly = engine !== "chromium" && "only Chromium tells its driver about web apps and going offline";

    test("has a manifest that the browser reads without errors, and installs as an app", { skip: chromiumOnly },
         async () => {
        const served = await serveAtSubPath();
        try {
            const page = await openPage(browsers.light, `${served.url}index.html`);
            const devtools = await page.createCDPSession();
            const { errors, manifest } = await devtools.send("Page.getAppManifest");
            assert.deepEqual(errors, []);
            assert.equal(manifest.name, "Tavrenel");
            assert.equal(manifest.display, "kStandalone");
            assert.equal(manifest.scope, served.url);
            assert.ok(manifest.startUrl.startsWith(manifest.scope), manifest.startUrl);
            assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ["192x192", "192x192", "512x512"]);
            assert.deepEqual((await devtools.send("Page.getInstallabilityErrors")).installabilityErrors, []);
            await page.close();
        } finally {
            served.stop();
        }
    });

    test("works with no network once opened: its service worker has every file", async () => {
        const served = await serveAtSubPath();
        let page;
        try {
            page = await openPage(browsers.light, `${served.url}index.html`);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL),
                         `${served.url}service-worker.js`);
            // The folder's own address too, which the server answers with index.html.
            assert.equal(await page.evaluate((address) => caches.match(address).then((answer) => answer?.status),
                                             served.url), 200);
            await assertQuiet(page);
        } finally {
            served.stop();
        }
        if (chromiumOnly)
            return await page.close();
        // No server, and the browser offline too.
        const online = await page.$eval(".heading", (heading) => getComputedStyle(heading).color);
        await page.setOfflineMode(true);
        const failed = [];
        page.on("requestfailed", (request) => failed.push(request.url()));
        await page.reload();
        await untilCalculatorReady(page);
        assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
        assert.equal(await page.$eval(".heading", (heading) => getComputedStyle(heading).color), online);
        await page.goto(served.url);
        await untilCalculatorReady(page);
        assert.deepEqual((await calculate(page, "-1")).values, ["-2.22", "73.18"]);
        assert.deepEqual(failed, []);
        await assertQuiet(page);
        await page.close();
    });

    test("serves a new build's files once it is there, and drops the old build's cache", { skip: engine === "firefox" },
         async () => {
        const served = await serveAtSubPath();
        // Files a day old, which the browser's HTTP cache keeps for a while without asking the server again.
        const dayAgo = new Date(Date.now() - 24 * 3600 * 1000);
        for (const file of fs.readdirSync(served.folder))
            fs.utimesSync(path.join(served.folder, file), dayAgo, dayAgo);
        try {
            const page = await openPage(browsers.light, `${served.url}index.html`);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            const [oldCache] = await page.evaluate(() => caches.keys());
            // A build with other content: until its worker is there too, the page comes from the cache.
            const index = path.join(served.folder, "index.html");
            fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>Tavrenel</title>",
                                                                           "<title>Tavrenel, rebuilt</title>"));
            await page.reload();
            assert.equal(await page.title(), "Tavrenel");
            rebuild(served.folder);
            // The reload finds the new worker, which takes over and deletes the old cache; the next shows the new
            // files.
            await page.reload();
            await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && names[0] !== old),
                                       {}, oldCache);
            await page.reload();
            assert.equal(await page.title(), "Tavrenel, rebuilt");
            const caches = await page.evaluate(() => caches.keys());
            assert.equal(caches.length, 1);
            assert.notEqual(caches[0], oldCache);
            await page.close();
        } finally {
            served.stop();
        }
    });

    test("keeps each copy on one site working offline: two builds at two paths keep their own caches",
         { skip: chromiumOnly }, async () => {
        const [first, second] = await serveCopies(["tavrenel", "tavrenel-next"]);
        rebuild(second.folder);
        const pages = [];
        try {
            for (const copy of [first, second]) {
                const page = await openPage(browsers.light, `${copy.url}index.html`);
                await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
                pages.push(page);
            }
        } finally {
            first.stop();
        }
        for (const [page, title] of [[pages[0], "Tavrenel"], [pages[1], "Tavrenel, rebuilt"]]) {
            // A tab in the background draws no frames, which calculating waits for.
            await page.bringToFront();
            await page.setOfflineMode(true);
            await page.reload();
            await untilCalculatorReady(page);
            assert.equal(await page.title(), title);
            assert.deepEqual((await calculate(page, "+2")).values, ["-3.16", "72.24"]);
            await assertQuiet(page);
            await page.close();
        }
    });
});
