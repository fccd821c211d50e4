// The canvas that shows the program's picture: rasterised by the program at
// the canvas's size in device pixels, so it is crisp at any zoom, drawn
// afresh from its record when that size changes, and otherwise updated only
// where it changed.
export class PictureView {
  #canvas;
  #context;
  #program = null;
  #size = { width: 0, height: 0 };
  #paper = ''; // as CSS has it
  #image = null;
  #observer;
  #ratioWatch = new AbortController();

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
      { once: true, signal: this.#ratioWatch.signal },
    );
  }

  // Stops watching the canvas, before it leaves the page: a removed canvas
  // has no size nor colours to fit to.
  close() {
    this.#observer.disconnect();
    this.#ratioWatch.abort();
    this.#program = null;
  }

  show(program) {
    this.#program = program;
    this.fit();
  }

  // Fits the picture to the canvas's size, its device pixel ratio and its
  // colours, and paints what that changed.
  fit() {
    if (!this.#program) return;
    const box = this.#canvas.getBoundingClientRect();
    const style = getComputedStyle(this.#canvas);
    this.#paper = style.backgroundColor;
    const size = this.#program.fit(
      Math.round(box.width),
      Math.round(box.height),
      window.devicePixelRatio || 1,
      colourOf(style.color),
      colourOf(style.backgroundColor),
    );
    if (size.width !== this.#canvas.width || size.height !== this.#canvas.height) {
      this.#canvas.width = size.width;
      this.#canvas.height = size.height;
    }
    this.#size = size;
    this.paint();
  }

  // Puts into the canvas what the program says changed.
  paint() {
    if (!this.#program) return;
    const { paperAll, rects } = this.#program.repaint();
    const { width, height } = this.#size;
    if (paperAll) {
      this.#context.fillStyle = this.#paper;
      this.#context.fillRect(0, 0, width, height);
    }
    for (const rect of rects) {
      const [left, top, right, bottom] = rect;
      const pixels = this.#imageData(this.#program.image(rect, width, height));
      this.#context.putImageData(pixels, 0, 0, left, top, right - left, bottom - top);
    }
  }

  // An ImageData over the program's image where it lies in the module's
  // memory, made anew only when that moves: making one costs far more than
  // putting a few tiles of it.
  #imageData(bytes) {
    const kept = this.#image?.data;
    if (kept?.buffer !== bytes.buffer || kept.byteOffset !== bytes.byteOffset || kept.length !== bytes.length) {
      this.#image = new ImageData(bytes, this.#size.width, this.#size.height);
    }
    return this.#image;
  }
}

// A computed CSS colour, "rgb(r, g, b)" or "rgba(r, g, b, a)", as 0xffRRGGBB.
function colourOf(css) {
  const [r, g, b] = css.match(/[\d.]+/g).map(Number);
  return (0xff000000 | (r << 16) | (g << 8) | b) >>> 0;
}
