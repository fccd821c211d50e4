// The page on paper, as a teacher prints it for the class: one page, the two
// texts and the picture in its screen shape as wide as the paper lets it be,
// black on white whatever the screen's colours, rasterised afresh at a
// printer's resolution, and no buttons; the screen as it was afterwards.
// Read back from the PDF with poppler's tools.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { canvasHash, greyLevels } from './picture.js';
import { engine, openPage, startSession, Unsupported, where } from './session.js';

const session = startSession();

const run = (command, ...args) => {
  const result = spawnSync(command, args, { encoding: 'utf8' });
  assert.equal(result.status, 0, `${command}: ${result.stderr}`);
  return result.stdout;
};

const papers = [
  { name: 'A4 portrait', format: 'A4', landscape: false },
  { name: 'Letter landscape', format: 'Letter', landscape: true },
];

describe('printing', () => {
  for (const paper of papers) {
    test(
      `on ${paper.name}: one page, the texts and the picture, black on white, no buttons`,
      where(async () => {
        if (engine === 'webkit') throw new Unsupported('WebKitWebDriver cannot print a page');
        const page = await openPage(session, { width: 1024, height: 768, deviceScaleFactor: 1 });
        if (engine === 'chromium')
          await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
        await page.click('#Command1');
        const screen = () =>
          page.evaluate(() => {
            const c = document.getElementById('canvas');
            return { width: c.width, height: c.height };
          });
        const before = { ...(await screen()), hash: await canvasHash(page) };

        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'normgraph-print-'));
        const pdf = path.join(folder, 'page.pdf');
        await page.pdf({
          path: pdf,
          format: paper.format,
          landscape: paper.landscape,
          printBackground: true,
        });

        assert.match(run('pdfinfo', pdf), /^Pages:\s+1$/m);
        const text = run('pdftotext', pdf, '-');
        for (const shown of ['標準偏差値＝', '平均値＝']) assert.ok(text.includes(shown), `${shown} printed`);
        for (const button of ['ＧＲＡＦ', 'ＣＬＳ', 'ＥＮＤ'])
          assert.ok(!text.includes(button), `${button} printed`);

        // The picture: the largest image, in the canvas's shape on the
        // screen, at 250 pixels an inch or more.
        const images = run('pdfimages', '-list', pdf)
          .split('\n')
          .slice(2)
          .filter(Boolean)
          .map((line) => line.trim().split(/\s+/))
          .map((f) => ({ width: Number(f[3]), height: Number(f[4]), ppi: Number(f[12]) }))
          .sort((a, b) => b.width * b.height - a.width * a.height);
        assert.ok(images.length > 0, 'no picture printed');
        const [picture] = images;
        const aspect = picture.width / picture.height / (before.width / before.height);
        assert.ok(Math.abs(aspect - 1) < 0.01, `the picture's shape: ${JSON.stringify(picture)}`);
        assert.ok(picture.ppi >= 250, `the picture at ${picture.ppi} pixels an inch`);

        // Black ink on white paper: the picture's commonest grey, and its
        // darkest.
        run('pdfimages', '-png', '-f', '1', '-l', '1', pdf, path.join(folder, 'image'));
        const file = fs
          .readdirSync(folder)
          .filter((f) => f.startsWith('image'))
          .map((f) => path.join(folder, f))
          .sort((a, b) => fs.statSync(b).size - fs.statSync(a).size)[0];
        const { levels: greys } = greyLevels(file);
        const counts = new Array(256).fill(0);
        for (const v of greys) ++counts[v];
        assert.equal(counts.indexOf(Math.max(...counts)), 255, 'white paper');
        assert.ok(counts[0] > 0, `black ink: ${counts.findIndex((n) => n > 0)} the darkest`);
        fs.rmSync(folder, { recursive: true });

        // The screen as it was.
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
        assert.deepEqual({ ...(await screen()), hash: await canvasHash(page) }, before);
        await page.close();
      }),
    );
  }
});
