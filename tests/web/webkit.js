// WebKitGTK, the engine of every iPad, driven as W3C WebDriver drives it:
// Debian's WebKitWebDriver starting MiniBrowser in automation mode, on the X
// display the tests run under. Each page is a session of its own (a browser
// window), and answers the calls of puppeteer's Page that the tests make,
// through real input events (WebDriver's actions).
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import net from 'node:net';

const miniBrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// WebDriver's codes for the keys puppeteer names.
const keys = {
  Backspace: '\uE003',
  Tab: '\uE004',
  Enter: '\uE007',
  Shift: '\uE008',
  Control: '\uE009',
  Escape: '\uE00C',
  Space: ' ',
};
const keyOf = (name) => keys[name] ?? (/^Key[A-Z]$/.test(name) ? name.slice(3).toLowerCase() : name);

// What the engine cannot be asked for; the tests skip on it, with its reason.
export class Unsupported extends Error {}

async function freePort() {
  const server = net.createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

// One WebKitWebDriver, whose browser draws at one device pixel ratio: GTK
// takes only whole ratios, from GDK_SCALE, for the whole process.
class Driver {
  #process;
  url;

  static async start(ratio) {
    const driver = new Driver();
    const port = await freePort();
    driver.#process = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
      stdio: 'ignore',
      env: { ...process.env, GDK_SCALE: String(ratio), GDK_DPI_SCALE: '1' },
    });
    driver.url = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; ++tries) {
      try {
        await fetch(`${driver.url}/status`);
        return driver;
      } catch (error) {
        if (tries > 200 || driver.#process.exitCode !== null) throw error;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
  }

  async send(method, path, body, { signal } = {}) {
    const response = await fetch(this.url + path, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal,
    });
    const { value } = await response.json();
    if (!response.ok) {
      const error = new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
      error.code = value?.error;
      throw error;
    }
    return value;
  }

  async stop() {
    if (this.#process.exitCode === null) {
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
    const { driver, sessionId } = await this.#session(ratio);
    const page = new WebKitPage(driver, sessionId, ratio);
    this.#pages.add(page);
    page.closed = () => this.#pages.delete(page);
    return page;
  }

  // A driver with its browser's session. On two busy cores WebKitWebDriver
  // now and then never answers the request for a session, which takes a
  // second or two otherwise: after two minutes that driver is ended and a
  // new one asked once more, and said so.
  async #session(ratio) {
    const capabilities = {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } },
    };
    for (let attempt = 1; ; ++attempt) {
      const driver = await Driver.start(ratio);
      try {
        const signal = attempt === 1 ? AbortSignal.timeout(120_000) : undefined;
        const { sessionId } = await driver.send('POST', '/session', { capabilities }, { signal });
        return { driver, sessionId };
      } catch (error) {
        await driver.stop();
        if (attempt > 1 || error.name !== 'TimeoutError') throw error;
        console.warn('WebKitWebDriver gave no session in two minutes: a new one is asked for');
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
  #driver;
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
    this.keyboard = {
      press: (key) =>
        this.#keys([
          ['keyDown', key],
          ['keyUp', key],
        ]),
      down: (key) => this.#keys([['keyDown', key]]),
      up: (key) => this.#keys([['keyUp', key]]),
      type: (text) =>
        this.#keys(
          [...text].flatMap((c) => [
            ['keyDown', c],
            ['keyUp', c],
          ]),
        ),
    };
  }

  #send(method, path, body) {
    return this.#driver.send(method, `/session/${this.#session}${path}`, body);
  }

  async goto(url) {
    await this.#keepErrors();
    if (this.#frame) {
      await this.#send('POST', '/url', { url: 'about:blank' });
      await this.#send('POST', '/execute/sync', {
        script: `const [url, width, height] = arguments;
          document.body.style.margin = '0';
          const frame = document.createElement('iframe');
          frame.style = \`display: block; border: 0; width: \${width}px; height: \${height}px\`;
          frame.src = url;
          return new Promise((resolve) => {
            frame.onload = resolve;
            document.body.append(frame);
          }).then(() => null);`,
        args: [url, this.#frame.width, this.#frame.height],
      });
      const frame = await this.#element('iframe');
      await this.#send('POST', '/frame', { id: { [elementKey]: frame } });
    } else {
      await this.#send('POST', '/url', { url });
    }
    await this.evaluate(watchErrors);
  }

  async reload() {
    if (this.#frame) throw new Unsupported('a page in a frame is not reloaded');
    await this.#keepErrors();
    await this.#send('POST', '/refresh', {});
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
    return this.#send('GET', '/title');
  }

  async evaluate(fn, ...args) {
    return this.#send('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, arguments);`,
      args,
    });
  }

  async $eval(selector, fn, ...args) {
    return this.#send('POST', '/execute/sync', {
      script: `const [selector, ...rest] = arguments;
        const element = document.querySelector(selector);
        if (!element) throw new Error('no element ' + selector);
        return (${fn})(element, ...rest);`,
      args: [selector, ...args],
    });
  }

  async $$eval(selector, fn, ...args) {
    return this.#send('POST', '/execute/sync', {
      script: `const [selector, ...rest] = arguments;
        return (${fn})([...document.querySelectorAll(selector)], ...rest);`,
      args: [selector, ...args],
    });
  }

  async waitForFunction(fn, { timeout = 30_000 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (error) {
        // A document on its way out answers nothing; the next one will.
        if (Date.now() > end) throw error;
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`waitForFunction timed out: ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  }

  async #element(selector) {
    const found = await this.#send('POST', '/element', { using: 'css selector', value: selector });
    return found[elementKey];
  }

  // The id of the element with this accessible role and name, as the engine
  // gives them to assistive technology, or null.
  async findAccessible(role, name) {
    const found = await this.#send('POST', '/elements', { using: 'css selector', value: '[id]' });
    // An element the engine keeps out of the tree (a hidden one) has none.
    const ask = (element, what) => this.#send('GET', `/element/${element}/${what}`).catch(() => null);
    for (const { [elementKey]: element } of found) {
      if ((await ask(element, 'computedrole')) !== role) continue;
      if (name !== undefined && (await ask(element, 'computedlabel')) !== name) continue;
      return this.#send('GET', `/element/${element}/attribute/id`);
    }
    return null;
  }

  // Clicks at the element's centre, with the mouse: `count` clicks make a
  // double or triple click.
  async click(selector, { count = 1 } = {}) {
    const element = { [elementKey]: await this.#element(selector) };
    const actions = [{ type: 'pointerMove', origin: element, x: 0, y: 0, duration: 0 }];
    for (let i = 0; i < count; ++i)
      actions.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
    await this.#perform({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions });
    await this.#send('DELETE', '/actions');
  }

  // WebKitGTK's automation has no touch screen: a tap is a click there.
  tap(selector) {
    return this.click(selector);
  }

  focus(selector) {
    return this.$eval(selector, (element) => element.focus());
  }

  async #keys(steps) {
    const actions = steps.map(([type, key]) => ({ type, value: keyOf(key) }));
    await this.#perform({ type: 'key', id: 'keyboard', actions });
  }

  // One input source's actions. On a machine with two busy cores,
  // WebKitWebDriver now and then answers an action with "unknown error";
  // that one action is sent once more, and said so. Were its first sending
  // to have reached the page after all, the doubled input would show in
  // what the test checks.
  async #perform(source) {
    try {
      await this.#send('POST', '/actions', { actions: [source] });
    } catch (error) {
      if (error.code !== 'unknown error') throw error;
      console.warn(`${error.message}: sent once more`);
      await this.#send('POST', '/actions', { actions: [source] });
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
    await this.#send('POST', '/window/rect', {
      width: width + outerWidth - innerWidth,
      height: height + this.#toolbar,
    });
    try {
      await this.waitForFunction(
        (w, h) => window.innerWidth === w && window.innerHeight === h,
        { timeout: 2000 },
        width,
        height,
      );
    } catch (error) {
      if (await this.evaluate(() => location.href !== 'about:blank')) throw error;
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
    const { x, y } = await this.#send('GET', '/window/rect');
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
    await this.#send('DELETE', '');
    await this.#driver.stop();
  }
}
