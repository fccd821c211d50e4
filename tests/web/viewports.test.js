// The form at the sizes pupils' devices give it, and at a larger font: every
// control inside the page and apart from the others, every text whole,
// nothing to scroll, and the picture filling the page. A screenshot of each
// goes to build/web/screenshots.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { canvasBlank } from './picture.js';
import { openPage, sourceDir, startSession } from './session.js';

const screenshots = process.env.NORMGRAPH_SCREENSHOTS ?? path.join(sourceDir, 'build', 'web', 'screenshots');

const viewports = [
  { name: 'chromebook', width: 1366, height: 768, deviceScaleFactor: 1, row: true },
  { name: 'ipad-landscape', width: 1024, height: 768, deviceScaleFactor: 2, row: true, hasTouch: true },
  { name: 'ipad-portrait', width: 768, height: 1024, deviceScaleFactor: 2, row: true, hasTouch: true },
  { name: 'phone', width: 360, height: 640, deviceScaleFactor: 3, row: false, hasTouch: true, isMobile: true },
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
      return {
        id: c.id,
        left: box.left,
        top: box.top,
        right: box.right,
        bottom: box.bottom,
        whole: c.scrollWidth <= c.clientWidth && c.scrollHeight <= c.clientHeight,
      };
    }),
  );
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

describe('viewports', () => {
  for (const viewport of viewports) {
    test(`${viewport.name}: ${viewport.width} x ${viewport.height} at ratio ${viewport.deviceScaleFactor}`, async () => {
      const p = await openPage(session.browser, session.site.url, viewport, { fontSize: viewport.fontSize });
      if (viewport.fontSize) {
        assert.equal(await p.evaluate(() => getComputedStyle(document.body).fontSize), `${viewport.fontSize}px`);
      }

      const boxes = await controlBoxes(p);
      for (const b of boxes) {
        assert.ok(b.whole, `${b.id}'s text is cut: ${JSON.stringify(b)}`);
        assert.ok(
          b.left >= 0 && b.top >= 0 && b.right <= viewport.width && b.bottom <= viewport.height,
          `${b.id} is outside the page: ${JSON.stringify(b)}`,
        );
      }
      for (let i = 0; i < boxes.length; ++i)
        for (let j = i + 1; j < boxes.length; ++j)
          assert.ok(!overlap(boxes[i], boxes[j]), `${boxes[i].id} and ${boxes[j].id} overlap`);

      const shown = await p.evaluate(() => ({
        scrolls:
          document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
        row: getComputedStyle(document.querySelector('.controls')).display === 'block',
        canvas: [document.getElementById('canvas').clientWidth, document.getElementById('canvas').clientHeight],
      }));
      assert.deepEqual(shown, { scrolls: false, row: viewport.row, canvas: [viewport.width, viewport.height] });

      // In a row, the controls stand at their designed places, all scaled
      // as one: Label1 at 120 twips across, ＥＮＤ's right edge at 6375.
      if (viewport.row) {
        const byId = Object.fromEntries(boxes.map((b) => [b.id, b]));
        const scale = byId.Label1.left / 120;
        assert.ok(Math.abs(byId.Command3.right / 6375 - scale) < 1 / 6375 + 0.01, JSON.stringify(byId));
        assert.ok(Math.abs(byId.Text2.left / 3000 - scale) < 0.01, JSON.stringify(byId));
      }

      // A tap or a click on ＧＲＡＦ, where the layout put it, draws.
      if (viewport.hasTouch) await p.tap('#Command1');
      else await p.click('#Command1');
      assert.equal(await canvasBlank(p), false);
      await p.screenshot({ path: path.join(screenshots, `${viewport.name}.png`) });
      assert.deepEqual(p.errors, []);
      await p.close();
    });
  }
});
