// The page draws the same pixels as the native build: the canvas's picture
// for each case of the core's table, at the window's designed size and at
// device pixel ratios 1, 1.5 and 2, has the hash the native raster has; in
// every engine, at every ratio it can be given.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { canvasHash, rasterHashCases } from './picture.js';
import { openPage, startSession, where } from './session.js';

// One page per ratio, opened as its cases come.
const cases = rasterHashCases().sort((a, b) => a.ratio - b.ratio);

const session = startSession();

describe('the picture, pixel for pixel', () => {
  let page;

  for (const c of cases) {
    test(
      `${c.name} at ratio ${c.ratio}`,
      where(async () => {
        if (page?.ratio !== c.ratio) {
          await page?.close();
          page = null;
          // The window's picture area at its designed size: 507 x 329.
          page = await openPage(session, { width: 507, height: 329, deviceScaleFactor: c.ratio });
          page.ratio = c.ratio;
        }
        await page.click('#Command2');
        for (const [deviation, mean] of c.grafs) {
          await page.$eval('#Text1', (box, text) => (box.value = text), deviation);
          await page.$eval('#Text2', (box, text) => (box.value = text), mean);
          await page.click('#Command1');
          assert.equal(await page.$eval('#message', (dialog) => dialog.open), false, 'a GRAF was refused');
        }
        const got = await canvasHash(page);
        assert.equal(got.width, Math.round(507 * c.ratio));
        assert.equal(got.height, Math.round(329 * c.ratio));
        assert.equal(got.hash, c.hash, JSON.stringify(got));
      }),
    );
  }
});
