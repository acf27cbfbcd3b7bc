// Puts the page together in build-web/site: the built page, its script, code and data file,
// the icons (the game's own home screen, drawn by the native build's screenshot), the web app
// manifest and the service worker that keeps one version for offline play, and a
// pre-compressed copy (.br, .gz) of every file that shrinks.
// usage: node tools/web/site.js ROOT OUT
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { execFileSync } = require('child_process');

const [root, out] = process.argv.slice(2);
const built = path.join(out, 'cmake');
const site = path.join(out, 'site');
fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });

const copy = (from, to) => fs.copyFileSync(path.join(built, from), path.join(site, to));
copy('merivane-web.html', 'index.html');
for (const ext of ['js', 'wasm', 'data']) copy('merivane-web.' + ext, 'merivane-web.' + ext);

for (const size of [192, 512]) {
  execFileSync(path.join(root, 'build', 'merivane'),
               ['--screenshot', path.join(site, `icon-${size}.png`), '--size', `${size}x${size}`,
                '--frames', '90', '--resources', path.join(root, 'resources'), '--lang', 'en'],
               { stdio: ['ignore', 'ignore', 'inherit'] });
}

const files = fs.readdirSync(site).sort();
const hash = crypto.createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(site, f)));
const version = hash.digest('hex').slice(0, 16);

fs.writeFileSync(path.join(site, 'manifest.webmanifest'), JSON.stringify({
  name: 'Merivane',
  short_name: 'Merivane',
  start_url: './',
  scope: './',
  display: 'standalone',
  orientation: 'portrait',
  background_color: '#000000',
  theme_color: '#000000',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  ],
}, null, 2) + '\n');

// The service worker: one cache per version holding every file of that version; a new version
// fills its own cache and, once active, deletes the others whole.
const cached = ['./', ...files, 'manifest.webmanifest'];
fs.writeFileSync(path.join(site, 'sw.js'), `'use strict';
const VERSION = 'merivane-${version}';
const FILES = ${JSON.stringify(cached)};
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('merivane-') && n !== VERSION).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(VERSION).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
`);

for (const f of fs.readdirSync(site)) {
  if (/\.(png)$/.test(f)) continue;
  const data = fs.readFileSync(path.join(site, f));
  const br = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                       [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } });
  const gz = zlib.gzipSync(data, { level: 9 });
  if (br.length < data.length) fs.writeFileSync(path.join(site, f + '.br'), br);
  if (gz.length < data.length) fs.writeFileSync(path.join(site, f + '.gz'), gz);
}
let total = 0;
for (const f of fs.readdirSync(site)) {
  if (f.endsWith('.gz')) continue;
  if (!f.endsWith('.br') && fs.existsSync(path.join(site, f + '.br'))) continue;
  total += fs.statSync(path.join(site, f)).size;
}
console.log(`web: site ${version} in ${site}: ${(total / 1048576).toFixed(2)} MB as sent (brotli)`);
