// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Carries text between the page and the calculator's module, which reads the entry and writes every number
// the page shows. Nothing here reads or writes a number itself.
"use strict";

// What the module's calculate returns.
const calculated = 0, notANumber = 1;

const calculator = createCalculator().then((module) => {
    performance.mark("calculator ready");
    return {
        calculate: module.cwrap("calculate", "number", ["string"]),
        c_PText: module.cwrap("c_PText", "string", []),
        new_PText: module.cwrap("new_PText", "string", []),
        diagnosticText: module.cwrap("diagnosticText", "string", []),
    };
});

const entry = document.getElementById("x1");
// As in the window: the start value selected in the focused entry, so that typing replaces it.
entry.focus();
entry.select();

// A press before the module is ready calculates once it is.
document.getElementById("b1").addEventListener("click", async () => {
    const module = await calculator;
    const outcome = module.calculate(entry.value);
    if (outcome !== notANumber)
        document.getElementById("blank8").hidden = false;
    if (outcome !== calculated) {
        // The page stays as it was; the line that the window writes to standard error goes to the console.
        console.error(module.diagnosticText());
        return;
    }
    for (const caption of document.querySelectorAll(".caption"))
        caption.hidden = false;
    document.getElementById("c_P").value = module.c_PText();
    document.getElementById("new_P").value = module.new_PText();
});
