// What every test of the web page starts with: the site served by
// scripts/serve-web on a free port, and Debian's Chromium, headless, driven
// through puppeteer-core.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const siteDir = process.env.NORMGRAPH_SITE ?? path.join(sourceDir, 'build', 'web', 'site');

// The site (or another folder) on 127.0.0.1; stop() ends the server.
export async function serveSite(port = 0, dir = siteDir) {
  const server = spawn(process.execPath, [path.join(sourceDir, 'scripts', 'serve-web'), dir, String(port)], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [line] = await once(server.stdout, 'data');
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

// The site served and Chromium started before a file's tests, and both ended
// after them: session.site and session.browser.
export function startSession() {
  const session = {};
  before(async () => {
    session.site = await serveSite();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.site?.stop();
  });
  return session;
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // A page that stops answering fails its test within a minute.
    protocolTimeout: 60_000,
    // Root in CI's containers has no user namespaces for the sandbox.
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run', '--lang=ja'],
  });
}

// A page at this viewport, loaded and with its program ready to draw; with
// `fontSize`, the browser's standard font size set first, as a user sets it.
export async function openPage(browser, url, viewport = { width: 1024, height: 768, deviceScaleFactor: 1 }, { fontSize } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.setViewport(viewport);
  if (fontSize) {
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setFontSizes', { fontSizes: { standard: fontSize } });
  }
  await page.goto(url, { waitUntil: 'load' });
  await ready(page);
  return page;
}

// Until the program's picture is fitted to the canvas: the canvas then has
// its size in device pixels.
export async function ready(page) {
  await page.waitForFunction(() => document.getElementById('canvas')?.width > 0);
}
