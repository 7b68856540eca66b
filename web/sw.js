// The service worker: keeps the page and the game's files, so the game starts without the
// network after the first visit. The build stamps the version (a hash of the kept files) and the
// list; a new build gets a new version, which fetches the new files and drops the old ones.
const version = 'RL_BUILD_VERSION';
const kept = RL_KEPT_FILES;
const cacheName = `rescue-line-${version}`;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so the kept copy is this build's, not an older one.
  const requests = kept.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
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
