// What every test of the web page starts with: the site served by
// scripts/serve-web.mjs on a free port, and a browser. NORMGRAPH_BROWSER
// names the engine: chromium (the default; Chromebooks), firefox or webkit
// (iPads). Chromium and Firefox ESR are Debian's, driven through
// puppeteer-core (Firefox over WebDriver BiDi); WebKitGTK through
// selenium-webdriver and WebKitWebDriver (webkit-page.js), on the X display
// the tests run under.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { Unsupported, WebKitBrowser } from './webkit-page.js';

export { Unsupported };

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const siteDir = process.env.NORMGRAPH_SITE ?? path.join(sourceDir, 'build', 'web', 'site');
export const engine = process.env.NORMGRAPH_BROWSER ?? 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(engine)) throw new Error(`no such engine: ${engine}`);

// A folder on 127.0.0.1 (the site by default); stop() ends the server.
// With maxAge, browsers may keep its files that many seconds.
export async function serveSite(port = 0, dir = siteDir, { maxAge } = {}) {
  const server = spawn(
    process.execPath,
    [
      path.join(sourceDir, 'scripts', 'serve-web.mjs'),
      dir,
      String(port),
      ...(maxAge === undefined ? [] : [String(maxAge)]),
    ],
    {
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  // The address, or the reason it could not serve.
  const [line] = await Promise.race([
    once(server.stdout, 'data'),
    once(server, 'exit').then(([code]) => {
      throw new Error(`serve-web.mjs ended with ${code}`);
    }),
  ]);
  const url = line.toString().trim();
  return {
    url,
    port: Number(new URL(url).port),
    async stop() {
      if (server.exitCode === null) {
        server.kill();
        await once(server, 'exit');
      }
    },
  };
}

// The site served and the browser started before a file's tests, and both
// ended after them: session.site and session.browser. Every page a test
// opens through openPage is checked after it: an uncaught error or an error
// logged on the console fails the test.
export function startSession() {
  const session = { pages: new Set(), otherBrowsers: new Map() };
  before(async () => {
    session.site = await serveSite();
    session.browser = await launchBrowser();
  });
  afterEach(async () => {
    const errors = [];
    for (const page of session.pages) errors.push(...(await page.pageErrors()));
    for (const page of session.pages) if (page.isClosed()) session.pages.delete(page);
    assert.deepEqual(errors, [], 'the page reported errors');
  });
  after(async () => {
    for (const browser of session.otherBrowsers.values())
      await browser.then(
        (b) => b.close(),
        () => {},
      );
    await session.browser?.close();
    await session.site?.stop();
  });
  return session;
}

// A browser of the session's own started with these options (a setting of
// the whole browser), once for the session however many tests ask, and
// closed with it.
export function browserWith(session, options) {
  const key = JSON.stringify(options);
  if (!session.otherBrowsers.has(key)) session.otherBrowsers.set(key, launchBrowser(options));
  return session.otherBrowsers.get(key);
}

// With `prefs`, Firefox's preferences of the user's own.
export async function launchBrowser({ fontSize, prefs } = {}) {
  if (engine === 'webkit') return WebKitBrowser.launch();
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
      headless: true,
      protocolTimeout: 60_000,
      extraPrefsFirefox: {
        'intl.accept_languages': 'ja',
        // A pupil's larger text, as Firefox's settings set it.
        ...(fontSize && { 'font.size.variable.ja': fontSize, 'font.size.variable.x-western': fontSize }),
        ...prefs,
      },
    });
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // A page that stops answering fails its test within a minute.
    protocolTimeout: 60_000,
    // Root in CI's containers has no user namespaces for the sandbox.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run', '--lang=ja'],
  });
}

// A page of the browser's at this viewport, watched for errors.
export async function newPage(browser, viewport = { width: 1024, height: 768, deviceScaleFactor: 1 }) {
  if (engine === 'webkit') {
    const page = await browser.newPage({ ratio: viewport.deviceScaleFactor ?? 1 });
    await page.setViewport(viewport);
    return page;
  }
  const page = watched(await browser.newPage());
  const { hasTouch, isMobile, ...size } = viewport;
  // Firefox over WebDriver BiDi emulates no touch screen nor a phone's
  // browser: there a tap is a touch action all the same.
  await page.setViewport(engine === 'chromium' ? viewport : size);
  return page;
}

// A page of puppeteer's with what it throws or logs as an error kept for
// pageErrors() (each error told once), and waitForNewDocument(action).
export function watched(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.pageErrors = async () => errors.splice(0);
  page.waitForNewDocument = (action) => Promise.all([page.waitForNavigation(), action()]);
  return page;
}

// A page of the session's browser at this viewport, loaded and with its
// program ready to draw (unless `program` is false: another page than ours);
// with `fontSize`, the browser's standard font size set first, as a user
// sets it. Throws Unsupported where the engine cannot be given what is asked.
export async function openPage(session, viewport, { fontSize, url = session.site.url, program = true } = {}) {
  let browser = session.browser;
  if (fontSize && engine === 'webkit')
    throw new Unsupported('MiniBrowser cannot be given a standard font size');
  if (fontSize && engine === 'firefox') {
    // A preference of the whole browser: one of its own.
    browser = await browserWith(session, { fontSize });
  }
  const page = await newPage(browser, viewport);
  session.pages.add(page);
  if (fontSize && engine === 'chromium') {
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setFontSizes', { fontSizes: { standard: fontSize } });
  }
  await page.goto(url, { waitUntil: 'load' });
  if (program) await ready(page);
  return page;
}

// Until the program has loaded and drawn the canvas to its size: the canvas
// is busy until then. Looked at on a timer, not at each frame: a tab in the
// background draws no frames.
export async function ready(page) {
  await page.waitForFunction(() => document.getElementById('canvas')?.getAttribute('aria-busy') === 'false', {
    polling: 50,
  });
}

// Runs the test's body where the engine can do what it asks, and skips it,
// with the reason, where it cannot.
export function where(body) {
  return async (t) => {
    try {
      await body(t);
    } catch (error) {
      if (!(error instanceof Unsupported)) throw error;
      t.skip(`${engine}: ${error.message}`);
    }
  };
}

// The id of the element with this accessible role and name, as the engine
// gives them to assistive technology (puppeteer's ARIA query, over its
// accessibility tree; WebDriver's computed role and label in WebKitGTK), or
// null where there is none. With no name, any name will do.
export async function findAccessible(page, role, name) {
  if (engine === 'webkit') return page.findAccessible(role, name);
  const quoted = (text) => JSON.stringify(text);
  const named = name === undefined ? '' : `[name=${quoted(name)}]`;
  const element = await page.$(`::-p-aria(${named}[role=${quoted(role)}])`);
  return element ? element.evaluate((e) => e.id) : null;
}

// Runs a script's source in the page, as a <script> of its own.
export function addScript(page, source) {
  return page.evaluate((source) => {
    const script = document.createElement('script');
    script.textContent = source;
    document.head.append(script);
  }, source);
}
