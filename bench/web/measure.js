// The web page's figures, measured in Debian's headless Chromium against the
// built site (build/web/site): what a pupil downloads, how soon the form is
// painted against a bare page served the same way, how long a ＧＲＡＦ click
// takes to reach the screen, and Lighthouse's scores.
//   node bench/web/measure.js [runs]        (npm ci --prefix bench/web first)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, serveSite, siteDir } from '../../tests/web/session.js';

const runs = Number(process.argv[2] ?? 20);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const best = (values) => Math.min(...values);
const ms = (value) => `${value.toFixed(2)} ms`;

// What the user downloads: every file the page loads, gzipped at level 9 as
// the server sends it.
function downloadSizes() {
  const files = ['index.html', 'style.css', 'app.js', 'design-layout.js', 'picture-view.js', 'program.js', 'flow.css',
    'normgraph.js', 'normgraph.wasm'];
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

// Navigation to first paint, in a fresh context each time (no cache, no
// service worker), alternating the two pages so that both see the same
// machine.
async function firstPaints(browser, urls) {
  const times = Object.fromEntries(Object.keys(urls).map((name) => [name, []]));
  for (let i = 0; i < runs; ++i) {
    for (const [name, url] of Object.entries(urls)) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
      times[name].push(await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime));
      await context.close();
    }
  }
  return times;
}

// A ＧＲＡＦ click, from the mouse's event to the frame that shows the
// picture: the click's time stamp against the start of the frame after the
// one its handler ran before (when the new picture has been drawn), and the
// handler's own time. Each click after a ＣＬＳ, at the page's size and ratio.
async function clicks(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('canvas').width > 0);
  await page.evaluate(() => {
    const graf = document.getElementById('Command1');
    window.clicks = [];
    // On the button itself, a capturing listener runs before the page's
    // handler and one added now after it.
    graf.addEventListener(
      'click',
      (event) => {
        const click = { event: event.timeStamp, start: performance.now() };
        requestAnimationFrame(() =>
          requestAnimationFrame((frame) => window.clicks.push({ ...click, end: window.handled, frame })),
        );
      },
      { capture: true },
    );
    graf.addEventListener('click', () => (window.handled = performance.now()));
  });
  const handler = [];
  const toFrame = [];
  for (let i = 0; i < runs * 5; ++i) {
    await page.click('#Command2');
    await page.click('#Command1');
    await page.waitForFunction((n) => window.clicks.length === n, {}, i + 1);
    const { event, start, end, frame } = await page.evaluate(() => window.clicks.at(-1));
    handler.push(end - start);
    toFrame.push(frame - event);
  }
  await context.close();
  return { handler, toFrame };
}

const sizes = downloadSizes();
console.log('== what the user downloads (gzip -9)');
for (const row of sizes.rows) console.log(`${row.file.padEnd(18)} ${String(row.bytes).padStart(7)} B  ${String(row.gzipped).padStart(6)} B gzipped`);
console.log(`${'total'.padEnd(18)} ${' '.repeat(9)}  ${String(sizes.total).padStart(6)} B gzipped (${(sizes.total / 1024).toFixed(1)} KiB)`);

const site = await serveSite();
const bareDir = bareSite();
const bare = await serveSite(0, bareDir);
const browser = await launchBrowser();
try {
  const paints = await firstPaints(browser, { page: site.url, bare: bare.url });
  console.log(`== navigation to first contentful paint, median of ${runs} fresh loads each`);
  console.log(`bare page  ${ms(median(paints.bare))}  (best ${ms(best(paints.bare))})`);
  console.log(`the form   ${ms(median(paints.page))}  (best ${ms(best(paints.page))})`);
  console.log(`ratio      ${(median(paints.page) / median(paints.bare)).toFixed(2)}x`);

  for (const ratio of [1, 1.5, 2]) {
    const { handler, toFrame } = await clicks(browser, site.url, { width: 507, height: 329, deviceScaleFactor: ratio });
    console.log(`== ＧＲＡＦ click at 507 x 329, ratio ${ratio}, ${handler.length} clicks`);
    console.log(`handler (command, rasterise, put into the canvas)  median ${ms(median(handler))}  best ${ms(best(handler))}`);
    console.log(`mouse event to the frame after the picture         median ${ms(median(toFrame))}  best ${ms(best(toFrame))}`);
  }
} finally {
  await browser.close();
  await site.stop();
  await bare.stop();
  fs.rmSync(bareDir, { recursive: true });
}
