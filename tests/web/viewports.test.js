// The form at the sizes pupils' devices give it, and at a larger font: every
// control inside the page and apart from the others, every text whole,
// nothing to scroll, the picture filling the page and no control over its
// ink. A screenshot of each goes to build/web/screenshots/<engine>.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { canvasBlank, greyLevels } from './picture.js';
import {
  browserWith,
  engine,
  newPage,
  openPage,
  ready,
  sourceDir,
  startSession,
  Unsupported,
  where,
} from './session.js';

const screenshots = path.join(
  process.env.NORMGRAPH_SCREENSHOTS ?? path.join(sourceDir, 'build', 'web', 'screenshots'),
  engine,
);

// `row`: whether the controls stand in their designed row, or flow;
// `fingerRow`, where it differs, the same where the pointer is coarse (a
// finger's larger targets make the row wider).
const viewports = [
  { name: 'designed', width: 507, height: 329, deviceScaleFactor: 1, row: true },
  { name: 'chromebook', width: 1366, height: 768, deviceScaleFactor: 1, row: true },
  {
    name: 'ipad-landscape',
    width: 1024,
    height: 768,
    deviceScaleFactor: 2,
    row: true,
    fingerRow: false,
    hasTouch: true,
  },
  {
    name: 'ipad-portrait',
    width: 768,
    height: 1024,
    deviceScaleFactor: 2,
    row: true,
    fingerRow: false,
    hasTouch: true,
  },
  {
    name: 'phone',
    width: 360,
    height: 640,
    deviceScaleFactor: 3,
    row: false,
    hasTouch: true,
    isMobile: true,
  },
  {
    name: 'phone-landscape',
    width: 640,
    height: 360,
    deviceScaleFactor: 3,
    row: true,
    fingerRow: false,
    hasTouch: true,
    isMobile: true,
  },
  {
    name: 'small-phone',
    width: 320,
    height: 480,
    deviceScaleFactor: 2,
    row: false,
    hasTouch: true,
    isMobile: true,
  },
  {
    name: 'small-phone-landscape',
    width: 480,
    height: 320,
    deviceScaleFactor: 2,
    row: true,
    fingerRow: false,
    hasTouch: true,
    isMobile: true,
  },
  // A 4K monitor at twice the pixels.
  { name: '4k', width: 1920, height: 1080, deviceScaleFactor: 2, row: true },
  // A pupil who set the browser's text larger.
  { name: 'chromebook-large-text', width: 1366, height: 768, deviceScaleFactor: 1, row: true, fontSize: 28 },
];

const session = startSession();
fs.mkdirSync(screenshots, { recursive: true });

