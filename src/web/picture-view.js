// The canvas that shows the program's picture: rasterised by the program at
// the canvas's size in device pixels, so it is crisp at any zoom, drawn
// afresh from its record when that size changes, and otherwise updated only
// where it changed.
export class PictureView {
  #canvas;
  #context;
  #program = null;
  #paper = ''; // as CSS has it
  #image = null;
  #printing = null; // while printing, the canvas's box on the screen
  #observer;
  #watching = new AbortController(); // the ratio, the colours and printing

  constructor(canvas) {
    this.#canvas = canvas;
    this.#context = canvas.getContext('2d', { alpha: false });
    this.#observer = new ResizeObserver(() => this.fit());
    // Device pixels change with the zoom as well as with the size.
    try {
      this.#observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch {
      this.#observer.observe(canvas);
    }
    this.#watchRatio();
    // For paper, at its size on the screen; after, for the screen again,
    // once the page is laid out for it, which in some engines is later.
    const watching = { signal: this.#watching.signal };
    window.addEventListener(
      'beforeprint',
      () => {
        this.#printing = this.#canvas.getBoundingClientRect();
        this.fit();
      },
      watching,
    );
    window.addEventListener(
      'afterprint',
      () => {
        this.#printing = null;
        requestAnimationFrame(() => this.fit());
      },
      watching,
    );
    // The picture is in the system's colours: a change of them, to dark,
    // to forced colours or to more contrast, repaints it at once.
    for (const query of colourSettings) {
      window.matchMedia(query).addEventListener('change', () => this.fit(), watching);
    }
  }

  // Not every change of the ratio resizes the canvas's device pixels as the
  // observer sees them: a query on the ratio of the moment tells the rest.
  #watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener(
      'change',
      () => {
        this.fit();
        this.#watchRatio();
      },
      { once: true, signal: this.#watching.signal },
    );
  }

  // Stops watching the canvas, before it leaves the page: a removed canvas
  // has no size nor colours to fit to.
  close() {
    this.#observer.disconnect();
    this.#watching.abort();
    this.#program = null;
  }

  show(program) {
    this.#program = program;
    this.fit();
  }

  // Fits the picture to the canvas's size, its device pixel ratio and its
  // colours, and paints what that changed. For paper, black on white at a
  // printer's finer pixels, at the size it has on the screen: the page's
  // print style scales it to the paper's width, keeping its shape.
  fit() {
    if (!this.#program) return;
    const box = this.#printing || this.#canvas.getBoundingClientRect();
    const style = getComputedStyle(this.#canvas);
    const ratio = window.devicePixelRatio || 1;
    const [ink, paper] = this.#printing
      ? ['rgb(0, 0, 0)', 'rgb(255, 255, 255)']
      : [style.color, style.backgroundColor];
    this.#paper = paper;
    const answer = this.#program.fit(
      Math.round(box.width),
      Math.round(box.height),
      this.#printing ? Math.max(ratio, printRatio) : ratio,
      colourOf(ink),
      colourOf(paper),
    );
    if (answer.width !== this.#canvas.width || answer.height !== this.#canvas.height) {
      this.#canvas.width = answer.width;
      this.#canvas.height = answer.height;
    }
    this.paint(answer);
  }

  // Puts into the canvas what an answer of the program says changed.
  paint({ paperAll, rects, image, width, height }) {
    if (!this.#program) return;
    if (paperAll) {
      this.#context.fillStyle = this.#paper;
      this.#context.fillRect(0, 0, width, height);
    }
    if (rects.length === 0) return;
    const pixels = this.#imageData(image, width, height);
    for (const [left, top, right, bottom] of rects) {
      this.#context.putImageData(pixels, 0, 0, left, top, right - left, bottom - top);
    }
  }

  // An ImageData over the program's image where it lies in the module's
  // memory, made anew only when that moves: making one costs far more than
  // putting a few tiles of it.
  #imageData(bytes, width, height) {
    const kept = this.#image?.data;
    if (
      kept?.buffer !== bytes.buffer ||
      kept.byteOffset !== bytes.byteOffset ||
      kept.length !== bytes.length
    ) {
      this.#image = new ImageData(bytes, width, height);
    }
    return this.#image;
  }
}

// Device pixels to a CSS pixel on paper: a printer's 300 dots an inch or so.
const printRatio = 3;

// The settings the system's colours follow.
const colourSettings = [
  '(prefers-color-scheme: dark)',
  '(forced-colors: active)',
  '(prefers-contrast: more)',
  '(prefers-contrast: less)',
  '(inverted-colors: inverted)',
];

// A computed CSS colour, "rgb(r, g, b)" or "rgba(r, g, b, a)", as 0xffRRGGBB.
function colourOf(css) {
  const [r, g, b] = css.match(/[\d.]+/g).map(Number);
  return (0xff000000 | (r << 16) | (g << 8) | b) >>> 0;
}
