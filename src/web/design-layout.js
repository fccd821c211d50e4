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
    const rowWidth = Number(getComputedStyle(row).getPropertyValue('--row-width'));
    // The least scale at which each text fits: a box's or a button's inside
    // its frame (scale * designed >= text + frame), a label's before the
    // next control beside it.
    let scale = 1;
    for (const { element, twips } of controls) {
      if (isLabel(element)) {
        const room = roomBeside(twips, controls, rowWidth) * twipOf(element);
        scale = Math.max(scale, textWidth(element) / room);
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

function textWidth(element) {
  const text = document.createRange();
  text.selectNodeContents(element);
  return text.getBoundingClientRect().width;
}

const isLabel = (element) => element.localName === 'label' || element.localName === 'span';

// Twips from a label's left edge to the nearest box or button to its right
// that shares some of its height, or to the row's end. (Labels may touch:
// by design Label3 starts a pixel above Label2's bottom.)
function roomBeside(label, controls, rowWidth) {
  let right = rowWidth;
  for (const { element, twips } of controls) {
    if (isLabel(element)) continue;
    if (twips.left > label.left && twips.top < label.bottom && label.top < twips.bottom) {
      right = Math.min(right, twips.left);
    }
  }
  return right - label.left;
}
