// The web page's figures, measured in Debian's headless Chromium against the
// built site (build/web/site): what a pupil downloads, how soon the form is
// painted against a bare page served the same way, how long a ＧＲＡＦ click
// takes to reach the screen, and Lighthouse's scores.
//   node bench/web/measure.js [runs]
// (after scripts/test-web, whose npm packages it uses, and
// npm ci --prefix bench/web, which brings Lighthouse)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, ready, serveSite, siteDir } from '../../tests/web/session.js';

const runs = Number(process.argv[2] ?? 20);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const best = (values) => Math.min(...values);
const ms = (value) => `${value.toFixed(2)} ms`;

// What the user downloads: every file the page loads, gzipped at level 9 as
// the server sends it.
function downloadSizes() {
  const files = [
    'index.html',
    'app.js',
    'design-layout.js',
    'picture-view.js',
    'program.js',
    'flow.css',
    'normgraph.js',
    'normgraph.wasm',
  ];
  const rows = files.map((file) => {
    const bytes = fs.readFileSync(path.join(siteDir, file));
    return { file, bytes: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  return { rows, total: rows.reduce((sum, row) => sum + row.gzipped, 0) };
}

// A page with one Japanese label and nothing else, beside the site, served
// by the same server: what a first paint costs at the least.
function bareSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-bare-'));
  fs.writeFileSync(
    path.join(dir, 'index.html'),
    '<!doctype html><html lang="ja"><head><meta charset="utf-8"><title>Form1</title></head>' +
      '<body><label>標準偏差値＝</label></body></html>\n',
  );
  return dir;
}

// A school's network as the bench plays it: 40 ms there and back, 10 Mbit/s
// down and 5 up.
const schoolNetwork = {
  offline: false,
  latency: 40,
  downloadThroughput: 10e6 / 8,
  uploadThroughput: 5e6 / 8,
};

// Navigation to first paint, in a fresh context each time (no cache, no
// service worker), alternating the pages so that all see the same machine;
// over loopback, or over the network given.
async function firstPaints(browser, urls, network) {
  const times = Object.fromEntries(Object.keys(urls).map((name) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    for (const [name, url] of Object.entries(urls)) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
      if (network) {
        const cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', network);
      }
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
      times[name].push(
        await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime),
      );
      await context.close();
    }
  }
  return times;
}

// A ＧＲＡＦ click, each after a ＣＬＳ, at the page's size and ratio:
// - its handler (the command, the rasterising, the canvas updated and the
//   description): the best and the mean of many clicks in a row, as
//   bench/click_phases gives the desktop's;
// - from the mouse's event to the frame that shows the picture: the start of
//   the first animation frame after the handler, which paints what the
//   handler drew.
async function clicks(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await ready(page);
  const handler = await page.evaluate((count) => {
    const graf = document.getElementById('Command1');
    const cls = document.getElementById('Command2');
    const click = () => {
      cls.click();
      const start = performance.now();
      graf.click();
      return performance.now() - start;
    };
    // First the just-in-time compilers have their say.
    for (let i = 0; i < count; ++i) click();
    const times = Array.from({ length: count }, click);
    return {
      mean: times.reduce((a, b) => a + b) / count,
      best: Math.min(...times),
      isolated: crossOriginIsolated,
    };
  }, runs * 100);
  await page.evaluate(() => {
    window.clicks = [];
    document.getElementById('Command1').addEventListener('click', (event) => {
      requestAnimationFrame((frame) => window.clicks.push(frame - event.timeStamp));
    });
  });
  for (let i = 0; i < runs * 5; ++i) {
    await page.click('#Command2');
    await page.click('#Command1');
    await page.waitForFunction((n) => window.clicks.length === n, {}, i + 1);
  }
  const toFrame = await page.evaluate(() => window.clicks);
  await context.close();
  return { handler, toFrame };
}

// Lighthouse's scores for the page, as its command line gives them with its
// own defaults (a phone on a throttled network), in Debian's Chromium.
function lighthouse(url) {
  const report = path.join(os.tmpdir(), `normgraph-lighthouse-${process.pid}.json`);
  const command = path.join(
    path.dirname(new URL(import.meta.url).pathname),
    'node_modules',
    '.bin',
    'lighthouse',
  );
  const run = spawnSync(
    command,
    [
      url,
      '--quiet',
      '--output=json',
      `--output-path=${report}`,
      '--only-categories=performance,accessibility,best-practices',
      '--chrome-flags=--headless=new --no-sandbox --disable-gpu',
    ],
    { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM ?? '/usr/bin/chromium' }, stdio: 'inherit' },
  );
  if (run.status !== 0) throw new Error(`lighthouse failed (${run.status})`);
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(report);
  return result;
}

const sizes = downloadSizes();
console.log('== what the user downloads (gzip -9)');
for (const row of sizes.rows)
  console.log(
    `${row.file.padEnd(18)} ${String(row.bytes).padStart(7)} B  ${String(row.gzipped).padStart(6)} B gzipped`,
  );
console.log(
  `${'total'.padEnd(18)} ${' '.repeat(9)}  ${String(sizes.total).padStart(6)} B gzipped (${(sizes.total / 1024).toFixed(1)} KiB)`,
);

const site = await serveSite();
const bareDir = bareSite();
const bare = await serveSite(0, bareDir);
const browser = await launchBrowser();
try {
  for (const [name, network] of [
    ['loopback', null],
    ['a school network (40 ms, 10 Mbit/s)', schoolNetwork],
  ]) {
    const paints = await firstPaints(browser, { page: site.url, bare: bare.url }, network);
    console.log(`== navigation to first contentful paint over ${name}, median of ${runs} fresh loads each`);
    console.log(`bare page  ${ms(median(paints.bare))}  (best ${ms(best(paints.bare))})`);
    console.log(`the form   ${ms(median(paints.page))}  (best ${ms(best(paints.page))})`);
    console.log(`ratio      ${(median(paints.page) / median(paints.bare)).toFixed(2)}x`);
  }

  for (const ratio of [1, 1.5, 2]) {
    const { handler, toFrame } = await clicks(browser, site.url, {
      width: 507,
      height: 329,
      deviceScaleFactor: ratio,
    });
    console.log(`== ＧＲＡＦ click at 507 x 329, ratio ${ratio}`);
    console.log(
      `handler: command, rasterise, canvas, description  best ${(handler.best * 1000).toFixed(0)} µs, ` +
        `mean ${(handler.mean * 1000).toFixed(0)} µs over ${runs * 100} clicks` +
        (handler.isolated ? '' : ' (clock not isolated: 100 µs steps)'),
    );
    console.log(
      `mouse event to the frame that shows the picture   median ${ms(median(toFrame))}  largest ${ms(Math.max(...toFrame))} over ${toFrame.length} clicks`,
    );
  }

  const report = lighthouse(site.url);
  console.log(`== Lighthouse ${report.lighthouseVersion}, its default phone and network`);
  for (const category of Object.values(report.categories)) {
    console.log(`${category.title.padEnd(16)} ${Math.round(category.score * 100)}`);
  }
  for (const audit of [
    'first-contentful-paint',
    'largest-contentful-paint',
    'total-blocking-time',
    'cumulative-layout-shift',
  ]) {
    console.log(`  ${report.audits[audit].title}: ${report.audits[audit].displayValue}`);
  }
} finally {
  await browser.close();
  await site.stop();
  await bare.stop();
  fs.rmSync(bareDir, { recursive: true });
}
