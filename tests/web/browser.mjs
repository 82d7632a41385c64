// What the browser tests share: the system Chromium (headless, WebGL through SwiftShader),
// the served build, and readers of the game's live scene (the dump the page exposes).
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.ARCHER_WEB_SITE || join(repo, 'build', 'web', 'site');
export const chromium = process.env.ARCHER_CHROMIUM || '/usr/bin/chromium';

// The phone the tests hold: 390 x 844 CSS pixels, touch, portrait.
export const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// The game's screen: the input script's pixels (origin bottom-left, +y up).
export const screen = { width: 720, height: 1280 };

// A browser of its own (a fresh profile each time), with extraArgs for its command line.
export async function launch({ extraArgs = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'archer-web-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--no-default-browser-check', '--mute-audio',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: false, args, protocolTimeout: 120000,
    ignoreDefaultArgs: ['--enable-automation'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

export async function startServer(extra = new Map()) {
  return serve(site, 0, extra);
}

// A page at the phone's size, its console kept for the failure messages.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('page error: ' + e.message));
  return page;
}

// Waits (polling, with an upper bound so a broken build fails instead of hanging) until
// `test()` in the page or here returns something truthy; returns it.
// Opens a phone-sized page, runs `body` on it and closes it; a failure carries the page's
// last log lines.
export async function onPhonePage(browser, body) {
  const page = await phonePage(browser);
  try {
    return await body(page);
  } catch (e) {
    e.message += '\n--- page log ---\n' + page.log.slice(-30).join('\n');
    throw e;
  } finally {
    await page.close();
  }
}

export async function until(what, test, { timeout = 60000, every = 100 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((r) => setTimeout(r, every));
  }
}

// The live scene (engine/SceneDump), or null before the game runs.
export async function dump(page) {
  const text = await page.evaluate(() =>
    window.Module && Module.calledRun && Module.ccall ? Module.ccall('archer_dump', 'string') : '');
  return text ? JSON.parse(text) : null;
}

export function objectAt(d, path) {
  return d.objects.find((o) => o.path === path) || null;
}
export function component(o, type) {
  return (o && o.components.find((c) => c.type === type)) || null;
}
// Whether an active object shows `text`.
export function shows(d, text) {
  return d.objects.some((o) => o.active && o.components.some((c) => c.type === 'Text' && c.text === text));
}
export function textAt(d, path) {
  const t = component(objectAt(d, path), 'Text');
  return t ? t.text : null;
}

// Page coordinates of a point given in the game's screen pixels.
export async function toPage(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / screen.width) * r.width, y: r.top + ((screen.height - y) / screen.height) * r.height };
}

export async function tap(page, x, y) {
  const p = await toPage(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// One finger down at `from`, `steps` moves to `to`, one frame apart, and up.
export async function drag(page, from, to, steps = 20) {
  const a = await toPage(page, from.x, from.y);
  const b = await toPage(page, to.x, to.y);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; ++i) {
    const f = i / steps;
    await nextFrame(page);
    await page.touchscreen.touchMove(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
  }
  await nextFrame(page);
  await page.touchscreen.touchEnd();
}

export function nextFrame(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}
