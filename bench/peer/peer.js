// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The calculator as it would be written by hand in JavaScript, in the page's own document in place of its
// scripts: the curve with the browser's Math.exp and numbers rounded by scaling, neither of them exact on
// every system. Only bench/web.js loads it, as the alternative the page is measured against.
"use strict";

function f(x) {
    const u = 0.27458408 * x;
    const b = u / 82 - 0.59360158;
    return -u / b + (59.2 + u / b) * Math.exp(-b);
}

const round2 = (value) => Math.round(value * 100) / 100;

document.getElementById("b1").addEventListener("click", () => {
    const p = Number(document.getElementById("x1").value);
    if (Number.isNaN(p))
        return;
    document.getElementById("blank8").hidden = false;
    const newP = round2(f(51.1 * (1 + p / 100)));
    document.getElementById("c_P").textContent = String(round2(newP - 75.4));
    document.getElementById("new_P").textContent = String(newP);
    for (const caption of document.querySelectorAll(".caption"))
        caption.hidden = false;
});
document.getElementById("x1").focus();
performance.mark("ready");
