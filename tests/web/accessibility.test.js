// The page as assistive technology finds it: axe-core's rules, and
// Chromium's own accessibility tree, which screen readers read.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import { beforeEach, describe, test } from 'node:test';
import { openPage, startSession } from './session.js';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const session = startSession();
let page;
beforeEach(async () => {
  await page?.close();
  page = await openPage(session.browser, session.site.url);
});

async function axeViolations() {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

// The tree's nodes that are not ignored, as role and name.
async function accessibleNodes() {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((n) => !n.ignored)
    .map((n) => ({ role: n.role?.value, name: n.name?.value ?? '', description: n.description?.value }));
}

const has = (nodes, role, name) => nodes.some((n) => n.role === role && n.name === name);

describe('accessibility', () => {
  for (const [when, act] of [
    ['as it opens', async () => {}],
    ['with a picture', () => page.click('#Command1')],
    ['with a message open', () => page.$eval('#Text1', (b) => (b.value = '')).then(() => page.click('#Command1'))],
    ['once ended', () => page.click('#Command3')],
  ]) {
    test(`axe-core finds no violation ${when}`, async () => {
      await act();
      assert.deepEqual(await axeViolations(), []);
    });
  }

  test('the boxes are named by their labels, the buttons by their captions', async () => {
    const nodes = await accessibleNodes();
    for (const [role, name] of [
      ['textbox', '標準偏差値＝'],
      ['textbox', '平均値＝'],
      ['button', 'ＧＲＡＦ'],
      ['button', 'ＣＬＳ'],
      ['button', 'ＥＮＤ'],
    ]) {
      assert.ok(has(nodes, role, name), `no ${role} named ${name} in ${JSON.stringify(nodes)}`);
    }
  });

  test('the mean box is described by its range', async () => {
    const mean = (await accessibleNodes()).find((n) => n.role === 'textbox' && n.name === '平均値＝');
    assert.equal(mean?.description, '１～９');
  });

  test('the picture is an image named by its description, before and after ＧＲＡＦ and ＣＬＳ', async () => {
    assert.ok(has(await accessibleNodes(), 'image', 'グラフ なし'));
    await page.click('#Command1');
    assert.ok(has(await accessibleNodes(), 'image', 'グラフ 標準偏差値 0.6、平均値 5、頂点の高さ 0.6649。'));
    await page.$eval('#Text1', (b) => (b.value = '2'));
    await page.click('#Command1');
    assert.ok(
      has(
        await accessibleNodes(),
        'image',
        'グラフ 標準偏差値 0.6、平均値 5、頂点の高さ 0.6649。標準偏差値 2、平均値 5、頂点の高さ 0.1995。',
      ),
    );
    await page.click('#Command2');
    assert.ok(has(await accessibleNodes(), 'image', 'グラフ なし'));
  });

  test('a new description is announced: it is a polite live region', async () => {
    const region = await page.$eval('#description', (o) => ({
      tag: o.localName,
      live: o.getAttribute('aria-live') ?? 'polite (implicit)',
    }));
    assert.deepEqual(region, { tag: 'output', live: 'polite (implicit)' });
    const nodes = await accessibleNodes();
    assert.ok(nodes.some((n) => n.role === 'status'), 'the output is no status region');
  });

  test('the message is a modal dialog named by its title, its text its description', async () => {
    await page.$eval('#Text1', (b) => (b.value = ''));
    await page.click('#Command1');
    const nodes = await accessibleNodes();
    assert.ok(has(nodes, 'dialog', '正規分布グラフ'), JSON.stringify(nodes));
    assert.ok(has(nodes, 'button', 'OK'));
    // Behind a modal dialog the form is out of reach.
    assert.equal(has(nodes, 'button', 'ＧＲＡＦ'), false);
  });
});
