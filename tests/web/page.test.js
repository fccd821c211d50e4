// The page end to end, as a pupil uses it: with the keyboard and the mouse,
// through real input events, in every engine.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { beforeEach, describe, test } from 'node:test';
import { refusals, texts, told } from './expected.js';
import { canvasBlank, canvasHash, rasterHashCases } from './picture.js';
import {
  engine,
  newPage,
  openPage,
  ready,
  serveSite,
  siteDir,
  startSession,
  Unsupported,
  watched,
  where,
} from './session.js';

const defaultPicture = rasterHashCases().find((c) => c.name === 'default' && c.ratio === 1).hash;
// The window's picture area at its designed size, where the native build's
// hashes hold.
const designed = { width: 507, height: 329, deviceScaleFactor: 1 };

const session = startSession();
let page;
beforeEach(async () => {
  await page?.close();
  page = await openPage(session, designed);
});

// Long enough for anything a key or a click set going to have shown.
const settle = (tab = page) => tab.evaluate(() => new Promise((resolve) => setTimeout(resolve, 250)));

const value = (id) => page.$eval(`#${id}`, (box) => box.value);
const focused = () => page.evaluate(() => document.activeElement?.id ?? null);

// Types into a box as a user does: click it, select all, type.
async function retype(id, text) {
  await page.click(`#${id}`, { count: 3 });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  if (text === '') await page.keyboard.press('Backspace');
  else await page.keyboard.type(text);
}

