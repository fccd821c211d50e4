// The controls at their designed places, scaled up as one when the font
// needs more room than the design gives, so that every text fits its
// control, or when a control would be too small a target; never scaled
// down. Where the row is wider than the page, as on a phone, the controls
// flow instead, in the same order.
export class DesignLayout {
  #row;
  #flow; // the style sheet that lets the controls flow
  #flowWhere;

  constructor(row, flow) {
    this.#row = row;
    this.#flow = flow;
    this.#flowWhere = flow.media;
    window.addEventListener('resize', () => this.apply());
    // A tablet's keyboard taken off, or a mouse plugged in.
    coarsePointer.addEventListener('change', () => this.apply());
  }

  apply() {
    const row = this.#row;
    this.#flow.media = this.#flowWhere;
    row.style.setProperty('--scale', '1');
    if (getComputedStyle(row).display !== 'block') return; // flowing already
    // The least scale at which each text fits: a box's or a button's inside
    // its frame (scale * designed >= text + frame), a label's ink across its
    // own designed width, as in the desktop's window. A box is measured with
    // its starting text, not what was typed: it scrolls a longer one, as a
    // text box does, and the layout never depends on what is in it.
    let scale = 1;
    for (const element of row.children) {
      if (isLabel(element)) {
        scale = Math.max(scale, inkWidth(element) / (designedWidth(element) * twipOf(element)));
        continue;
      }
      const frameX = element.offsetWidth - element.clientWidth;
      const frameY = element.offsetHeight - element.clientHeight;
      const textWidth = element.localName === 'input' ? startingTextWidth(element) : element.scrollWidth;
      scale = Math.max(
        scale,
        (textWidth + frameX) / element.offsetWidth,
        (element.scrollHeight + frameY) / element.offsetHeight,
        targetScale(element, row),
      );
    }
    // Whole pixels round: a little over the quotient is sure to fit.
    if (scale > 1) scale *= 1.01;
    row.style.setProperty('--scale', String(scale));
    if (row.getBoundingClientRect().width > document.documentElement.clientWidth) {
      this.#flow.media = 'all';
    }
  }
}

const coarsePointer = window.matchMedia('(pointer: coarse)');

// The least scale at which a control is a target the user hits. For a
// finger, 44 CSS px each way (Apple's and Google's guidance for touch). For
// a mouse, as WCAG 2.5.8 has it: 24 px each way, or else far enough from
// the others that a circle of 24 px across on its centre reaches none of
// them, nor their own circles.
function targetScale(element, row) {
  const { width, height } = element.getBoundingClientRect();
  if (coarsePointer.matches) return 44 / Math.min(width, height);
  const sized = 24 / Math.min(width, height);
  const centre = middle(element);
  let spaced = 0;
  for (const other of row.children) {
    if (other === element || isLabel(other)) continue;
    const box = other.getBoundingClientRect();
    const [x, y] = centre;
    const toBox = Math.hypot(
      Math.max(box.left - x, 0, x - box.right),
      Math.max(box.top - y, 0, y - box.bottom),
    );
    const [ox, oy] = middle(other);
    spaced = Math.max(spaced, 12 / toBox, 24 / Math.hypot(ox - x, oy - y));
  }
  return Math.min(sized, spaced);
}

function middle(element) {
  const { left, top, width, height } = element.getBoundingClientRect();
  return [left + width / 2, top + height / 2];
}

// A control's designed width in twips, as the style sheet gives it.
function designedWidth(element) {
  return Number(getComputedStyle(element).getPropertyValue('--width'));
}

// Pixels per twip at scale 1: the element's font size over the twips in an
// em at the designed font, as the style sheet gives them.
function twipOf(element) {
  const style = getComputedStyle(element);
  return parseFloat(style.fontSize) / Number(style.getPropertyValue('--twips-per-em'));
}

// The canvas texts are measured on.
const measuring = document.createElement('canvas');

const fontOf = (style) => `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;

// What a box's starting text needs inside its frame, in CSS pixels: the
// text's advance and the box's padding.
function startingTextWidth(box) {
  const style = getComputedStyle(box);
  const context = measuring.getContext('2d', { willReadFrequently: true });
  context.font = fontOf(style);
  return (
    context.measureText(box.defaultValue).width +
    parseFloat(style.paddingLeft) +
    parseFloat(style.paddingRight)
  );
}

// How far a label's text inks from its left edge, in CSS pixels: the text
// drawn in its font, and its last column with ink found, as the desktop
// measures it. measureText's ink box is no help: in WebKit it is the advance.
// Where a browser adds noise to what a canvas reads back (against
// fingerprinting), ink shows past any glyph's reach, and the advance is
// taken instead.
function inkWidth(element) {
  const style = getComputedStyle(element);
  const font = fontOf(style);
  const text = element.textContent;
  const em = parseFloat(style.fontSize);
  const context = measuring.getContext('2d', { willReadFrequently: true });
  context.font = font;
  const advance = context.measureText(text).width;
  // Four samples a pixel, and an em of room on either side for overhangs.
  const ratio = 4;
  const width = Math.ceil((advance + 2 * em) * ratio);
  const height = Math.ceil(2 * em * ratio);
  measuring.width = width; // which clears the canvas and its state
  measuring.height = height;
  context.scale(ratio, ratio);
  context.font = font;
  context.textBaseline = 'middle';
  context.fillText(text, em, em);
  const { data } = context.getImageData(0, 0, width, height);
  const inked = (x) => {
    for (let y = 0; y < height; ++y) if (data[(y * width + x) * 4 + 3] !== 0) return true;
    return false;
  };
  if (inked(width - 1) || inked(0)) return advance;
  for (let x = width - 1; x >= 0; --x) if (inked(x)) return (x + 1) / ratio - em;
  return 0;
}

const isLabel = (element) => element.localName === 'label' || element.localName === 'span';
