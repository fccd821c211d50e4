// The program's core, compiled to WebAssembly, behind plain JavaScript calls:
// texts cross as UTF-16 units, exactly as JavaScript holds them, so a cursor
// position means the same on both sides.
import loadCore from './normgraph.js';

export class Program {
  #core;

  static async load() {
    return new Program(await loadCore());
  }

  constructor(core) {
    this.#core = core;
  }

  // GRAF: null when drawn, else the message and which box ('Text1' or
  // 'Text2') holds the text to put right.
  graf(deviation, mean) {
    this.#write(deviation + mean);
    const result = this.#core._ng_graf(deviation.length);
    if (result === 0) return null;
    return { message: this.#output(), box: result === 1 ? 'Text1' : 'Text2' };
  }

  clear() {
    this.#core._ng_clear();
  }

  initScale() {
    this.#core._ng_init_scale();
  }

  // The text with what an input method typed in the ASCII forms the number
  // reading takes, unit for unit.
  plain(text) {
    this.#write(text);
    this.#core._ng_plain_input();
    return this.#units(this.#core._ng_input(text.length), text.length);
  }

  description() {
    this.#core._ng_describe();
    return this.#output();
  }

  // Fits the picture to `width` x `height` CSS pixels at `ratio`, in these
  // colours (0xAARRGGBB); returns the canvas's size in device pixels.
  fit(width, height, ratio, ink, paper) {
    this.#core._ng_fit(width, height, ratio, ink, paper);
    return { width: this.#core._ng_pixel_width(), height: this.#core._ng_pixel_height() };
  }

  // What to repaint since the last call: paper everywhere first or not, and
  // the image within these device rectangles ([left, top, right, bottom]).
  repaint() {
    const count = this.#core._ng_repaint();
    const paperAll = this.#core._ng_repaint_paper() !== 0;
    const at = this.#core._ng_repaint_rects() >> 2;
    const rects = [];
    for (let i = 0; i < count; ++i) rects.push(Array.from(this.#core.HEAP32.subarray(at + 4 * i, at + 4 * i + 4)));
    return { paperAll, rects };
  }

  // The image's RGBA bytes, width x height device pixels, coloured at least
  // within `rect`: a view of the module's memory, valid until the next call.
  image([left, top, right, bottom], width, height) {
    const at = this.#core._ng_image(left, top, right, bottom);
    return new Uint8ClampedArray(this.#core.HEAPU8.buffer, at, 4 * width * height);
  }

  #write(text) {
    const at = this.#core._ng_input(text.length) >> 1;
    const units = this.#core.HEAPU16; // after the call: memory may have grown
    for (let i = 0; i < text.length; ++i) units[at + i] = text.charCodeAt(i);
  }

  #output() {
    return this.#units(this.#core._ng_output(), this.#core._ng_output_length());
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
