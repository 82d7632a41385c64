// The browser build played in the system Chromium at a phone's size: by touch from the home
// screen to a shot that scores, saves that outlive a reload, a second tab on the same save,
// the page without WebGL, and a seeded script that ends as it does on the desktop.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  component, drag, dump, launch, objectAt, onPhonePage, phonePage, repo, shows, startServer, tap,
  textAt, toPage, until,
} from './browser.mjs';
import { compareDumps, duelScript } from './duel.mjs';

const script = duelScript();
let server, url, browser;

before(async () => {
  ({ server, url } = await startServer(new Map([['/extra/duel.script', script]])));
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

function score(d) {
  return component(objectAt(d, 'Canvas'), 'CanvasScript').score;
}
function flyingArrow(d) {
  const a = component(objectAt(d, 'Arrow'), 'Arrow');
  return a && a.isMoving ? objectAt(d, 'Arrow') : null;
}

test('a duel played by touch: home screen, play, tutorial, aim, shoot, score', async () => {
  await onPhonePage(browser, async (page) => {
    const start = Date.now();
    await page.goto(url);
    await until('the home screen', async () => {
      const d = await dump(page);
      return d && shows(d, 'TAP TO PLAY');
    });
    console.log(`# first load to the home screen: ${Date.now() - start} ms`);
    await tap(page, 360, 640);
    await closeTutorial(page);
    const before = score(await dump(page));
    assert.equal(before, 0);

    // Back and down from the middle at 30 degrees, 200 pixels, as a thumb pulls a bow.
    const from = { x: 500, y: 600 };
    const to = { x: 500 - 200 * Math.cos(Math.PI / 6), y: 600 - 200 * Math.sin(Math.PI / 6) };
    const shot = await until('an arrow in flight', async () => {
      await drag(page, from, to);
      return until('the arrow to leave', async () => {
        const d = await dump(page);
        return flyingArrow(d) && d;
      }, { timeout: 3000 }).catch(() => null);
    }, { timeout: 30000, every: 0 });
    const player = objectAt(shot, 'Player');
    assert.ok(flyingArrow(shot).position[0] > player.position[0], 'the arrow flies away from the archer');
    mkdirSync(join(repo, 'docs', 'screenshots'), { recursive: true });
    await page.screenshot({ path: join(repo, 'docs', 'screenshots', 'web-duel.png') });

    const after = await until('the score to change', async () => {
      const d = await dump(page);
      return score(d) !== before && d;
    }, { timeout: 20000 });
    assert.ok(score(after) > before, `score ${score(after)}`);
  });
});

// Into a level on a fresh page: the home screen, a tap to play, the tutorial closed.
async function intoLevel(page) {
  await page.goto(url);
  await until('the home screen', async () => {
    const d = await dump(page);
    return d && shows(d, 'TAP TO PLAY');
  });
  await tap(page, 360, 640);
  await closeTutorial(page);
}

// The home screen, once it has filled in its labels from the save, shows `level` and `coins`.
async function expectSavedOnHome(page, level, coins) {
  let seen = null;
  await until('the saved level and coins on the home screen', async () => {
    const d = await dump(page);
    if (!d || !shows(d, 'TAP TO PLAY')) return false;
    seen = [textAt(d, 'Canvas/taptoplay/level/text'), textAt(d, 'Canvas/coins/textCoins')];
    return seen[0] === level && seen[1] === String(coins);
  }, { timeout: 30000 }).catch(() => {});
  assert.deepEqual(seen, [level, String(coins)]);
}

// The first level's tutorial: waits for it, then presses its GOT IT button (low on the
// screen) until it has gone; the button answers once the panel has come in.
async function closeTutorial(page) {
  await until('the tutorial', async () => shows(await dump(page), 'GOT IT'), { timeout: 30000 });
  await until('the tutorial closed', async () => {
    if (!shows(await dump(page), 'GOT IT')) return true;
    await tap(page, 360, 240);
    await new Promise((r) => setTimeout(r, 500));
    return !shows(await dump(page), 'GOT IT');
  }, { timeout: 20000 });
}

const paused = async (page) => shows(await dump(page), 'PAUSED');

test('sound plays after the first touch; Escape, the back gesture and a hidden tab pause the level', async () => {
  await onPhonePage(browser, async (page) => {
    await page.goto(url);
    await until('the game', async () => (await dump(page)) !== null);
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    // (Headless Chromium lets a page's sound start before any gesture, so only the state
    // after the first touch can be checked here.)
    await intoLevel(page);
    assert.equal(await sound(), 'running', 'sound after the first touch');

    await page.keyboard.press('Escape');
    await until('the pause dialog (Escape)', () => paused(page), { timeout: 5000 });
    await page.keyboard.press('Escape');
    await until('the pause dialog to close (Escape again)', async () => !(await paused(page)), { timeout: 5000 });

    await page.evaluate(() => history.back());
    await until('the pause dialog (back gesture)', () => paused(page), { timeout: 5000 });
    assert.ok(await page.evaluate(() => location.href.startsWith(location.origin)), 'still on the page');
    await page.keyboard.press('Escape');
    await until('the pause dialog to close', async () => !(await paused(page)), { timeout: 5000 });

    // The tab goes to the background: no frame comes after it, so the pause (and its save)
    // happens at once, from the browser's event.
    const atOnce = await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      return Module.ccall('archer_dump', 'string');
    });
    assert.ok(shows(JSON.parse(atOnce), 'PAUSED'), 'paused within the hide event, before another frame');
  });
});

