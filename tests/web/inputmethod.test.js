// Numbers typed through an input method, as Chromium's DevTools protocol
// drives one: a composition in progress is left as it is, and what it
// commits is shown in plain characters, with the cursor where it was. These
// run in Chromium alone: only its protocol composes text as an input method
// does (Input.imeSetComposition) and grants a page the clipboard.
import assert from 'node:assert/strict';
import { beforeEach, describe, test } from 'node:test';
import { told } from './expected.js';
import { engine, openPage, startSession } from './session.js';

const session = startSession();
let page;
let cdp;
beforeEach(async () => {
  if (engine !== 'chromium') return;
  await page?.close();
  page = await openPage(session, { width: 1024, height: 768, deviceScaleFactor: 1 });
  cdp = await page.createCDPSession();
});

const state = (id) =>
  page.$eval(`#${id}`, (box) => ({ value: box.value, cursor: [box.selectionStart, box.selectionEnd] }));

// Empties the box and leaves the focus in it.
async function empty(id) {
  await page.click(`#${id}`);
  await page.$eval(`#${id}`, (box) => box.select());
  await page.keyboard.press('Backspace');
}

// Composes the text one character at a time, as a kana-kanji input method
// shows it, then commits it.
async function compose(text, { commit = true } = {}) {
  for (let i = 1; i <= text.length; ++i) {
    const shown = text.slice(0, i);
    await cdp.send('Input.imeSetComposition', { text: shown, selectionStart: i, selectionEnd: i });
  }
  if (commit) await cdp.send('Input.insertText', { text });
}

describe(
  'an input method',
  { skip: engine !== 'chromium' && `${engine}: only Chromium's protocol composes text` },
  () => {
    for (const [composed, shown, id] of [
      ['０．２５', '0.25', 'Text1'],
      ['。５', '.5', 'Text1'],
      ['ー１', '-1', 'Text2'],
      ['１２．５', '12.5', 'Text2'],
    ]) {
      test(`composing ${composed} in ${id} shows ${shown} once committed`, async () => {
        await empty(id);
        await compose(composed, { commit: false });
        // Mid-composition the box holds what the input method shows.
        assert.deepEqual(await state(id), { value: composed, cursor: [composed.length, composed.length] });
        await cdp.send('Input.insertText', { text: composed });
        assert.deepEqual(await state(id), { value: shown, cursor: [shown.length, shown.length] });
      });
    }

    test('a commit in the middle of the text keeps the cursor after it', async () => {
      await page.click('#Text1');
      await page.$eval('#Text1', (box) => box.setSelectionRange(1, 1)); // 0|.6
      await compose('５');
      assert.deepEqual(await state('Text1'), { value: '05.6', cursor: [2, 2] });
    });

    test('what it commits draws as plain digits do', async () => {
      await empty('Text1');
      await compose('０．６');
      await empty('Text2');
      await compose('５');
      await page.click('#Command1');
      assert.equal(await page.$eval('#announcement', (o) => o.textContent), told('0.6', '5', '0.6649'));
    });

    test('a paste of １２．５ shows 12.5', async () => {
      const context = session.browser.defaultBrowserContext();
      await context.overridePermissions(session.site.url, [
        'clipboard-read',
        'clipboard-write',
        'clipboard-sanitized-write',
      ]);
      await page.evaluate(() => navigator.clipboard.writeText('１２．５'));
      await empty('Text2');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyV');
      await page.keyboard.up('Control');
      assert.deepEqual(await state('Text2'), { value: '12.5', cursor: [4, 4] });
    });
  },
);
