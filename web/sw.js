// Keeps the site's files for a visit without the network. Each file comes
// from the network when it answers, and the copy kept is replaced by it, so
// a new build is what the next visit with the network gets; the kept copy
// answers only when the network does not.
'use strict';
const kKept = 'zqgraph-site';
const kSiteFiles = [
  './', 'index.html', 'page.css', 'keys.js', 'kept_folder.js', 'share_link.js', 'lasting_storage.js', 'page.js', 'zqgraph.js',
  'zqgraph.wasm', 'manifest.webmanifest', 'zqgraph.svg', 'copyright.txt',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kKept).then((kept) => kept.addAll(kSiteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(kKept);
    try {
      const answer = await fetch(request);
      if (answer.ok) await kept.put(request, answer.clone()).catch(() => {});
      return answer;
    } catch (offline) {
      // The page's address carries settings (?clock=) the kept copy has not.
      const copy = await kept.match(request, { ignoreSearch: true });
      if (copy) return copy;
      throw offline;
    }
  })());
});