test('once loaded, the game starts again offline (its service worker keeps it)', async () => {
  const page = await phonePage(browser);
  try {
    await page.goto(url);
    await until('the service worker', () => page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller || 'ready')));
    await until('the page under its worker', async () => {
      await page.reload();
      return page.evaluate(() => !!navigator.serviceWorker.controller);
    }, { timeout: 20000, every: 500 });
    await page.setOfflineMode(true);
    await page.reload();
    await until('the home screen offline', async () => {
      const d = await dump(page);
      return d && shows(d, 'TAP TO PLAY');
    });
  } finally {
    await page.setOfflineMode(false);
    await page.close();
  }
});

// The automatic player wins the first level; the page is reloaded: the home screen shows
// the coins and the level that the run saved.
test('a reload keeps the saved coins and level', async () => {
  await onPhonePage(browser, async (page) => {
    await page.goto(url + '?fast=8&arg=--autoplay&arg=--levels&arg=1&arg=--step&arg=0.0166666675');
    let last = null;
    await until('the automatic player to end its level', async () => {
      const d = await dump(page);
      if (d) last = d;
      return page.evaluate(() => window.archerExitCode !== undefined && !Module.archerFlushing());
    }, { timeout: 240000, every: 250 });
    assert.equal(await page.evaluate(() => window.archerExitCode), 0);
    assert.ok(await page.evaluate(() => Module.archerFlushes) > 0, 'the save was written to the browser');
    const coins = component(objectAt(last, 'Canvas'), 'CanvasScript').coins;
    assert.notEqual(coins, 200, 'the level changed the coins');

    for (let i = 0; i < 2; ++i) {
      await page.goto(url);
      await expectSavedOnHome(page, 'Level 2', coins);
    }
  });
});

// No run's end this time: the automatic player goes on into the second level, the game is
// frozen between two frames and the page is left at once. Every save reached the browser's
// storage as it was made.
test('each save reaches the browser at once: leaving mid-level keeps the coins and level', async () => {
  await onPhonePage(browser, async (page) => {
    await page.goto(url + '?fast=8&arg=--autoplay&arg=--levels&arg=3&arg=--step&arg=0.0166666675');
    const playing = await until('the second level under way', async () => {
      const d = await dump(page);
      return d && textAt(d, 'Canvas/panelGamePlay/textLevel') === 'Level 2' && objectAt(d, 'Enemy') && d;
    }, { timeout: 240000, every: 250 });
    assert.ok(playing);
    await page.evaluate(() => Module.pauseMainLoop());
    const frozen = await dump(page);
    const coins = component(objectAt(frozen, 'Canvas'), 'CanvasScript').coins;
    await until('the last save written', () => page.evaluate(() => !Module.archerFlushing()), { timeout: 10000 });
    await page.goto(url);
    await expectSavedOnHome(page, 'Level 2', coins);
  });
});

test('a second tab on the same save says so and keeps its progress in memory', async () => {
  const first = await phonePage(browser);
  const second = await phonePage(browser);
  try {
    await first.goto(url);
    await until('the first tab', async () => (await dump(first)) !== null);
    await second.goto(url);
    await until('the second tab', async () => (await dump(second)) !== null);
    assert.equal(await first.evaluate(() => Module.archerSaveTaken), false);
    assert.equal(await second.evaluate(() => Module.archerSaveTaken), true);
    const notice = await second.$eval('#notice', (n) => ({ shown: getComputedStyle(n).display !== 'none', text: n.textContent }));
    assert.ok(notice.shown && /another tab/.test(notice.text), JSON.stringify(notice));
    const log = await second.evaluate(() => Module.archerLog.join('\n'));
    assert.match(log, /another copy of the game is using the save/);
    assert.match(await first.evaluate(() => Module.archerLog.join('\n')), /progress store .* open/);
  } finally {
    await second.close();
    await first.close();
  }
});

