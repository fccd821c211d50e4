// WebKitGTK, the engine of every iPad, driven through selenium-webdriver:
// Debian's WebKitWebDriver starts MiniBrowser in automation mode, on the X
// display the tests run under. Each page is a session of its own (a browser
// window), and answers the calls of puppeteer's Page that the tests make,
// through real input events (WebDriver's actions).
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import webdriver from 'selenium-webdriver';
import http from 'selenium-webdriver/http/index.js';
import httpUtil from 'selenium-webdriver/http/util.js';
import portprober from 'selenium-webdriver/net/portprober.js';

const { By, Capabilities, Key, WebDriver, error } = webdriver;

const miniBrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// WebDriver's keys for the ones puppeteer names.
const keys = {
  Backspace: Key.BACK_SPACE,
  Tab: Key.TAB,
  Enter: Key.ENTER,
  Shift: Key.SHIFT,
  Control: Key.CONTROL,
  Escape: Key.ESCAPE,
  Space: ' ',
};
const keyOf = (name) => keys[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase() : name);

// What the engine cannot be asked for; the tests skip on it, with its reason.
export class Unsupported extends Error {}

// One WebKitWebDriver, whose browser draws at one device pixel ratio: GTK
// takes only whole ratios, from GDK_SCALE, for the whole process. Ended
// only once it has exited, so that no driver outlives its page.
class Driver {
  #process;
  url;

  static async start(ratio) {
    const driver = new Driver();
    const port = await portprober.findFreePort('127.0.0.1');
    driver.#process = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env: { ...process.env, GDK_SCALE: String(ratio), GDK_DPI_SCALE: '1' },
    });
    driver.url = `http://127.0.0.1:${port}`;
    const exited = once(driver.#process, 'exit').then(([code]) => {
      throw new Error(`WebKitWebDriver ended with ${code}`);
    });
    await Promise.race([httpUtil.waitForServer(driver.url, 10_000), exited]);
    exited.catch(() => {}); // its end is waited for in stop()
    return driver;
  }

  async stop() {
    if (this.#process.exitCode === null && this.#process.signalCode === null) {
      this.#process.kill();
      await once(this.#process, 'exit');
    }
  }
}

// WebKitWebDriver drives one window at a time: each page has a driver of
// its own.
export class WebKitBrowser {
  #pages = new Set();

  static async launch() {
    return new WebKitBrowser();
  }

  // A new window, drawing at this device pixel ratio.
  async newPage({ ratio = 1 } = {}) {
    if (!Number.isInteger(ratio))
      throw new Unsupported(`WebKitGTK takes only whole device pixel ratios, not ${ratio}`);
    const { driver, session } = await this.#session(ratio);
    const page = new WebKitPage(driver, session, ratio);
    this.#pages.add(page);
    page.closed = () => this.#pages.delete(page);
    return page;
  }

  // A driver with its browser's session. On two busy cores WebKitWebDriver
  // now and then never answers the request for a session, which takes a
  // second or two otherwise: after two minutes that driver is ended and a
  // new one asked once more, and said so.
  async #session(ratio) {
    const capabilities = new Capabilities({
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    });
    for (let attempt = 1; ; ++attempt) {
      const driver = await Driver.start(ratio);
      const session = WebDriver.createSession(
        new http.Executor(new http.HttpClient(driver.url)),
        capabilities,
      );
      let timer;
      const timeout = new Promise((resolve, reject) => {
        if (attempt === 1) timer = setTimeout(() => reject(new error.TimeoutError('no session')), 120_000);
      });
      try {
        await Promise.race([session.getSession(), timeout]);
        return { driver, session };
      } catch (failure) {
        await driver.stop();
        if (attempt > 1 || !(failure instanceof error.TimeoutError)) throw failure;
        console.warn('WebKitWebDriver gave no session in two minutes: a new one is asked for');
      } finally {
        clearTimeout(timer);
      }
    }
  }

  async close() {
    for (const page of this.#pages) await page.close();
  }
}

