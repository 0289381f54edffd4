// The game's offline copy. Installing copies every file of this build into a cache named
// after their contents, checking each against the digest the build wrote here (a server
// midway through an update could hand out a newer file); a copy that does not match leaves
// this version uninstalled, to be tried again at the next start. The page is then served
// from that cache, network or not. A new build is a new worker (its list below differs): it
// waits until no page of the old one is open, so a running or reloaded page keeps the files
// it started with, and the game's next start takes the new version and drops the old cache.
/* global FILES, VERSION */
const CACHE = 'tidepath-' + VERSION;
const base = new URL('./', self.location).pathname;

async function digest(buffer) {
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(d, b => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const [name, sha] of Object.entries(FILES)) {
      // Revalidated, not fetched again: what the page just downloaded costs a 304.
      const response = await fetch(new Request(name, {cache: 'no-cache', credentials: 'same-origin'}));
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      const body = await response.clone().arrayBuffer();
      if (await digest(body) !== sha) throw new Error(`${name} is not the file of this build`);
      await cache.put(name, response);
    }
  })().catch(async e => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(keys =>
    Promise.all(keys.filter(k => k.startsWith('tidepath-') && k !== CACHE).map(k => caches.delete(k)))));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !url.pathname.startsWith(base)) return;
  let name = url.pathname.slice(base.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;  // not the game's: as usual
  event.respondWith(caches.open(CACHE).then(c => c.match(name)).then(hit => hit || fetch(request)));
});
