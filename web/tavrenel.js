// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// The calculator's WebAssembly module, and what starts it. The build writes the module into this script as
// base64, since a page opened from disk may fetch no file beside it. createCalculator resolves to the module
// with cwrap, as emscripten's modules have it for the page's plain JavaScript one. Started as the page asks:
// natively decoded, and compiled and instantiated at once, which takes the browser a millisecond or two,
// where a compilation in the background waits behind the tasks of the loading page.
"use strict";

function createCalculator() {
    return new Promise((resolve) => {
        const base64 = "@MODULE@";
        const bytes = Uint8Array.fromBase64?.(base64) ?? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const module = new WebAssembly.Module(bytes);
        const { exports } = new WebAssembly.Instance(module, {
            // Where the C++ library aborts, the call that caused it fails.
            wasi_snapshot_preview1: {
                proc_exit: (status) => {
                    throw new WebAssembly.RuntimeError(`the calculator stopped with status ${status}`);
                },
            },
        });
        exports._initialize();

        // Text in and out as UTF-8 C strings in the module's memory; an argument lives there for its call.
        const encoder = new TextEncoder(), decoder = new TextDecoder();
        const textAt = (address) => {
            const memory = new Uint8Array(exports.memory.buffer, address);
            return decoder.decode(memory.subarray(0, memory.indexOf(0)));
        };
        const cString = (text) => {
            const bytes = encoder.encode(`${text}\0`);
            const address = exports.malloc(bytes.length);
            if (!address)
                throw new RangeError("the calculator has no memory left for the entry");
            new Uint8Array(exports.memory.buffer, address, bytes.length).set(bytes);
            return address;
        };
        const cwrap = (name, returnType, argumentTypes) => (...values) => {
            const addresses = values.map((value, i) => (argumentTypes[i] === "string" ? cString(value) : 0));
            try {
                const result = exports[name](...values.map((value, i) => addresses[i] || value));
                return returnType === "string" ? textAt(result) : result;
            } finally {
                addresses.filter((address) => address).forEach((address) => exports.free(address));
            }
        };
        resolve({ cwrap });
    });
}