// Collects what the page throws and logs as an error, from the moment it is
// put in: WebDriver tells nothing of either. Put in again after every load.
function watchErrors() {
  if (window.normgraphErrors) return;
  const errors = (window.normgraphErrors = []);
  window.addEventListener('error', (event) =>
    errors.push(`${event.message} at ${event.filename}:${event.lineno}`),
  );
  window.addEventListener('unhandledrejection', (event) =>
    errors.push(`unhandled rejection: ${event.reason}`),
  );
  const consoleError = console.error;
  console.error = (...args) => {
    errors.push(args.join(' '));
    consoleError.apply(console, args);
  };
}

class WebKitPage {
  #driver; // the WebKitWebDriver this page's session runs in
  #session;
  #isClosed = false;
  #errors = [];
  #frame = null; // the size of the frame the page goes in, if it does
  #toolbar = 0; // the window's height above its viewport
  ratio;
  keyboard;
  closed = () => {};

  constructor(driver, session, ratio) {
    this.#driver = driver;
    this.#session = session;
    this.ratio = ratio;
    const perform = (build) => this.#perform(build);
    this.keyboard = {
      press: (key) => perform((a) => a.keyDown(keyOf(key)).keyUp(keyOf(key))),
      down: (key) => perform((a) => a.keyDown(keyOf(key))),
      up: (key) => perform((a) => a.keyUp(keyOf(key))),
      type: (text) => perform((a) => [...text].reduce((chain, c) => chain.keyDown(c).keyUp(c), a)),
    };
  }

