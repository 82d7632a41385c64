// Figures of the browser build in headless Chromium at 390 x 844 (not a test: numbers for
// the README and for comparing builds). Run by `make web-measure`.
//   first load to the home screen; frames a second and frame times (the time between
//   animation frames, and the game's own turn inside each) on the home screen and in a duel
//   the automatic player plays; the page's memory at its peak.
import { readFileSync, readdirSync } from 'node:fs';
import { dump, launch, phonePage, shows, startServer, until } from './browser.mjs';

const seconds = Number(process.env.MEASURE_SECONDS || 10);

function pct(values, p) {
  const s = [...values].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))] : NaN;
}

// Times `seconds` of animation frames and of the game's turns inside them.
async function sample(page) {
  return page.evaluate((ms) => new Promise((done) => {
    const frames = [], turns = [];
    let turnStart = 0, last = 0;
    Module.preMainLoop = () => { turnStart = performance.now(); };
    Module.postMainLoop = () => { turns.push(performance.now() - turnStart); };
    const end = performance.now() + ms;
    const tick = (t) => {
      if (last) frames.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick);
      else {
        Module.preMainLoop = Module.postMainLoop = undefined;
        done({ frames, turns, wasm: Module.HEAP8.buffer.byteLength, js: performance.memory ? performance.memory.usedJSHeapSize : 0 });
      }
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

function report(name, s) {
  const fps = (1000 * s.frames.length) / s.frames.reduce((a, b) => a + b, 0);
  console.log(`${name}: ${fps.toFixed(1)} fps; frame p50 ${pct(s.frames, 50).toFixed(1)} ms, p99 ${pct(s.frames, 99).toFixed(1)} ms; ` +
    `game turn p50 ${pct(s.turns, 50).toFixed(1)} ms, p99 ${pct(s.turns, 99).toFixed(1)} ms (${s.turns.length} turns)`);
}

// The peak resident memory of the browser's renderer processes (the page's), from Linux:
// the processes under the browser's own.
function rendererPeakKb(browser) {
  const parent = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  const root = browser.process().pid;
  const under = (pid) => { for (let p = pid; p > 1; p = parent.get(p) || 0) if (p === root) return true; return false; };
  let peak = 0;
  for (const pid of parent.keys()) {
    if (!under(pid)) continue;
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const hwm = /VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (hwm) peak = Math.max(peak, Number(hwm[1]));
    } catch { /* gone */ }
  }
  return peak;
}

const { server, url } = await startServer();
const browser = await launch();
try {
  let page = await phonePage(browser);
  const start = Date.now();
  await page.goto(url);
  await until('the home screen', async () => {
    const d = await dump(page);
    return d && shows(d, 'TAP TO PLAY');
  });
  console.log(`first load to the home screen: ${Date.now() - start} ms`);
  const home = await sample(page);
  report('home screen', home);
  await page.close();

  page = await phonePage(browser);
  await page.goto(url + '?arg=--autoplay&arg=--levels&arg=5&arg=--save-dir&arg=/run/save');
  await until('a duel under way', async () => {
    const d = await dump(page);
    return d && d.objects.some((o) => o.path === 'Enemy' && o.active) && d.objects.some((o) => o.path === 'Arrow');
  }, { timeout: 120000 });
  const duel = await sample(page);
  report('duel (automatic player)', duel);
  const objects = (await dump(page)).objects.length;
  console.log(`duel scene: ${objects} objects`);
  console.log(`memory: wasm heap ${(duel.wasm / 1048576).toFixed(0)} MB, JS heap ${(duel.js / 1048576).toFixed(1)} MB, ` +
    `renderer peak resident ${(rendererPeakKb(browser) / 1024).toFixed(0)} MB`);
  await page.close();
} finally {
  await browser.close();
  server.close();
}
