// Serves the built page on 127.0.0.1: each file with its type, the pre-compressed copy where
// the browser takes it (brotli, else gzip), nothing outside the folder.
// usage: node tools/web/serve.js SITE [PORT]   (PORT 0: any free port; the address is printed)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const site = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

function serve(request, response) {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  const accepts = String(request.headers['accept-encoding'] || '');
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  let body = file;
  if (/\bbr\b/.test(accepts) && fs.existsSync(file + '.br')) {
    body = file + '.br';
    headers['Content-Encoding'] = 'br';
  } else if (/\bgzip\b/.test(accepts) && fs.existsSync(file + '.gz')) {
    body = file + '.gz';
    headers['Content-Encoding'] = 'gzip';
  }
  // Revalidation answers 304 when the file is the same: the service worker's copy of a
  // version the page has just loaded costs no second download.
  const stat = fs.statSync(body);
  headers.ETag = `"${stat.size}-${Math.floor(stat.mtimeMs)}-${headers['Content-Encoding'] || 'id'}"`;
  if (request.headers['if-none-match'] === headers.ETag) {
    response.writeHead(304, { ETag: headers.ETag, Vary: 'Accept-Encoding' }).end();
    return;
  }
  headers['Content-Length'] = stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  fs.createReadStream(body).pipe(response);
}

const server = http.createServer(serve);
server.listen(port, '127.0.0.1', () => {
  const address = `http://127.0.0.1:${server.address().port}/`;
  console.log(`web: serving ${site} at ${address}`);
  if (process.send) process.send(address);
});
module.exports = server;
