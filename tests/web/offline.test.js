// Once loaded, the page opens and draws with no network: with its server
// stopped and the network cut, a reload still shows the form and ＧＲＡＦ
// still draws. Cutting the network alone is not enough to show it: a
// worker that only passed requests on would still reach a running server.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { canvasHash, rasterHashCases } from './picture.js';
import { ready, serveSite, startSession } from './session.js';

const defaultPicture = rasterHashCases().find((c) => c.name === 'default' && c.ratio === 1).hash;

const session = startSession();

test('after a first load, the page works with no server and no network', async () => {
  const page = await session.browser.newPage();
  await page.setViewport({ width: 507, height: 329, deviceScaleFactor: 1 });
  await page.goto(session.site.url, { waitUntil: 'load' });
  // The worker has kept the files and controls the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

  await session.site.stop();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: true,
    latency: 0,
    downloadThroughput: -1,
    uploadThroughput: -1,
  });
  const failed = [];
  page.on('requestfailed', (request) => failed.push(request.url()));

  await page.reload({ waitUntil: 'load' });
  await ready(page);
  assert.equal(await page.title(), 'Form1');
  assert.equal(await page.$eval('#Text1', (box) => box.value), '0.6');
  await page.click('#Command1');
  assert.equal((await canvasHash(page)).hash, defaultPicture);
  assert.deepEqual(failed, []);
});

test('the page asks nothing of any other host', async () => {
  // Started again: the first test stopped it.
  session.site = await serveSite();
  const page = await session.browser.newPage();
  const elsewhere = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(session.site.url)) elsewhere.push(request.url());
  });
  await page.goto(session.site.url, { waitUntil: 'networkidle0' });
  await page.click('#Command1');
  assert.deepEqual(elsewhere, []);
});
