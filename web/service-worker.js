// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

// Keeps the whole page in the browser's cache once it has been opened, so that the calculator starts and
// calculates with no network at all. Each build's files have a cache of their own, named by their content and
// by the copy's scope; as this one takes over, it deletes the caches of earlier builds at the same scope, and
// leaves those of other copies on the same site, at other paths, as they are.
"use strict";

const scope = self.registration.scope;
const cacheName = `tavrenel-@CONTENT_HASH@ ${scope}`;
// A scope is an absolute URL, which holds no blank.
const isEarlierBuildHere = (name) => {
    const [build, itsScope] = name.split(" ");
    return build.startsWith("tavrenel-") && itsScope === scope && name !== cacheName;
};
const files = [@FILES@];

// Each file from the server itself: the browser's HTTP cache may still hold an earlier build's. The folder's
// own address too, where the server answers it with index.html.
const fromServer = (url) => new Request(url, { cache: "reload" });
self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(files.map(fromServer))
            .then(() => cache.add(fromServer("./")).catch(() => undefined)))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter(isEarlierBuildHere).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// The cache first; anything it lacks from the network.
self.addEventListener("fetch", (event) => {
    event.respondWith(caches.open(cacheName)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((cached) => cached || fetch(event.request)));
});