// Every control's box, and whether its text fits inside it. A label's box is
// that of its text's ink, at most the font's em box high: by design Label3
// starts a pixel above Label2's bottom, and a font's line is taller than
// its glyphs.
function controlBoxes(page) {
  return page.$$eval('.controls > *', (controls) =>
    controls.map((c) => {
      let box = c.getBoundingClientRect();
      if (c.localName === 'label' || c.localName === 'span') {
        const text = document.createRange();
        text.selectNodeContents(c);
        const line = text.getBoundingClientRect();
        const em = parseFloat(getComputedStyle(c).fontSize);
        const middle = (line.top + line.bottom) / 2;
        box = { left: line.left, right: line.right, top: middle - em / 2, bottom: middle + em / 2 };
      }
      // A label's text lies inside its own box; a box's or a button's
      // inside its frame.
      let whole = c.scrollWidth <= c.clientWidth && c.scrollHeight <= c.clientHeight;
      if (c.localName === 'label' || c.localName === 'span') {
        const text = document.createRange();
        text.selectNodeContents(c);
        const line = text.getBoundingClientRect();
        const own = c.getBoundingClientRect();
        whole = line.left >= own.left - 0.5 && line.right <= own.right + 0.5;
      }
      return { id: c.id, left: box.left, top: box.top, right: box.right, bottom: box.bottom, whole };
    }),
  );
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The picture's ink pixels under each box, in the canvas's device pixels.
function inkUnder(page, boxes) {
  return page.evaluate((boxes) => {
    const canvas = document.getElementById('canvas');
    const at = canvas.getBoundingClientRect();
    const scaleX = canvas.width / at.width;
    const scaleY = canvas.height / at.height;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const ink = {};
    for (const b of boxes) {
      const left = Math.max(0, Math.floor((b.left - at.left) * scaleX));
      const right = Math.min(canvas.width, Math.ceil((b.right - at.left) * scaleX));
      const top = Math.max(0, Math.floor((b.top - at.top) * scaleY));
      const bottom = Math.min(canvas.height, Math.ceil((b.bottom - at.top) * scaleY));
      let count = 0;
      for (let y = top; y < bottom; ++y)
        for (let x = left; x < right; ++x) if (pixels[4 * (y * canvas.width + x)] !== 255) ++count;
      if (count) ink[b.id] = count;
    }
    return ink;
  }, boxes);
}

describe('viewports', () => {
  for (const viewport of viewports) {
    const { name, width, height, deviceScaleFactor, fontSize } = viewport;
    test(
      `${name}: ${width} x ${height} at ratio ${deviceScaleFactor}${fontSize ? `, text ${fontSize} px` : ''}`,
      where(async () => {
        const p = await openPage(session, viewport, { fontSize });
        if (fontSize) {
          assert.equal(await p.evaluate(() => getComputedStyle(document.body).fontSize), `${fontSize}px`);
        }

        const boxes = await controlBoxes(p);
        for (const b of boxes) {
          assert.ok(b.whole, `${b.id}'s text is cut: ${JSON.stringify(b)}`);
          assert.ok(
            b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height,
            `${b.id} is outside the page: ${JSON.stringify(b)}`,
          );
        }
        for (let i = 0; i < boxes.length; ++i)
          for (let j = i + 1; j < boxes.length; ++j)
            assert.ok(!overlap(boxes[i], boxes[j]), `${boxes[i].id} and ${boxes[j].id} overlap`);

        const shown = await p.evaluate(() => {
          const canvas = document.getElementById('canvas').getBoundingClientRect();
          const controls = document.querySelector('.controls').getBoundingClientRect();
          return {
            scrolls:
              document.documentElement.scrollWidth > innerWidth ||
              document.documentElement.scrollHeight > innerHeight,
            row: getComputedStyle(document.querySelector('.controls')).display === 'block',
            canvas: [canvas.left, canvas.right, canvas.bottom],
            // Where the controls flow, the picture starts below them.
            below: Math.round(canvas.top) >= Math.round(controls.bottom),
          };
        });
        const finger = await p.evaluate(() => matchMedia('(pointer: coarse)').matches);
        const row = finger ? (viewport.fingerRow ?? viewport.row) : viewport.row;
        assert.deepEqual(shown, {
          scrolls: false,
          row,
          canvas: [0, width, height],
          below: !row,
        });

        // In a row, the controls stand at their designed places, all scaled
        // as one: Label1 at 120 twips across, ＥＮＤ's right edge at 6375.
        if (row) {
          const byId = Object.fromEntries(boxes.map((b) => [b.id, b]));
          const scale = byId.Label1.left / 120;
          assert.ok(Math.abs(byId.Command3.right / 6375 - scale) < 1 / 6375 + 0.01, JSON.stringify(byId));
          assert.ok(Math.abs(byId.Text2.left / 3000 - scale) < 0.01, JSON.stringify(byId));
        }

        // A tap or a click on ＧＲＡＦ, where the layout put it, draws; and
        // no control stands over the picture's ink.
        if (viewport.hasTouch) await p.tap('#Command1');
        else await p.click('#Command1');
        assert.equal(await canvasBlank(p), false);
        assert.deepEqual(await inkUnder(p, boxes), {}, 'ink pixels under each control');
        await p.screenshot({ path: path.join(screenshots, `${name}.png`) });
        await p.close();
      }),
    );
  }

  // Every control a user points at is a target a finger, where the pointer
  // is coarse, or a mouse hits: for a finger at least 44 by 44 CSS px
  // (Apple's and Google's guidance for touch); for a mouse as WCAG 2.5.8 has
  // it, 24 by 24, or else a circle of 24 px across on its centre touches no
  // other target and no other's circle. Chromium's touch emulation makes
  // its pointer coarse; Firefox is told so by a preference.
  const pointers = [
    { pointer: 'fine', least: 24 },
    { pointer: 'coarse', least: 44 },
  ];
  const distanceToBox = ([x, y], b) =>
    Math.hypot(Math.max(b.left - x, 0, x - b.right), Math.max(b.top - y, 0, y - b.bottom));
  const targets = (p) =>
    p.$$eval('.controls > input, .controls > button', (all) =>
      all.map((e) => {
        const { left, top, right, bottom, width, height } = e.getBoundingClientRect();
        return { id: e.id, left, top, right, bottom, width, height };
      }),
    );
  for (const viewport of viewports.filter((v) => !v.fontSize)) {
    for (const { pointer, least } of pointers) {
      test(
        `${viewport.name} with a ${pointer} pointer: targets of ${least} px or more, 24 px apart`,
        where(async () => {
          const coarse = pointer === 'coarse';
          let browser = session.browser;
          if (coarse && engine === 'webkit')
            throw new Unsupported('WebKitGTK cannot be given a coarse pointer');
          // One Firefox told so serves every case: each start costs seconds.
          if (coarse && engine === 'firefox')
            browser = await browserWith(session, {
              prefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
            });
          const p = await newPage(browser, { ...viewport, hasTouch: coarse });
          session.pages.add(p);
          await p.goto(session.site.url, { waitUntil: 'load' });
          await ready(p);
          assert.equal(
            await p.evaluate(() => matchMedia('(pointer: coarse)').matches),
            coarse,
            'the pointer',
          );
          const all = await targets(p);
          const centre = (t) => [(t.left + t.right) / 2, (t.top + t.bottom) / 2];
          for (const t of all) {
            if (t.width >= least && t.height >= least) continue;
            assert.ok(!coarse, `${t.id}: ${t.width} x ${t.height}`);
            for (const u of all.filter((u) => u !== t)) {
              const apart = Math.min(
                distanceToBox(centre(t), u) / 12,
                Math.hypot(...centre(t).map((v, i) => v - centre(u)[i])) / 24,
              );
              assert.ok(apart >= 1, `${t.id}, ${t.width} x ${t.height}, too near ${u.id}`);
            }
          }
          await p.close();
        }),
      );
    }
  }

  // The layout depends on the page's size and font alone: with long texts
  // typed and after any resizes, every control stands where a fresh load
  // at the last size puts it.
  const ipad = { width: 1024, height: 768, deviceScaleFactor: 2 };
  const ipadPortrait = { width: 768, height: 1024, deviceScaleFactor: 2 };
  const pc = { width: 1366, height: 768, deviceScaleFactor: 1 };
  const layouts = [
    { name: 'an iPad turned and back', texts: ['0.333333', ''], sizes: [ipad, ipadPortrait, ipad] },
    { name: 'a PC window resized', texts: ['1.41421356', ''], sizes: [pc, { ...pc, width: 1000 }, pc] },
    {
      name: 'through the flowing layout and back',
      texts: ['123456789.123456789', '-98765.4321098765'],
      sizes: [pc, { width: 360, height: 640, deviceScaleFactor: 1 }, { ...pc, width: 1100 }],
    },
  ];
  const placed = (p) =>
    p.$$eval('.controls > *, #canvas', (elements) =>
      elements.map((e) => {
        const { left, top, width, height } = e.getBoundingClientRect();
        return [e.id, left, top, width, height].join(' ');
      }),
    );
  for (const { name, texts, sizes } of layouts) {
    test(
      `the layout after ${name}, with long texts typed, is a fresh load's`,
      where(async () => {
        const last = sizes.at(-1);
        const fresh = await openPage(session, last);
        const expected = await placed(fresh);
        await fresh.close();
        const p = await openPage(session, sizes[0]);
        for (const [i, text] of texts.entries()) {
          if (!text) continue;
          await p.click(`#Text${i + 1}`);
          await p.$eval(`#Text${i + 1}`, (box) => box.setSelectionRange(box.value.length, box.value.length));
          await p.keyboard.type(text);
        }
        for (const size of sizes.slice(1)) {
          await p.setViewport(size);
          await p.evaluate(
            () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))),
          );
        }
        assert.notEqual(await p.$eval('#Text1', (box) => box.value), '0.6', 'nothing was typed');
        assert.deepEqual(await placed(p), expected);
        await p.close();
      }),
    );
  }

  // As on the desktop, a label's ink fits its own designed width: the row is
  // scaled until it does, however much room there is before the next
  // control. Here Label3 is designed far narrower than "１～９" and read back
  // from what the screen shows, in grey levels (ImageMagick).
  test(
    'a label narrower than its ink scales the row until the ink fits',
    where(async () => {
      const p = await openPage(session, { width: 1366, height: 768, deviceScaleFactor: 1 });
      const designed = await p.evaluate(() => {
        const label = document.getElementById('Label3');
        label.style.setProperty('--width', '400');
        window.dispatchEvent(new Event('resize'));
        const row = label.parentElement;
        const scale = Number(getComputedStyle(row).getPropertyValue('--scale'));
        const twip = (parseFloat(getComputedStyle(label).fontSize) / 180) * scale;
        const own = label.getBoundingClientRect();
        const next = document.getElementById('Text2').getBoundingClientRect();
        return {
          scale,
          flowing: getComputedStyle(row).display !== 'block',
          left: own.left,
          right: own.left + 400 * twip,
          top: own.top,
          bottom: own.bottom,
          next: next.left,
        };
      });
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-label-'));
      const shot = path.join(folder, 'shot.png');
      await p.screenshot({ path: shot });
      await p.close();
      assert.ok(designed.scale > 1 && !designed.flowing, JSON.stringify(designed));
      const { width, levels: grey } = greyLevels(shot);
      fs.rmSync(folder, { recursive: true });
      const inked = (x) => {
        for (let y = Math.floor(designed.top); y < Math.ceil(designed.bottom); ++y) {
          if (grey[y * width + x] < 160) return true;
        }
        return false;
      };
      const columns = (from, to) => Array.from({ length: to - from }, (_, i) => from + i).filter(inked);
      assert.notDeepEqual(columns(Math.floor(designed.left), Math.ceil(designed.right)), [], 'no ink at all');
      assert.deepEqual(
        columns(Math.ceil(designed.right) + 1, Math.floor(designed.next)),
        [],
        `ink past the designed right edge at ${designed.right.toFixed(1)}`,
      );
    }),
  );
});