describe('the form', () => {
  test('opens with the starting texts, the title Form1 and nothing drawn', async () => {
    assert.equal(await page.title(), 'Form1');
    assert.equal(await value('Text1'), '0.6');
    assert.equal(await value('Text2'), '5');
    assert.deepEqual(
      await page.$$eval('.controls > *', (controls) => controls.map((c) => c.textContent || c.value)),
      ['標準偏差値＝', '0.6', '平均値＝', '１～９', '5', 'ＧＲＡＦ', 'ＣＬＳ', 'ＥＮＤ'],
    );
    assert.ok(await canvasBlank(page));
  });

  test("ＧＲＡＦ draws the default picture, the native build's pixel for pixel", async () => {
    await page.click('#Command1');
    assert.equal((await canvasHash(page)).hash, defaultPicture);
  });

  test('Tab moves through Text1, Text2, ＧＲＡＦ, ＣＬＳ, ＥＮＤ', async () => {
    await page.focus('#Text1');
    const order = [await focused()];
    for (let i = 0; i < 4; ++i) {
      await page.keyboard.press('Tab');
      order.push(await focused());
    }
    assert.deepEqual(order, ['Text1', 'Text2', 'Command1', 'Command2', 'Command3']);
  });

  for (const [name, key] of [
    ['Enter', 'Enter'],
    ['Space', ' '],
  ]) {
    test(`${name} on the focused ＧＲＡＦ draws`, async () => {
      await page.focus('#Command1');
      await page.keyboard.press(key);
      assert.equal((await canvasHash(page)).hash, defaultPicture);
    });
  }

  // Typed digits, plain and full-width, read as the same numbers: the box
  // shows them plain, and the picture is the one the plain texts draw.
  for (const [typed, shown] of [
    [
      ['0.6', '5'],
      ['0.6', '5'],
    ],
    [
      ['０．６', '５'],
      ['0.6', '5'],
    ],
    [
      ['０.６', '＋５'],
      ['0.6', '+5'],
    ],
    [
      ['６e－１', '５．０'],
      ['6e-1', '5.0'],
    ],
  ]) {
    test(`typing ${typed.join(' and ')} shows ${shown.join(' and ')} and draws the default picture`, async () => {
      await retype('Text1', typed[0]);
      await retype('Text2', typed[1]);
      assert.deepEqual([await value('Text1'), await value('Text2')], shown);
      // Typing alone draws nothing.
      assert.ok(await canvasBlank(page));
      await page.click('#Command1');
      assert.equal((await canvasHash(page)).hash, defaultPicture);
    });
  }

  // Each message, in a modal dialog with the program's title; OK takes the
  // focus back to the box to put right, its text selected, and nothing is
  // drawn.
  for (const { name, deviation, mean, message: key, putRight: box } of refusals) {
    const message = texts.messages[key];
    test(`${name} ("${deviation}" and "${mean}"): ${message}, then back to ${box}`, async () => {
      await retype('Text1', deviation);
      await retype('Text2', mean);
      await page.click('#Command1');
      const dialog = await page.$eval('#message', (d) => ({
        open: d.open,
        modal: d.matches(':modal'),
        title: document.getElementById('message-title').textContent,
        text: document.getElementById('message-text').textContent,
      }));
      assert.deepEqual(dialog, { open: true, modal: true, title: texts.programTitle, text: message });
      assert.equal(await focused(), 'message-ok');
      assert.ok(await canvasBlank(page));
      await page.keyboard.press('Enter');
      assert.equal(await page.$eval('#message', (d) => d.open), false);
      assert.equal(await focused(), box);
      const selection = await page.$eval(`#${box}`, (b) => [
        b.selectionStart,
        b.selectionEnd,
        b.value.length,
      ]);
      assert.deepEqual(selection, [0, selection[2], selection[2]]);
      // One message, not two: none comes back once the key is released and
      // the page has had time to answer it.
      await settle();
      assert.equal(await page.$eval('#message', (d) => d.open), false);
      assert.equal(await focused(), box);
    });
  }

  for (const [how, close] of [
    ['a click on OK', () => page.click('#message-ok')],
    ['Escape', () => page.keyboard.press('Escape')],
  ]) {
    test(`the message closes with ${how} too, and focus goes back the same`, async () => {
      await retype('Text2', '');
      await page.click('#Command1');
      await close();
      assert.equal(await page.$eval('#message', (d) => d.open), false);
      assert.equal(await focused(), 'Text2');
    });
  }

  test('ＣＬＳ clears the picture, and the next ＧＲＡＦ draws it alone', async () => {
    await retype('Text1', '2');
    await page.click('#Command1');
    assert.equal(await canvasBlank(page), false);
    await page.click('#Command2');
    assert.ok(await canvasBlank(page));
    await retype('Text1', '0.6');
    await page.click('#Command1');
    assert.equal((await canvasHash(page)).hash, defaultPicture);
  });

  test('ＧＲＡＦ draws over the picture: three curves as the native build draws them', async () => {
    const three = rasterHashCases().find((c) => c.name === 'three curves' && c.ratio === 1);
    for (const [deviation, mean] of three.grafs) {
      await retype('Text1', deviation);
      await retype('Text2', mean);
      await page.click('#Command1');
    }
    assert.equal((await canvasHash(page)).hash, three.hash);
  });

  test('a new size draws the picture afresh from its record, as crisp as ever', async () => {
    await page.click('#Command1');
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 800);
    assert.equal(await canvasBlank(page), false);
    await page.setViewport(designed);
    await page.waitForFunction(() => document.getElementById('canvas').width === 507);
    assert.equal((await canvasHash(page)).hash, defaultPicture);
  });

  // WebKitGTK's ratio is its process's, fixed as the window opens.
  test(
    'a new zoom draws the picture afresh from its record, as crisp as ever',
    where(async () => {
      await page.click('#Command1');
      for (const ratio of [2, 1.5, 1]) {
        // Headless Chromium's emulated ratio alone tells the page nothing; a
        // new size with it does, as a zoom does in a browser's window.
        await page.setViewport({ width: 600, height: 400, deviceScaleFactor: ratio });
        await page.waitForFunction(
          (w) => document.getElementById('canvas').width === w,
          {},
          Math.round(600 * ratio),
        );
        await page.setViewport({ ...designed, deviceScaleFactor: ratio });
        const width = Math.round(designed.width * ratio);
        await page.waitForFunction((w) => document.getElementById('canvas').width === w, {}, width);
        const expected = rasterHashCases().find((c) => c.name === 'default' && c.ratio === ratio).hash;
        assert.equal((await canvasHash(page)).hash, expected, `at ratio ${ratio}`);
      }
    }),
  );

  test('ＧＲＡＦ puts only the tiles it changed into the canvas', async () => {
    await page.setViewport({ width: 1366, height: 768, deviceScaleFactor: 1 });
    await page.waitForFunction(() => document.getElementById('canvas').width === 1366);
    await page.evaluate(() => {
      window.areaPut = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (data, ...at) {
        window.areaPut += at.length === 6 ? at[4] * at[5] : data.width * data.height;
        return put.call(this, data, ...at);
      };
    });
    await page.click('#Command1');
    const put = await page.evaluate(() => window.areaPut);
    assert.ok(put > 0 && put < 0.25 * 1366 * 768, `${put} pixels put`);
  });

  // The notice, with the form gone and the focus on the link to start again.
  const endedShown = (tab) =>
    tab.evaluate(() => ({
      form: document.getElementById('Form1') !== null,
      notice: !document.getElementById('ended').hidden,
      text: document.getElementById('ended').innerText,
      focus: document.activeElement?.textContent,
    }));
  const ended = {
    form: false,
    notice: true,
    text: `${texts.programTitle}\n\n${texts.ended}\n\n${texts.startAgain}`,
    focus: texts.startAgain,
  };

  test('ＥＮＤ in a tab leaves the tab open: the form gives way to a notice', async () => {
    await page.click('#Command1');
    await page.click('#Command3');
    await settle();
    assert.equal(page.isClosed(), false, 'the tab closed');
    assert.deepEqual(await endedShown(page), ended);
    // Nothing of the form runs on: a new size finds nothing to fit.
    await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
    await settle();
    // And it starts again.
    await page.waitForNewDocument(() => page.keyboard.press('Enter'));
    await page.waitForFunction(() => document.getElementById('Text1')?.value === '0.6');
  });

  // A tab whose only page is this one is a tab the page may close: as when
  // a pupil opens the program from a link on the school's page.
  test(
    'ＥＮＤ in a tab opened from a link leaves that tab open',
    where(async () => {
      if (engine === 'webkit') throw new Unsupported('the WebDriver adapter follows no new tab');
      const school = await newPage(session.browser, designed);
      session.pages.add(school);
      await school.setContent(`<a href="${session.site.url}" target="_blank">正規分布グラフ</a>`);
      const known = new Set(session.browser.targets());
      const opened = session.browser.waitForTarget((t) => !known.has(t) && t.url() === session.site.url);
      await school.click('a');
      const tab = watched(await (await opened).page());
      session.pages.add(tab);
      await tab.bringToFront();
      await ready(tab);
      await tab.click('#Command3');
      await settle(tab);
      assert.equal(tab.isClosed(), false, 'the tab closed');
      assert.deepEqual(await endedShown(tab), ended);
      await tab.close();
      await school.close();
    }),
  );

  // An installed app's own window is the program's: ＥＮＤ closes it. No
  // engine here can be driven in an app's window nor emulate its display
  // mode, so the page is told it is in one, before it loads, in a window
  // whose only page it is, as an app's window is.
  test(
    "ＥＮＤ in an installed app's window closes it",
    where(async () => {
      if (engine === 'webkit') throw new Unsupported('the WebDriver adapter runs no script before a page');
      const app = await newPage(session.browser, designed);
      session.pages.add(app);
      await app.evaluateOnNewDocument(() => {
        const query = window.matchMedia;
        window.matchMedia = (text) =>
          text.includes('display-mode: standalone')
            ? { ...query.call(window, 'all'), matches: true }
            : query.call(window, text);
      });
      await app.waitForNewDocument(() => app.evaluate((url) => location.replace(url), session.site.url));
      await ready(app);
      assert.equal(await app.evaluate(() => history.length), 1);
      const closed = new Promise((resolve) => app.once('close', resolve));
      // A closing window may not answer the click's last steps: whether it
      // closed is what tells.
      await app.click('#Command3').catch(() => {});
      const open = new Promise((resolve) => setTimeout(() => resolve('open'), 5000));
      assert.notEqual(await Promise.race([closed, open]), 'open', 'the window stayed open');
    }),
  );
});

