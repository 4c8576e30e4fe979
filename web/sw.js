"use strict";
// The page's service worker: what one visit fetched plays the next one, with or without a
// network. Everything lives in one cache named after the build ("@BUILD@" is put in by
// scripts/web); the game's own files are fetched under that build's name (?v=...), so a cache
// never hands a new page an old wasm. A new build comes with a new worker: it takes over at
// once and drops the caches of every other build.
const CACHE = "giant-guard-@BUILD@";
// The icons the page names itself; the large ones an installer asks for it fetches itself when
// it installs (with a network), so a first visit does not download them as well.
const SHELL = ["./", "manifest.webmanifest", "icons/icon-192.png", "icons/apple-touch-icon.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("giant-guard-") && name !== CACHE)
                                       .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself: the network first (a new build shows at the next visit), the cached copy
// without one. The rest: the cached copy first, else the network (and a copy kept when it is
// one of this build's files).
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.mode === "navigate") {
    event.respondWith(fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put("./", copy));
        }
        return response;
      })
      .catch(() => caches.open(CACHE).then((cache) => cache.match("./"))
        .then((cached) => cached || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((cached) => {
    if (cached) {
      return cached;
    }
    return fetch(request).then((response) => {
      if (response.ok && new URL(request.url).searchParams.get("v") === "@BUILD@") {
        cache.put(request, response.clone());
      }
      return response;
    });
  })));
});
