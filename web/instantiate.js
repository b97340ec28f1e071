// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Runs inside the module's script, before the module starts. emscripten 3.1.6 would fetch the module from
// the data: address embedded in its script and compile it in the background, and its tasks wait behind the
// loading page's: together about three quarters of the time the module took to be ready. Decoding the
// address here, natively where the browser can, and compiling the module at once, takes about a millisecond.
// Where the browser refuses to compile it, the module's promise says so, and the page turns to the module's
// plain JavaScript.
Module["instantiateWasm"] = (imports, receiveInstance) => {
    try {
        const bytes = Uint8Array.fromBase64
            ? Uint8Array.fromBase64(wasmBinaryFile.slice(dataURIPrefix.length))
            : tryParseAsDataURI(wasmBinaryFile);
        const module = new WebAssembly.Module(bytes);
        const instance = new WebAssembly.Instance(module, imports);
        receiveInstance(instance, module);
        return instance.exports;
    } catch (error) {
        readyPromiseReject(error);
        return {};
    }
};