describe('added to a home screen', () => {
  test("it is named as the program, with an opaque touch icon of an iPad's size", async () => {
    const home = await page.evaluate(async () => {
      const icon = document.querySelector('link[rel="apple-touch-icon"]');
      const bytes = new Uint8Array(await (await fetch(icon.href)).arrayBuffer());
      const view = new DataView(bytes.buffer);
      const chunks = [];
      for (let at = 8; at + 8 <= bytes.length; at += 12 + view.getUint32(at)) {
        chunks.push(String.fromCharCode(...bytes.subarray(at + 4, at + 8)));
      }
      return {
        title: document.querySelector('meta[name="apple-mobile-web-app-title"]')?.content,
        size: [view.getUint32(16), view.getUint32(20)],
        // Truecolour without alpha (2), and no chunk giving a colour transparency.
        colourType: bytes[25],
        transparent: chunks.includes('tRNS'),
      };
    });
    assert.deepEqual(home, {
      title: texts.programTitle,
      size: [180, 180],
      colourType: 2,
      transparent: false,
    });
  });
});

describe('a program still loading', () => {
  // As on a slow school network: ＧＲＡＦ pressed before the program has
  // come runs once it has, and once only.
  test(
    'a ＧＲＡＦ pressed before the program has loaded draws once it has',
    where(async () => {
      if (engine === 'webkit') throw new Unsupported("WebKitGTK's WebDriver cannot hold back a download");
      // An origin of its own: no service worker there has the program yet.
      const site = await serveSite(0, siteDir);
      const slow = await newPage(session.browser, designed);
      session.pages.add(slow);
      try {
        let release;
        const held = new Promise((resolve) => (release = resolve));
        await slow.setRequestInterception(true);
        slow.on('request', async (request) => {
          if (request.url().endsWith('.wasm')) await held;
          await request.continue();
        });
        await slow.goto(site.url, { waitUntil: 'domcontentloaded' });
        await slow.click('#Command1');
        assert.equal(
          await slow.$eval('#canvas', (c) => c.getAttribute('aria-busy')),
          'true',
          'loaded already',
        );
        release();
        await ready(slow);
        await slow.waitForFunction(() => document.getElementById('announcement').textContent !== '', {
          polling: 50,
        });
        assert.equal(await slow.$eval('#announcement', (o) => o.textContent), told('0.6', '5', '0.6649'));
        assert.equal((await canvasHash(slow)).hash, defaultPicture);
      } finally {
        await slow.close();
        await site.stop();
      }
    }),
  );
});

