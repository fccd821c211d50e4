// The controls at their designed places, scaled up as one when the font
// needs more room than the design gives, so that every text fits its
// control; never scaled down. Where the row is wider than the page, as on a
// phone, the controls flow instead, in the same order.
export class DesignLayout {
  #row;
  #flow; // the style sheet that lets the controls flow
  #flowWhere;

  constructor(row, flow) {
    this.#row = row;
    this.#flow = flow;
    this.#flowWhere = flow.media;
    window.addEventListener('resize', () => this.apply());
  }

  apply() {
    const row = this.#row;
    this.#flow.media = this.#flowWhere;
    row.style.setProperty('--scale', '1');
    if (getComputedStyle(row).display !== 'block') return; // flowing already
    const controls = [...row.children].map((element) => ({ element, twips: designOf(element) }));
    // The least scale at which each text fits its control: a label's ink
    // its designed width, a box's or a button's text inside its frame
    // (scale * designed >= text + frame).
    let scale = 1;
    for (const { element, twips } of controls) {
      if (isLabel(element)) {
        scale = Math.max(scale, inkWidth(element) / ((twips.right - twips.left) * twipOf(element)));
        continue;
      }
      const frameX = element.offsetWidth - element.clientWidth;
      const frameY = element.offsetHeight - element.clientHeight;
      scale = Math.max(
        scale,
        (element.scrollWidth + frameX) / element.offsetWidth,
        (element.scrollHeight + frameY) / element.offsetHeight,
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

// A control's designed place in twips, as the style sheet gives it.
function designOf(element) {
  const style = getComputedStyle(element);
  const [left, top, width, height] = ['--left', '--top', '--width', '--height'].map((name) =>
    Number(style.getPropertyValue(name)),
  );
  return { left, top, right: left + width, bottom: top + height };
}

// Pixels per twip at scale 1: the element's font size over 180.
function twipOf(element) {
  return parseFloat(getComputedStyle(element).fontSize) / 180;
}

// From a label's left edge to the right of its text's ink: a text may end in
// its last glyph's side bearing, which needs no room.
const measure = document.createElement('canvas').getContext('2d');
function inkWidth(element) {
  const style = getComputedStyle(element);
  measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  return measure.measureText(element.textContent).actualBoundingBoxRight;
}

const isLabel = (element) => element.localName === 'label' || element.localName === 'span';