  async goto(url) {
    await this.#keepErrors();
    if (this.#frame) {
      await this.#session.get('about:blank');
      await this.#session.executeScript(
        (url, width, height) => {
          document.body.style.margin = '0';
          const frame = document.createElement('iframe');
          frame.style = `display: block; border: 0; width: ${width}px; height: ${height}px`;
          frame.src = url;
          return new Promise((resolve) => {
            frame.onload = resolve;
            document.body.append(frame);
          }).then(() => null);
        },
        url,
        this.#frame.width,
        this.#frame.height,
      );
      await this.#session.switchTo().frame(await this.#session.findElement(By.css('iframe')));
    } else {
      await this.#session.get(url);
    }
    await this.evaluate(watchErrors);
  }

  async reload() {
    if (this.#frame) throw new Unsupported('a page in a frame is not reloaded');
    await this.#keepErrors();
    await this.#session.navigate().refresh();
    await this.evaluate(watchErrors);
  }

  // Waits for a navigation that the next action starts, and watches the new
  // document's errors.
  async waitForNewDocument(action) {
    await this.#keepErrors();
    await this.evaluate(() => (window.normgraphOld = true));
    await action();
    await this.waitForFunction(() => !window.normgraphOld && document.readyState === 'complete');
    await this.evaluate(watchErrors);
  }

  // The errors of this page's documents since the last call.
  async pageErrors() {
    await this.#keepErrors();
    return this.#errors.splice(0);
  }

  async #keepErrors() {
    if (this.#isClosed) return;
    try {
      // Emptied in place: the listeners hold that array.
      this.#errors.push(...(await this.evaluate(() => window.normgraphErrors?.splice(0) ?? [])));
    } catch {
      // A page between documents has none to ask.
    }
  }

  title() {
    return this.#session.getTitle();
  }

  evaluate(fn, ...args) {
    return this.#session.executeScript(fn, ...args);
  }

  $eval(selector, fn, ...args) {
    return this.#session.executeScript(
      `const [selector, ...rest] = arguments;
        const element = document.querySelector(selector);
        if (!element) throw new Error('no element ' + selector);
        return (${fn})(element, ...rest);`,
      selector,
      ...args,
    );
  }

  $$eval(selector, fn, ...args) {
    return this.#session.executeScript(
      `const [selector, ...rest] = arguments;
        return (${fn})([...document.querySelectorAll(selector)], ...rest);`,
      selector,
      ...args,
    );
  }

  async waitForFunction(fn, { timeout = 30_000 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (failure) {
        // A document on its way out answers nothing; the next one will.
        if (Date.now() > end) throw failure;
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`waitForFunction timed out: ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }

  // The id of the element with this accessible role and name, as the engine
  // gives them to assistive technology, or null.
  async findAccessible(role, name) {
    const found = await this.#session.findElements(By.css('[id]'));
    // An element the engine keeps out of the tree (a hidden one) has none.
    const ask = (question) => question.catch(() => null);
    for (const element of found) {
      if ((await ask(element.getAriaRole())) !== role) continue;
      if (name !== undefined && (await ask(element.getAccessibleName())) !== name) continue;
      return element.getAttribute('id');
    }
    return null;
  }

  // Clicks at the element's centre, with the mouse: `count` clicks make a
  // double or triple click.
  async click(selector, { count = 1 } = {}) {
    const element = await this.#session.findElement(By.css(selector));
    await this.#perform((actions) => {
      let chain = actions.move({ origin: element, duration: 0 });
      for (let i = 0; i < count; ++i) chain = chain.press().release();
      return chain;
    });
    await this.#session.actions().clear();
  }

  // WebKitGTK's automation has no touch screen: a tap is a click there.
  tap(selector) {
    return this.click(selector);
  }

  focus(selector) {
    return this.$eval(selector, (element) => element.focus());
  }

  // One sequence of actions, as `build` puts it together. On a machine with
  // two busy cores, WebKitWebDriver now and then answers an action with
  // "unknown error"; that sequence is sent once more, and said so. Were its
  // first sending to have reached the page after all, the doubled input
  // would show in what the test checks.
  async #perform(build) {
    const send = () => build(this.#session.actions({ async: true })).perform();
    try {
      await send();
    } catch (failure) {
      if (failure.constructor !== error.WebDriverError) throw failure;
      console.warn(`${failure.message}: sent once more`);
      await send();
    }
  }

  // The window sized so that its viewport is width x height CSS pixels: the
  // window's own frame and toolbar come on top. MiniBrowser's toolbar keeps
  // its window wider than a phone: there, before the page is loaded, the page
  // goes into a frame of that size at the window's top left, whose viewport
  // (its media queries, its vw, its resize observer) is the phone's.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== this.ratio) {
      throw new Unsupported(
        `a WebKitGTK window keeps the device pixel ratio it was opened with (${this.ratio})`,
      );
    }
    const [innerWidth, innerHeight, outerWidth, outerHeight] = await this.evaluate(() => [
      window.innerWidth,
      window.innerHeight,
      window.outerWidth,
      window.outerHeight,
    ]);
    this.#toolbar = outerHeight - innerHeight;
    await this.#session
      .manage()
      .window()
      .setRect({ width: width + outerWidth - innerWidth, height: height + this.#toolbar });
    try {
      await this.waitForFunction(
        (w, h) => window.innerWidth === w && window.innerHeight === h,
        { timeout: 2000 },
        width,
        height,
      );
    } catch (failure) {
      if (await this.evaluate(() => location.href !== 'about:blank')) {
        const shown = await this.evaluate(() => innerWidth);
        if (shown > width) throw new Unsupported(`a MiniBrowser window is no narrower than ${shown} px`);
        throw failure;
      }
      this.#frame = { width, height };
    }
  }

  // What the display shows of the viewport (of the page's frame, where it is
  // in one), taken from the X server: WebKit's own snapshot leaves out what
  // it composites, the canvas among it.
  async screenshot({ path }) {
    // What the page last drew reaches the window with the next frames.
    await this.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
    const { x, y } = await this.#session.manage().window().getRect();
    const [width, height] = await this.evaluate(() => [innerWidth, innerHeight]);
    const r = this.ratio;
    const crop = `${width * r}x${height * r}+${x * r}+${(y + this.#toolbar) * r}`;
    const grab = spawn('import', ['-window', 'root', '-crop', crop, path], { stdio: 'inherit' });
    const [code] = await once(grab, 'exit');
    if (code !== 0) throw new Error(`import ended with ${code}`);
  }

  isClosed() {
    return this.#isClosed;
  }

  async close() {
    if (this.#isClosed) return;
    await this.#keepErrors();
    this.#isClosed = true;
    this.closed();
    await this.#session.quit();
    await this.#driver.stop();
  }
}