describe('a program that cannot load', () => {
  test('says so in the message box, and again at every press', async () => {
    // The site without its program, on a server of its own: an origin where
    // no service worker has kept it.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-broken-'));
    fs.cpSync(siteDir, dir, { recursive: true });
    fs.rmSync(path.join(dir, 'normgraph.wasm'));
    const site = await serveSite(0, dir);
    const broken = await newPage(session.browser, designed);
    try {
      await broken.goto(site.url, { waitUntil: 'load' });
      await broken.waitForFunction(() => document.getElementById('message').open);
      const message = () =>
        broken.evaluate(() => ({
          open: document.getElementById('message').open,
          text: document.getElementById('message-text').textContent,
          focus: document.activeElement?.id,
        }));
      assert.deepEqual(await message(), { open: true, text: texts.notLoaded, focus: 'message-ok' });
      await broken.keyboard.press('Enter');
      // Each press that cannot run says so again, and closing the message
      // goes back to the first box, as after a refusal.
      for (const button of ['#Command1', '#Command2', '#Command1']) {
        assert.deepEqual(await message(), { open: false, text: texts.notLoaded, focus: 'Text1' });
        await broken.click(button);
        await broken.waitForFunction(() => document.getElementById('message').open);
        assert.deepEqual(await message(), { open: true, text: texts.notLoaded, focus: 'message-ok' });
        await broken.keyboard.press('Enter');
      }
      // The missing file is all that went wrong: the browser's own note of
      // the failed download, and nothing else.
      const errors = (await broken.pageErrors()).filter((e) => !e.startsWith('Failed to load resource:'));
      assert.deepEqual(errors, []);
    } finally {
      await broken.close();
      await site.stop();
      fs.rmSync(dir, { recursive: true });
    }
  });

  test(
    'without WebAssembly, says that the browser lacks it',
    where(async () => {
      if (engine === 'webkit')
        throw new Unsupported("WebKitGTK's WebDriver runs no script before a page's own");
      const bare = await newPage(session.browser, designed);
      try {
        await bare.evaluateOnNewDocument(() => delete window.WebAssembly);
        await bare.goto(session.site.url, { waitUntil: 'load' });
        await bare.waitForFunction(() => document.getElementById('message').open);
        assert.equal(await bare.$eval('#message-text', (p) => p.textContent), texts.noWebAssembly);
        assert.deepEqual(await bare.pageErrors(), []);
      } finally {
        await bare.close();
      }
    }),
  );
});
