// The canvas's picture as the native build's tests see a raster: hashed
// pixel by pixel with FNV-1a over its ink and its colours, and compared with
// the hashes of tests/core/raster-hashes.json, which the native build, the
// Windows build and the core under node all draw.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

// The table of cases, one a ratio: name, GRAFs drawn over each other after a
// CLS, device pixel ratio, and the hash as 16 hex digits.
export function rasterHashCases() {
  const table = JSON.parse(fs.readFileSync(new URL('../core/raster-hashes.json', import.meta.url), 'utf8'));
  return table.cases.flatMap(({ name, grafs, hashes }) =>
    Object.entries(hashes).map(([ratio, hash]) => ({ name, grafs, ratio: Number(ratio), hash })),
  );
}

// The canvas's pixels hashed as tst_rasterhashes hashes a raster: each row's
// ink, then its colours as R, G, B. Drawn black on white, a pixel's ink is
// 255 less its grey; a pixel that is not grey cannot be told apart that way,
// and is reported instead.
export async function canvasHash(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    // FNV-1a, 64 bits, in two 32-bit halves: the prime is 2^40 + 0x1b3.
    let lo = 0x84222325;
    let hi = 0xcbf29ce4;
    const add = (byte) => {
      lo ^= byte;
      const low = (lo >>> 0) * 0x1b3;
      const carry = Math.floor(low / 0x100000000);
      hi = ((hi >>> 0) * 0x1b3 + carry + (((lo >>> 0) << 8) >>> 0)) % 0x100000000;
      lo = low % 0x100000000;
    };
    for (let y = 0; y < height; ++y) {
      const row = y * width * 4;
      for (let x = 0; x < width; ++x) {
        const at = row + 4 * x;
        if (pixels[at] !== pixels[at + 1] || pixels[at] !== pixels[at + 2] || pixels[at + 3] !== 255)
          return { notGrey: [x, y, ...pixels.subarray(at, at + 4)] };
        add(255 - pixels[at]);
      }
      for (let x = 0; x < width; ++x) for (let c = 0; c < 3; ++c) add(pixels[row + 4 * x + c]);
    }
    const hex = (n) => (n >>> 0).toString(16).padStart(8, '0');
    return { hash: hex(hi) + hex(lo), width, height };
  });
}

// Whether the canvas holds nothing but paper.
export async function canvasBlank(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return pixels.every((value) => value === 255);
  });
}

// An image file's pixels, or those of a crop of it ("WxH+X+Y"), as
// ImageMagick reads them: 8-bit grey levels row by row, and the width.
export function greyLevels(file, crop) {
  const read = [file, ...(crop ? ['-crop', crop, '+repage'] : []), '-colorspace', 'Gray', '-depth', '8'];
  const width = Number(
    spawnSync('convert', [...read, '-format', '%w', 'info:'], { encoding: 'utf8' }).stdout,
  );
  // Room for a printer's picture: the default buffer cuts at a megabyte.
  const levels = spawnSync('convert', [...read, 'gray:-'], { maxBuffer: 1 << 28 }).stdout;
  return { width, levels };
}
