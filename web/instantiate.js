// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Runs inside the module's script, before the module starts. emscripten 3.1.6 would fetch the module from
// the data: address embedded in its script, which costs Chromium a round trip through its network service
// on every load; decoding it here instead takes a fraction of that. Where the browser refuses to compile it,
// the module's promise says so, and the page turns to the module's plain JavaScript.
Module["instantiateWasm"] = (imports, receiveInstance) => {
    // A browser may refuse the compilation at once, or later; either way the module's promise is rejected.
    new Promise((resolve) => resolve(WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)))
        .then((result) => receiveInstance(result.instance, result.module), readyPromiseReject);
    return {};
};
