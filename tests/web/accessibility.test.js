// The page as assistive technology finds it: axe-core's rules, and the
// roles and names the engine gives screen readers. Only Chromium's DevTools
// protocol tells an element's accessible description: the test of the mean
// box's description runs there alone.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import { beforeEach, describe, test } from 'node:test';
import { texts, told } from './expected.js';
import { addScript, engine, findAccessible, openPage, startSession, Unsupported, where } from './session.js';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const session = startSession();
let page;
beforeEach(async () => {
  await page?.close();
  page = await openPage(session, { width: 1024, height: 768, deviceScaleFactor: 1 });
});

async function axeViolations() {
  if (!(await page.evaluate(() => 'axe' in window))) await addScript(page, axeSource);
  return page.evaluate(() =>
    window.axe
      .run(document)
      .then((results) =>
        results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`),
      ),
  );
}

const refuse = async () => {
  await page.$eval('#Text1', (b) => (b.value = ''));
  await page.click('#Command1');
};

describe('accessibility', () => {
  for (const [when, act] of [
    ['as it opens', async () => {}],
    ['with a picture', () => page.click('#Command1')],
    ['with a message open', refuse],
    ['once ended', () => page.click('#Command3')],
  ]) {
    test(`axe-core finds no violation ${when}`, async () => {
      await act();
      assert.deepEqual(await axeViolations(), []);
    });
  }

  test('the boxes are named by their labels, the buttons by their captions', async () => {
    for (const [role, name, id] of [
      ['textbox', '標準偏差値', 'Text1'],
      ['textbox', '平均値', 'Text2'],
      ['button', 'ＧＲＡＦ', 'Command1'],
      ['button', 'ＣＬＳ', 'Command2'],
      ['button', 'ＥＮＤ', 'Command3'],
    ]) {
      assert.equal(await findAccessible(page, role, name), id, `${role} named ${name}`);
    }
  });

  test(
    'the mean box is described by its range',
    where(async () => {
      if (engine !== 'chromium') throw new Unsupported('only Chromium tells an accessible description');
      const cdp = await page.createCDPSession();
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      await cdp.detach();
      const mean = nodes.find((n) => !n.ignored && n.role?.value === 'textbox' && n.name?.value === '平均値');
      assert.equal(mean?.description?.value, '１～９');
    }),
  );

  test('the picture is an image named by its description, before and after ＧＲＡＦ and ＣＬＳ', async () => {
    const image = (name) => findAccessible(page, 'image', name);
    assert.equal(await image(`${texts.pictureName} ${texts.nothingDrawn}`), 'canvas');
    await page.click('#Command1');
    assert.equal(await image(`${texts.pictureName} ${told('0.6', '5', '0.6649')}`), 'canvas');
    await page.$eval('#Text1', (b) => (b.value = '2'));
    await page.click('#Command1');
    assert.equal(
      await image(`${texts.pictureName} ${told('0.6', '5', '0.6649')}${told('2', '5', '0.1995')}`),
      'canvas',
    );
    await page.click('#Command2');
    assert.equal(await image(`${texts.pictureName} ${texts.nothingDrawn}`), 'canvas');
  });

  // A screen reader speaks a status region's text each time it changes: it
  // is told what each command changed, alone, and nothing of a refusal,
  // which the message tells.
  test('each ＧＲＡＦ and ＣＬＳ announces what it changed, alone', async () => {
    assert.equal(await findAccessible(page, 'status'), 'announcement');
    await page.evaluate(() => {
      window.announced = [];
      new MutationObserver(() =>
        window.announced.push(document.getElementById('announcement').textContent),
      ).observe(document.getElementById('announcement'), {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    const announced = async () => {
      // Mutation records are delivered after the task that made them.
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
      return page.evaluate(() => window.announced.splice(0));
    };
    const steps = [
      ['ＧＲＡＦ', () => page.click('#Command1'), [told('0.6', '5', '0.6649')]],
      ['the same ＧＲＡＦ', () => page.click('#Command1'), [texts.alreadyDrawn]],
      ['the same again', () => page.click('#Command1'), [texts.alreadyDrawn]],
      [
        'a second curve',
        async () => {
          await page.$eval('#Text1', (b) => (b.value = '2'));
          await page.click('#Command1');
        },
        [told('2', '5', '0.1995')],
      ],
      ['ＣＬＳ', () => page.click('#Command2'), [texts.cleared]],
      [
        'a refused ＧＲＡＦ',
        async () => {
          await refuse();
          await page.keyboard.press('Escape');
        },
        [],
      ],
    ];
    for (const [what, act, expected] of steps) {
      await act();
      assert.deepEqual(await announced(), expected, what);
    }
  });

  test('the message is a modal dialog named by its title, with its OK button', async () => {
    await refuse();
    assert.equal(await findAccessible(page, 'dialog', texts.programTitle), 'message');
    assert.equal(await findAccessible(page, 'button', 'OK'), 'message-ok');
  });

  test(
    'behind the message the form is out of reach',
    where(async () => {
      if (engine === 'webkit')
        throw new Unsupported("WebDriver's computed role takes no account of a modal dialog");
      assert.equal(await findAccessible(page, 'button', 'ＧＲＡＦ'), 'Command1');
      await refuse();
      assert.equal(await findAccessible(page, 'button', 'ＧＲＡＦ'), null);
    }),
  );
});
