// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

"use strict";

document.getElementById("x1").focus();
performance.mark("ready");
