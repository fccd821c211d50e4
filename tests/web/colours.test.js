// The page in the colours the user's system or browser chooses: a switch to
// dark mode or to forced colours repaints the picture at once in the new
// ones, curves kept, and the buttons stay legible when the user overrides
// the page's colours.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { greyLevels } from './picture.js';
import { browserWith, engine, newPage, ready, startSession, Unsupported, where } from './session.js';

const session = startSession();
const viewport = { width: 800, height: 520, deviceScaleFactor: 1 };

// The picture as the canvas holds it: its paper (the colour of its first
// pixel, a corner no curve reaches), its ink (the colour farthest from the
// paper) and where it differs from the paper; and the colours CSS gives it.
function picture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const colour = (at) => [pixels[at], pixels[at + 1], pixels[at + 2]];
    const paper = colour(0);
    const distance = (c) => c.reduce((sum, v, i) => sum + Math.abs(v - paper[i]), 0);
    let ink = paper;
    const inked = [];
    for (let at = 0; at < pixels.length; at += 4) {
      const c = colour(at);
      if (distance(c) === 0) continue;
      inked.push(at / 4);
      if (distance(c) > distance(ink)) ink = c;
    }
    const style = getComputedStyle(canvas);
    const rgb = (css) => css.match(/\d+/g).slice(0, 3).map(Number);
    return { paper, ink, inked, css: { paper: rgb(style.backgroundColor), ink: rgb(style.color) } };
  });
}

const grey = ([r, g, b]) => 0.299 * r + 0.587 * g + 0.114 * b;

describe('colours', () => {
  // Each switch as Chromium's DevTools protocol makes it, on the page as it
  // runs; the features of the last row stay in force for the next.
  const switches = [
    { name: 'dark mode', features: [{ name: 'prefers-color-scheme', value: 'dark' }], dark: true },
    { name: 'light mode', features: [{ name: 'prefers-color-scheme', value: 'light' }], dark: false },
    {
      name: 'forced colours, dark',
      features: [
        { name: 'forced-colors', value: 'active' },
        { name: 'prefers-color-scheme', value: 'dark' },
      ],
      dark: true,
    },
  ];
  test(
    'a switch of colours repaints the picture at once, curves kept',
    where(async () => {
      if (engine !== 'chromium')
        throw new Unsupported('only Chromium switches colour settings on a running page');
      const page = await newPage(session.browser, viewport);
      session.pages.add(page);
      await page.goto(session.site.url, { waitUntil: 'load' });
      await ready(page);
      await page.click('#Command1');
      const before = await picture(page);
      assert.deepEqual([before.paper, before.ink], [before.css.paper, before.css.ink]);
      assert.ok(before.inked.length > 0, 'nothing drawn');
      const canvasSize = () => page.$eval('#canvas', (c) => [c.width, c.height]);
      // puppeteer's own list of features lacks forced-colors.
      const devtools = await page.createCDPSession();
      const size = await canvasSize();
      for (const { name, features, dark } of switches) {
        await devtools.send('Emulation.setEmulatedMedia', { features });
        // The new colours reach the canvas in the change's own task.
        await page.evaluate(
          () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))),
        );
        const now = await picture(page);
        assert.deepEqual(now.paper, now.css.paper, `${name}: the paper is the page's`);
        assert.deepEqual(now.ink, now.css.ink, `${name}: the ink is the page's`);
        assert.equal(grey(now.paper) < 128, dark, `${name}: paper ${now.paper}`);
        assert.deepEqual(now.inked, before.inked, `${name}: the curves are where they were`);
        assert.deepEqual(await canvasSize(), size, `${name}: resized`);
      }
      await page.close();
    }),
  );

  // Firefox's own override of a page's colours, yellow text on black, as a
  // user with low vision sets it: each button's caption is read back from
  // the screen against its own face.
  test(
    'the buttons stay legible in colours the user chose for every page',
    where(async () => {
      if (engine !== 'firefox')
        throw new Unsupported("only Firefox overrides a page's colours with the user's");
      const browser = await browserWith(session, {
        prefs: {
          'browser.display.document_color_use': 2,
          'browser.display.use_system_colors': false,
          'browser.display.foreground_color': '#ffff00',
          'browser.display.background_color': '#000000',
        },
      });
      const page = await newPage(browser, viewport);
      session.pages.add(page);
      await page.goto(session.site.url, { waitUntil: 'load' });
      await ready(page);
      const buttons = await page.$$eval('.controls > button', (all) =>
        all.map((b) => {
          const r = b.getBoundingClientRect();
          return { id: b.id, left: r.left, top: r.top, width: r.width, height: r.height };
        }),
      );
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-colours-'));
      const shot = path.join(folder, 'shot.png');
      await page.screenshot({ path: shot });
      await page.close();
      for (const b of buttons) {
        // Inside the frame: the face, and the caption's darkest and
        // lightest greys there.
        const crop = `${Math.floor(b.width - 6)}x${Math.floor(b.height - 6)}+${Math.ceil(b.left + 3)}+${Math.ceil(b.top + 3)}`;
        const { levels: grey } = greyLevels(shot, crop);
        const counts = new Map();
        for (const v of grey) counts.set(v, (counts.get(v) ?? 0) + 1);
        const face = [...counts].sort((a, b) => b[1] - a[1])[0][0];
        const farthest = Math.max(...grey.map((v) => Math.abs(v - face)));
        assert.ok(
          farthest >= 100,
          `${b.id}: its caption differs from its face ${face} by ${farthest} grey levels at most`,
        );
      }
      fs.rmSync(folder, { recursive: true });
    }),
  );
});
