// The controls at their designed places, scaled up as one when the font
// needs more room than the design gives, so that every text fits its
// control; never scaled down. Where the row is wider than the page, as on a
// phone, the controls flow instead, in the same order.
export class DesignLayout {
  #row;

  constructor(row) {
    this.#row = row;
    window.addEventListener('resize', () => this.apply());
  }

  apply() {
    const row = this.#row;
    row.removeAttribute('data-flow');
    row.style.setProperty('--scale', '1');
    // The least scale at which each text fits inside its control's frame:
    // scale * designed >= text + frame.
    let scale = 1;
    for (const control of row.children) {
      const frameX = control.offsetWidth - control.clientWidth;
      const frameY = control.offsetHeight - control.clientHeight;
      scale = Math.max(
        scale,
        (control.scrollWidth + frameX) / control.offsetWidth,
        (control.scrollHeight + frameY) / control.offsetHeight,
      );
    }
    // Whole pixels round: a little over the quotient is sure to fit.
    if (scale > 1) scale *= 1.01;
    row.style.setProperty('--scale', String(scale));
    if (row.getBoundingClientRect().width > document.documentElement.clientWidth) {
      row.setAttribute('data-flow', '');
    }
  }
}
