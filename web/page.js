// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Carries text between the page and the calculator's module, which reads the entry and writes every number
// the page shows. Nothing here reads or writes a number itself.
"use strict";

// Where the page is served over http or https, it is an app to install, kept for use offline by a service
// worker. Opened from disk it is neither: the browser can read no manifest there and runs no worker.
const served = location.protocol === "http:" || location.protocol === "https:";
if (served) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
}

// A script of the folder, added to the page; resolves once it has run.
function loadScript(source) {
    return new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.src = source;
        script.onload = resolve;
        script.onerror = reject;
        document.head.append(script);
    });
}

// The calculator's module: WebAssembly where the browser runs it, and otherwise the same C++ compiled to plain
// JavaScript, whose script is fetched only then. Both compute the same numbers. Each script defines
// createCalculator; emscripten's, for the plain module, makes the options it is given into its module, so
// each call gets options of its own, and the module reports nothing of its own, since the page says what
// went wrong.
async function startCalculator() {
    const quiet = () => ({ print: () => {}, printErr: () => {} });
    if (typeof WebAssembly === "object") {
        try {
            return { module: await createCalculator(quiet()), kind: "WebAssembly" };
        } catch {
            // Compiling it was refused or failed: the plain script computes the same.
        }
    }
    await loadScript("tavrenel-plain.js");
    return { module: await createCalculator(quiet()), kind: "JavaScript" };
}

// Where the calculator cannot start, the page says so and Calculate is switched off, instead of doing nothing.
function showUnavailable() {
    document.getElementById("unavailable").hidden = false;
    document.getElementById("b1").disabled = true;
}

const calculator = typeof createCalculator !== "function"
    // Its script is missing or failed as it ran; the browser's console has said why.
    ? Promise.resolve(null).then(showUnavailable)
    : startCalculator().then(({ module, kind }) => {
        performance.mark("calculator ready", { detail: kind });
        // The worker once the calculator is up, so as not to slow its start.
        if (served && "serviceWorker" in navigator) {
            navigator.serviceWorker.register("service-worker.js")
                .catch((error) => console.warn(`The page cannot be kept for use offline: ${error}`));
        }
        // What the module's calculate returns, by the module's own names for it.
        const outcomeNamed = module.cwrap("outcomeNamed", "number", ["string"]);
        return {
            calculated: outcomeNamed("calculated"),
            notANumber: outcomeNamed("not a number"),
            calculate: module.cwrap("calculate", "number", ["string"]),
            c_PText: module.cwrap("c_PText", "string", []),
            new_PText: module.cwrap("new_PText", "string", []),
            failureText: module.cwrap("failureText", "string", []),
            diagnosticText: module.cwrap("diagnosticText", "string", []),
        };
    }, (error) => {
        // A script that could not be loaded is on the console already, as the browser's own error.
        if (!(error instanceof Event))
            console.error(`The calculator could not start: ${error}`);
        showUnavailable();
    });

const entry = document.getElementById("x1");
// As in the window: the start value selected in the focused entry, so that typing replaces it.
entry.focus();
entry.select();

const failure = document.getElementById("failure");
const results = document.getElementById("results");

// The results shown: their lines replaced in one change, which the live region around them speaks once, line by
// line in the page's order, as the window announces them, also where they are the same as before.
function showResults(c_P, new_P) {
    const lines = results.firstElementChild.cloneNode(true);
    for (const caption of lines.querySelectorAll(".caption"))
        caption.hidden = false;
    lines.querySelector("#c_P").textContent = c_P;
    lines.querySelector("#new_P").textContent = new_P;
    results.replaceChildren(lines);
}

// A press before the module is ready calculates once it is.
document.getElementById("b1").addEventListener("click", async () => {
    const module = await calculator;
    if (!module)
        return;
    const outcome = module.calculate(entry.value);
    if (outcome !== module.notANumber)
        document.getElementById("blank8").hidden = false;
    if (outcome !== module.calculated) {
        // The values stay as they were; beside the form, why, and on the console the line that the window
        // writes to standard error.
        // A new line each time, which the live region speaks again where the reason is the same.
        const line = document.createElement("span");
        line.textContent = module.failureText();
        failure.replaceChildren(line);
        console.error(module.diagnosticText());
        return;
    }
    failure.textContent = "";
    showResults(module.c_PText(), module.new_PText());
});
