// Form1: the page's controls wired to the program's commands, as the
// desktop window wires its own.
import { DesignLayout } from './design-layout.js';
import { PictureView } from './picture-view.js';
import { Program } from './program.js';
import { texts } from './texts.js';

const $ = (id) => document.getElementById(id);
// How an installed app's own window shows the page, as the manifest asks.
const installedApp =
  '(display-mode: standalone), (display-mode: minimal-ui), (display-mode: window-controls-overlay)';

class Form1 {
  #program = null;
  #loaded;
  #failure = null; // what to say when the program could not load
  #view;
  #controls = [...document.querySelector('.controls').children]; // in the design's order
  #texts = [$('Text1'), $('Text2')];
  #announcement = $('announcement');
  #dialog = $('message');
  #putRight = null; // the box to go back to when the message closes

  constructor() {
    new DesignLayout(document.querySelector('.controls'), $('flow')).apply();
    this.#view = new PictureView($('canvas'));
    this.#loaded = Program.load()
      .then(
        (program) => {
          this.#program = program;
          this.#view.show(program);
          // What was typed before the program was there.
          for (const box of this.#texts) this.#edit(box, true);
        },
        // A browser without WebAssembly, or a download cut short: said now,
        // and at every press from then on.
        () => {
          this.#failure = typeof WebAssembly === 'undefined' ? texts.noWebAssembly : texts.notLoaded;
          this.#showMessage(this.#failure, this.#texts[0]);
        },
      )
      .finally(() => $('canvas').setAttribute('aria-busy', 'false'));
    for (const box of this.#texts) {
      box.addEventListener('input', (event) => this.#change(box, event));
      // A composition's end may come after its last input event.
      box.addEventListener('compositionend', () => this.#edit(box, true));
    }
    $('Command1').addEventListener('click', () => this.#run(() => this.#graf()));
    $('Command2').addEventListener('click', () => this.#run(() => this.#cls()));
    $('Command3').addEventListener('click', () => this.#end());
    $('message-ok').addEventListener('click', () => this.#closeMessage());
    this.#dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.#closeMessage();
    });
  }

  // A click before the program has loaded runs once it has (if it does);
  // once it could not, a click says so again.
  #run(command) {
    if (this.#program) command();
    else if (this.#failure) this.#showMessage(this.#failure, this.#texts[0]);
    else this.#loaded.then(() => this.#program && command());
  }

  // Either box's Change: what an input method typed is shown in plain
  // characters, never in the middle of a composition, and the world window
  // is set again.
  #change(box, event) {
    this.#edit(box, !event.isComposing);
  }

  // Tells the form the box's text; shows the text as the form keeps it,
  // unless an input method is still composing it.
  #edit(box, show) {
    if (!this.#program) return;
    const text = box.value;
    const answer = this.#program.edit(this.#controls.indexOf(box), text);
    this.#view.paint(answer);
    const plain = answer.text;
    if (!show || plain === text) return;
    const { selectionStart, selectionEnd, selectionDirection } = box;
    box.value = plain;
    box.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
  }

  #graf() {
    this.#show(this.#program.graf(this.#texts[0].value, this.#texts[1].value));
  }

  #cls() {
    this.#show(this.#program.clear());
  }

  // Every answer is painted: it says what of the picture changed, if anything.
  #show(answer) {
    this.#view.paint(answer);
    if (answer.describedAfresh) this.#describe(answer.description);
    // What changed is spoken: the output is a live region, and its text a
    // new node each time, so that the same words twice are told twice.
    if (answer.announcement) this.#announcement.textContent = answer.announcement;
    if (answer.refused) this.#showMessage(answer.refused.message, this.#controls[answer.refused.box]);
  }

  // Ends the program: an installed app's own window closes, where the
  // browser lets it; in a tab, which is the user's and may hold more than
  // this page, the form gives way to a notice.
  #end() {
    if (matchMedia(installedApp).matches) {
      window.close();
      if (window.closed) return;
    }
    this.#view.close();
    $('Form1').remove();
    this.#program = null;
    const ended = $('ended');
    ended.hidden = false;
    ended.querySelector('a').focus();
  }

  // The picture's whole description, for whoever asks, is in its own label:
  // not every engine names an element by another that a label points to.
  #describe(text) {
    $('canvas').setAttribute('aria-label', `${texts.pictureName} ${text}`);
  }

  // The message, modal, until OK or Escape.
  #showMessage(text, box) {
    $('message-text').textContent = text;
    this.#putRight = box;
    this.#dialog.showModal();
  }

  // Straight back to the text to put right, ready to be typed over: at once,
  // not after the button that opened the message has had the focus back.
  #closeMessage() {
    this.#dialog.close();
    this.#putRight.focus();
    this.#putRight.select();
  }
}

new Form1();

// Once the page is up, it is kept for use with no network.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
}
