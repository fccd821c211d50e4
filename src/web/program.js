// The program's core, compiled to WebAssembly, behind plain JavaScript calls:
// one call into the core per user action, each answered with one record
// (exports.cpp). Texts cross as UTF-16 units, exactly as JavaScript holds
// them, so a cursor position means the same on both sides. The answer's
// fields, four bytes each, come in answer.json's order, which the build
// checks exports.cpp's against.
import { FIELDS } from './answer.js';
import loadCore from './normgraph.js';

export class Program {
  #core;

  static async load() {
    return new Program(await loadCore());
  }

  constructor(core) {
    this.#core = core;
  }

  // Either box's Change, the box by its place in the form's design: the
  // answer's `text` is the text as the form keeps it, what an input method
  // typed in the ASCII forms the number reading takes, unit for unit.
  edit(box, text) {
    this.#write(text);
    return this.#answer(this.#core._ng_edit(box, text.length));
  }

  // GRAF on the boxes' texts as they are.
  graf(deviation, mean) {
    this.#write(deviation + mean);
    return this.#answer(this.#core._ng_graf(deviation.length, mean.length));
  }

  clear() {
    return this.#answer(this.#core._ng_clear());
  }

  // The canvas's size in CSS pixels, its device pixel ratio and its colours
  // (0xAARRGGBB); the answer's width and height are the device pixels it is
  // to have.
  fit(width, height, ratio, ink, paper) {
    return this.#answer(this.#core._ng_fit(width, height, ratio, ink, paper));
  }

  // An answer: whether GRAF was refused, the message and the design's index
  // of the box to put right; whether the description changed, and the
  // description; what to tell a screen reader of the change; an edit's text; what to repaint (paper everywhere first or
  // not, then the image within device rectangles [left, top, right,
  // bottom]) and the image's RGBA bytes, a view of the module's memory,
  // valid until the next call.
  #answer(address) {
    const words = this.#core.HEAP32.subarray(address >> 2, (address >> 2) + FIELDS.length);
    const a = Object.fromEntries(FIELDS.map((name, i) => [name, words[i]]));
    const rects = [];
    for (let i = 0; i < a.rectCount; ++i) {
      const at = (a.rects >> 2) + 4 * i;
      rects.push(Array.from(this.#core.HEAP32.subarray(at, at + 4)));
    }
    return {
      refused: a.refused !== 0 ? { message: this.#units(a.message, a.messageLength), box: a.putRight } : null,
      describedAfresh: a.describedAfresh !== 0,
      description: this.#units(a.description, a.descriptionLength),
      announcement: this.#units(a.announcement, a.announcementLength),
      text: this.#units(a.text, a.textLength),
      paperAll: a.paperAll !== 0,
      rects,
      width: a.width,
      height: a.height,
      image: a.image
        ? new Uint8ClampedArray(this.#core.HEAPU8.buffer, a.image, 4 * a.width * a.height)
        : null,
    };
  }

  #write(text) {
    const at = this.#core._ng_buffer(text.length) >> 1;
    const units = this.#core.HEAPU16; // after the call: memory may have grown
    for (let i = 0; i < text.length; ++i) units[at + i] = text.charCodeAt(i);
  }

  // Unit by unit, not through TextDecoder, which would replace a lone
  // surrogate a user pasted and so shift the cursor.
  #units(address, length) {
    const units = this.#core.HEAPU16.subarray(address >> 1, (address >> 1) + length);
    let text = '';
    for (let i = 0; i < units.length; i += 4096) text += String.fromCharCode(...units.subarray(i, i + 4096));
    return text;
  }
}
