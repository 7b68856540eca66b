// The service worker: keeps the page and the game's files, so the game starts without the
// network after the first visit. The build stamps the version (a hash of the kept files) and the
// list; a new build gets a new version, which keeps the new files and drops the old ones.
const version = 'RL_BUILD_VERSION';
const kept = RL_KEPT_FILES;
const hashes = RL_KEPT_HASHES;  // each kept file's hash, by its name in `kept`
const cacheName = `rescue-line-${version}`;
// Where a cache keeps the hashes of its files, for the next build's worker to compare.
const hashesKey = 'rescue-line-kept-hashes';

/// The copy an earlier build's worker kept, with its files' hashes, or null.
async function keptBefore() {
  for (const name of await caches.keys()) {
    if (!name.startsWith('rescue-line-') || name === cacheName) continue;
    const cache = await caches.open(name);
    const stored = await cache.match(hashesKey);
    if (stored) return { cache, hashes: await stored.json() };
  }
  return null;
}

self.addEventListener('install', (event) => {
  // A file this build shares with the copy kept before it is taken from that copy, so an update
  // moves only what changed. The others come through the browser's HTTP cache: the page
  // registers this worker once the game runs, so on a first visit each costs a revalidation (the
  // server answers an unchanged file with a 304), not a second download beside the page's.
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const before = await keptBefore();
    await Promise.all(kept.map(async (file) => {
      const same = before && before.hashes[file] === hashes[file] ? await before.cache.match(file) : undefined;
      await (same ? cache.put(file, same) : cache.add(file));
    }));
    await cache.put(hashesKey, new Response(JSON.stringify(hashes), { headers: { 'Content-Type': 'application/json' } }));
  })());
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
