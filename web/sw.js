// The service worker: keeps the page and the game's files, so the game starts without the
// network after the first visit. The build stamps the version (a hash of the kept files) and the
// list; a new build gets a new version, which keeps the new files and drops the old ones.
const version = 'RL_BUILD_VERSION';
const kept = RL_KEPT_FILES;
const cacheName = `rescue-line-${version}`;

self.addEventListener('install', (event) => {
  // The page registers this worker once the game runs, so the files are in the browser's HTTP
  // cache: each costs a revalidation (the server answers an unchanged file with a 304), not a
  // second download. A file of a newer build fails the revalidation and comes whole.
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(kept)));
});

// A new version waits until the page is loaded again, which then lets it take over before the
// game starts: never in the middle of a level.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('rescue-line-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(cacheName)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((hit) => hit ?? fetch(event.request)),
  );
});
