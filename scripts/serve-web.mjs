#!/usr/bin/env node
// Serves the web page's folder on 127.0.0.1, to try it in a browser:
//   scripts/serve-web.mjs [folder] [port] [max-age]
// (build/web/site and 8080 by default; port 0 takes a free one). Prints the
// address once it listens. With max-age, browsers may keep what it serves
// for that many seconds, as many school servers let them; else they ask
// again each time. Files only: nothing outside the folder is served.
// A module by its name, whatever package.json lies above it.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] ?? path.join(here, '..', 'build', 'web', 'site'));
const port = Number(process.argv[3] ?? 8080);
const maxAge = process.argv[4];
const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

if (!fs.existsSync(path.join(root, 'index.html'))) {
  console.error(`serve-web: no site in ${root}: build it with cmake --preset web && cmake --build --preset web`);
  process.exit(2);
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    name = '';
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, name);
  const type = types[path.extname(file)];
  if (!name || !file.startsWith(root + path.sep) || !type || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  let body = fs.readFileSync(file);
  const headers = {
    'Content-Type': type,
    'Cache-Control': maxAge === undefined ? 'no-cache' : `max-age=${Number(maxAge)}`,
    'X-Content-Type-Options': 'nosniff',
    // The page loads nothing from elsewhere, so it can be isolated from
    // other origins; that also gives its clock the finer grain the
    // benchmark reads.
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
  };
  if (!type.startsWith('image/png') && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
    body = zlib.gzipSync(body, { level: 9 });
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers).end(request.method === 'HEAD' ? undefined : body);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
