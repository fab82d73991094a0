// Keeps the whole game in the browser's cache after the first visit: it then starts and plays
// with no network. site.mjs fills in the file list and a version made from their contents; a
// new version is fetched whole, then replaces the old one.
const VERSION = /*VERSION*/"";
const FILES = /*FILES*/{};
const CACHE = "quorvel-" + VERSION;

async function hex(buf) {
  return Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", buf)))
    .map((b) => b.toString(16).padStart(2, "0")).join("");
}

// The page has just downloaded these files: asking the server whether they changed takes them
// from the browser's own cache instead of downloading them twice. A file that is not what the
// list says fails the install (tried again at the next visit): nothing damaged is kept.
async function keep(cache, [file, digest]) {
  const response = await fetch(new Request(file, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if ((await hex(body)) !== digest) throw new Error(`${file}: damaged`);
  await cache.put(file, response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((c) => Promise.all(Object.entries(FILES).map((f) => keep(c, f))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("quorvel-") && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
