// Keeps this build of the game so that it starts offline (added to a phone's home screen).
// The build id changes with any of its files: a new build is fetched whole, the old one
// dropped once the new one is in place.
const CACHE = 'archer-duel-@BUILD_ID@';
const FILES = ['./', 'index.html', 'game.js', 'game.wasm', 'game.data', 'manifest.webmanifest',
               'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('archer-duel-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else (a test's script) from the
// network. The address's query (the game's flags) does not pick another file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
