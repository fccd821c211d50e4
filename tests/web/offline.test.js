// Once loaded, the page opens and draws with no network, hosted as a school
// hosts it: under a sub-path of a server that has other apps beside it, with
// caches of their own, which the page's worker never touches nor answers
// from, through its install and an update. The server is stopped for the
// reload: a worker that only passed requests on would otherwise still reach
// it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { canvasHash, rasterHashCases } from './picture.js';
import { engine, openPage, ready, serveSite, siteDir, startSession } from './session.js';

const defaultPicture = rasterHashCases().find((c) => c.name === 'default' && c.ratio === 1).hash;
const designed = { width: 507, height: 329, deviceScaleFactor: 1 };

// Another app on the same server, which keeps caches of its own: one that
// even holds a page at our address (a proxy's or an older app's copy), and
// one of another copy of this page, at another sub-path.
const otherApp = `<!doctype html>
<html lang="ja"><head><meta charset="utf-8"><title>other</title><link rel="icon" href="data:,"></head><body><script type="module">
  const own = await caches.open('other-app');
  await own.put('/apps/other/', new Response('the other app'));
  await own.put('/apps/normgraph/', new Response('the other app, not ours', { headers: { 'Content-Type': 'text/html' } }));
  const beta = await caches.open(\`normgraph \${location.origin}/apps/normgraph-beta/ 0123456789abcdef\`);
  await beta.put('/apps/normgraph-beta/', new Response('the beta'));
  document.title = 'kept';
</script></body></html>
`;

const session = startSession();
let root;
before(() => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-school-'));
  fs.cpSync(siteDir, path.join(root, 'apps', 'normgraph'), { recursive: true });
  fs.mkdirSync(path.join(root, 'apps', 'other'));
  fs.writeFileSync(path.join(root, 'apps', 'other', 'index.html'), otherApp);
  fs.writeFileSync(
    path.join(root, 'index.html'),
    '<!doctype html><title>school</title><link rel="icon" href="data:,">\n',
  );
});
after(() => fs.rmSync(root, { recursive: true, force: true }));

const cacheNames = (page) => page.evaluate(() => caches.keys());

describe('offline, under a sub-path beside another app', () => {
  test('the worker keeps to its own caches through an install and an update, and the page works with no server', async () => {
    const server = await serveSite(0, root);
    const origin = server.url.replace(/\/$/, '');
    const ours = `normgraph ${origin}/apps/normgraph/ `;
    let stopped = false;
    try {
      const page = await openPage(session, designed, { url: `${origin}/apps/other/`, program: false });
      await page.waitForFunction(() => document.title === 'kept');
      const theirs = (await cacheNames(page)).sort();

      await page.goto(`${origin}/apps/normgraph/`, { waitUntil: 'load' });
      await ready(page);
      // The worker has kept the files and controls the page.
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const first = (await cacheNames(page)).filter((name) => name.startsWith(ours));
      assert.equal(first.length, 1, JSON.stringify(await cacheNames(page)));

      // A new version on the server: the worker takes it when it next looks.
      const worker = path.join(root, 'apps', 'normgraph', 'sw.js');
      const version = first[0].slice(ours.length);
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(version, 'fedcba9876543210'));
      await page.evaluate(() =>
        navigator.serviceWorker
          .getRegistration()
          .then((r) => r.update())
          .then(() => null),
      );
      await page.waitForFunction(
        (ours) =>
          caches
            .keys()
            .then((names) => names.filter((n) => n.startsWith(ours)).join() === `${ours}fedcba9876543210`),
        {},
        ours,
      );
      assert.deepEqual(
        (await cacheNames(page)).sort(),
        [...theirs, `${ours}fedcba9876543210`].sort(),
        "the other app's caches are as they were",
      );

      await server.stop();
      stopped = true;
      let cdp;
      if (engine === 'chromium') {
        // The network cut too, and every request watched: none may fail.
        cdp = await page.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
          offline: true,
          latency: 0,
          downloadThroughput: -1,
          uploadThroughput: -1,
        });
      }
      const failed = [];
      page.on?.('requestfailed', (request) => failed.push(request.url()));
      await page.reload({ waitUntil: 'load' });
      await ready(page);
      assert.equal(await page.title(), 'Form1');
      assert.equal(await page.$eval('#Text1', (box) => box.value), '0.6');
      await page.click('#Command1');
      assert.equal((await canvasHash(page)).hash, defaultPicture);
      assert.deepEqual(failed, []);
      await cdp?.detach();
    } finally {
      if (!stopped) await server.stop();
    }
  });
});

// A school's server that lets browsers keep its files for an hour: an
// updated worker still stores the files as they are now, not the copies the
// browser kept.
test('an updated worker stores fresh copies where the server lets files be kept', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-kept-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  const server = await serveSite(0, dir, { maxAge: 3600 });
  try {
    const page = await openPage(session, designed, { url: server.url });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { polling: 50 });
    // Kept by the browser too: fetched through its own cache.
    await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.text()));

    const manifest = path.join(dir, 'manifest.webmanifest');
    fs.writeFileSync(
      manifest,
      fs.readFileSync(manifest, 'utf8').replace('"lang"', '"id": "./?fresh", "lang"'),
    );
    const worker = path.join(dir, 'sw.js');
    const old = fs.readFileSync(worker, 'utf8');
    const version = old.match(/^const CACHE = `\$\{PREFIX\}([0-9a-f]+)`;$/m)[1];
    fs.writeFileSync(worker, old.replace(version, 'fedcba9876543210'));
    await page.evaluate(() =>
      navigator.serviceWorker
        .getRegistration()
        .then((r) => r.update())
        .then(() => null),
    );
    const stored = () =>
      caches.keys().then(async (names) => {
        const name = names.find((n) => n.endsWith(' fedcba9876543210'));
        const kept = name && (await (await caches.open(name)).match('manifest.webmanifest'));
        return kept ? kept.text() : '';
      });
    await page.waitForFunction(stored, { polling: 100 });
    assert.ok(
      (await page.evaluate(stored)).includes('"id": "./?fresh"'),
      'the worker stored the copy the browser kept',
    );
  } finally {
    await server.stop();
    fs.rmSync(dir, { recursive: true });
  }
});

test('the page asks nothing of any other host', async () => {
  const page = await openPage(session, designed);
  await page.click('#Command1');
  const elsewhere = await page.evaluate((origin) => {
    const asked = performance.getEntriesByType('resource').map((entry) => entry.name);
    return asked.filter((url) => !url.startsWith(origin));
  }, new URL(session.site.url).origin);
  assert.deepEqual(elsewhere, []);
});