// Storage that cannot be read (a private window, a broken profile): the page says so and
// never writes a fresh save over what the browser may still hold.
test('a browser whose storage cannot be read: the game runs, says so and writes nothing', async () => {
  const page = await phonePage(browser);
  try {
    await page.evaluateOnNewDocument(() => {
      indexedDB.open = () => { throw new Error('no storage here'); };
    });
    await page.goto(url);
    await until('the home screen', async () => {
      const d = await dump(page);
      return d && shows(d, 'TAP TO PLAY');
    });
    assert.equal(await page.evaluate(() => Module.archerNoStorage), true);
    const notice = await page.$eval('#notice', (n) => ({ shown: getComputedStyle(n).display !== 'none', text: n.textContent }));
    assert.ok(notice.shown && /no storage/.test(notice.text), JSON.stringify(notice));
    await page.evaluate(() => Module.archerPersist());
    assert.equal(await page.evaluate(() => Module.archerFlushes + (Module.archerFlushing() ? 1 : 0)), 0);
  } finally {
    await page.close();
  }
});

// A browser without what the game needs: the page says which, instead of staying blank.
// (A browser without WebAssembly is one whose page has none: it is taken away before the
// page's scripts run.)
for (const { missing, args, prepare, message } of [
  { missing: 'WebGL', args: ['--disable-webgl', '--disable-3d-apis'], message: /needs WebGL/ },
  { missing: 'WebAssembly', args: [], prepare: () => { delete window.WebAssembly; }, message: /needs WebAssembly/ },
]) {
  test(`without ${missing} the page says so instead of staying blank`, async () => {
    const plain = await launch({ extraArgs: args });
    try {
      const page = await phonePage(plain);
      if (prepare) await page.evaluateOnNewDocument(prepare);
      await page.goto(url);
      const text = await until('the message', () => page.evaluate(() => window.archerProblem));
      assert.match(text, message);
      const shown = await page.$eval('#problem', (p) => getComputedStyle(p).display !== 'none' && p.getBoundingClientRect().height > 0);
      assert.ok(shown);
      assert.equal(await page.evaluate(() => !!window.Module), false, 'the game is not started');
    } finally {
      await plain.close();
    }
  });
}

// A desktop browser: a wide window shows the game letterboxed 9:16, and the mouse plays.
test('on a wide desktop window the game is letterboxed 9:16 and the mouse plays it', async () => {
  const page = await browser.newPage();
  page.log = [];
  try {
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
    await page.goto(url + '?arg=--save-dir&arg=/run/save');
    await until('the home screen', async () => {
      const d = await dump(page);
      return d && shows(d, 'TAP TO PLAY');
    });
    const box = await page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height, scrollY: document.scrollingElement.scrollHeight };
    });
    assert.equal(box.height, 800);
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, JSON.stringify(box));
    assert.ok(Math.abs(box.left + box.width / 2 - 640) <= 1, 'centred');
    assert.ok(box.scrollY <= 800, 'nothing to scroll');
    const centre = await toPage(page, 360, 640);
    await page.mouse.click(centre.x, centre.y);
    await until('the tutorial', async () => shows(await dump(page), 'GOT IT'), { timeout: 30000 });
  } finally {
    await page.close();
  }
});

// The desktop program and the page play the same seeded script with the same fixed step.
test('a seeded script ends in the same scene as on the desktop', async () => {
  const desktop = [join(repo, 'build', 'debug', 'archer-duel'), join(repo, 'build', 'release', 'archer-duel')]
    .concat(process.env.ARCHER_DESKTOP_BINARY ? [process.env.ARCHER_DESKTOP_BINARY] : [])
    .reverse().find((f) => existsSync(f));
  assert.ok(desktop, 'a desktop build (make test builds build/debug/archer-duel)');
  const dir = mkdtempSync(join(tmpdir(), 'archer-web-replay-'));
  try {
    const scriptFile = join(dir, 'duel.script');
    execFileSync('sh', ['-c', 'cat > "$0"', scriptFile], { input: script });
    execFileSync(desktop, ['--headless', '--script', scriptFile, '--save-dir', join(dir, 'save'),
      '--dump', join(dir, 'dump.json')], { env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
    const onDesktop = JSON.parse(readFileSync(join(dir, 'dump.json'), 'utf8'));

    const page = await phonePage(browser);
    try {
      await page.goto(url + '?fast=10&script=extra/duel.script&dump&arg=--save-dir&arg=/run/save');
      await until('the script to end', () => page.evaluate(() => window.archerExitCode !== undefined), { timeout: 120000 });
      assert.equal(await page.evaluate(() => window.archerExitCode), 0);
      const inBrowser = JSON.parse(await page.evaluate(() => Module.FS.readFile('/run/dump.json', { encoding: 'utf8' })));
      const { differences, compared } = compareDumps(onDesktop, inBrowser);
      console.log(`# ${compared} values compared, ${differences.length} differ`);
      assert.deepEqual(differences, []);
    } finally {
      await page.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
