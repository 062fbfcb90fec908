// The game's service worker: keeps this build's whole site in a cache named after the build, so the
// game starts and plays without a network, and answers nothing else. A new build waits (installed
// beside the old one) until the page says to take over: at the next start, or when the player asks
// outside a match; the old build's cache goes once the new one is active, so a page is always one
// build, never half of each.
"use strict";

const BUILD = "@TOLVANE_BUILD@";
const CACHE = "tolvane-" + BUILD;
const FILES = ["@TOLVANE_FILES@"];

const scope = new URL(self.registration.scope);
// Paths (not addresses): the site's own files only. The time service (/time.php), any other path
// of this origin and any other origin are never answered from here.
const kept = new Set(FILES.map(file => new URL(file, scope).pathname));
const page = new URL("index.html", scope).pathname;

self.addEventListener("install", event => {
  // Straight from the server: an older copy in the browser's HTTP cache would mix two builds. A
  // name with its content's hash in it holds that content only, so the page's own download of it
  // serves.
  const hashed = /\.[0-9a-f]{16}\.[a-z]+$/;
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(file => new Request(file, { cache: hashed.test(file) ? "default" : "reload" })))));
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("tolvane-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("message", event => {
  if (event.data && event.data.type === "apply") self.skipWaiting();
  if (event.data && event.data.type === "build" && event.ports[0]) event.ports[0].postMessage(BUILD);
});

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  let path = url.pathname;
  if (request.mode === "navigate") {
    // The page with any query (?scene=...) is the one page.
    if (path !== scope.pathname && path !== page) return;
    path = page;
  } else if (url.search || !kept.has(path)) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(path);
    return hit || fetch(request);
  })());
});
