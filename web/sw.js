// Keeps each build of the site in a cache of its own, for visits without the
// network: filled whole from the server (each file checked against what the
// build wrote) before this worker takes over, and the caches of other builds
// removed once it has. The page's address is asked of the server every time,
// so a new build is what the next visit with the network gets; a build's own
// files, named by their content, come from its cache.
'use strict';
// Written by the build (web/stamp_site.py): its id and its files.
const kBuild = { id: 'unstamped', files: [] };
const kPrefix = 'zqgraph-site';
const kCache = `${kPrefix}-${kBuild.id}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const kept = await caches.open(kCache);
    try {
      await kept.addAll(kBuild.files.map((file) => new Request(file.url, { cache: 'no-cache', integrity: file.integrity })));
    } catch (error) {
      // The server holds another build's files: this one is not kept.
      await caches.delete(kCache);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== kCache && name.startsWith(kPrefix)) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(kCache);
    if (request.mode === 'navigate') {
      try {
        // Asked of the server, never taken from the browser's copy.
        return await fetch(request, { cache: 'no-cache' });
      } catch (offline) {
        // The page's address carries settings (?clock=) the kept copy has not.
        const copy = await kept.match(request, { ignoreSearch: true, ignoreVary: true });
        if (copy) return copy;
        throw offline;
      }
    }
    return (await kept.match(request, { ignoreVary: true })) || fetch(request);
  })());
});
