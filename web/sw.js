// Keeps every file the page has fetched, so that the game starts with the network gone: each
// request goes to the network first (a new build is picked up at once) and falls back to the copy.
"use strict";
const STORE = "kovel-page";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(STORE).then((c) => c.addAll(["./", "index.html", "page.js", "kovel.js",
    "kovel.wasm", "kovel.worker.js", "kovel.data", "manifest.webmanifest", "icon.png"])).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(STORE).then((c) => c.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
