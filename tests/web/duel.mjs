// The seeded duel the browser tests play (the one tests/player/ScriptedDuelTest.cpp plays):
// a tap on the home screen, the tutorial's button, a draw back and down at 30 degrees from
// the middle of the screen, the release, and the arrow's flight to the first enemy's head.
export function duelScript(frames = 900) {
  const lines = ['archer-duel-script 1', 'seed 1', 'step 0.0166666675', 'screen 720 1280',
    '200 down 0 360 640', '202 up 0 360 640', '720 down 0 430 810', '722 up 0 430 810'];
  const r = (30 * Math.PI) / 180;
  let x = 500, y = 600;
  lines.push(`760 down 0 ${x} ${y}`);
  for (let i = 1; i <= 20; ++i) {
    const f = i / 20;
    x = 500 - f * 200 * Math.cos(r);
    y = 600 - f * 200 * Math.sin(r);
    lines.push(`${760 + i} move 0 ${x.toFixed(3)} ${y.toFixed(3)}`);
  }
  lines.push(`795 up 0 ${x.toFixed(3)} ${y.toFixed(3)}`, `end ${frames}`);
  return lines.join('\n') + '\n';
}

// Every value of two scene dumps side by side: numbers within `tolerance` (a dump writes
// floats as text), the rest equal. Objects are matched by their path and place among
// objects of that path. Returns what differs, as "where: a != b" lines.
export function compareDumps(a, b, tolerance = 1e-4) {
  const differences = [];
  let compared = 0;
  const walk = (x, y, where) => {
    if (typeof x === 'number' && typeof y === 'number') {
      ++compared;
      if (Math.abs(x - y) > tolerance * Math.max(1, Math.abs(x))) differences.push(`${where}: ${x} != ${y}`);
      return;
    }
    if (Array.isArray(x) && Array.isArray(y)) {
      if (x.length !== y.length) differences.push(`${where}: ${x.length} items != ${y.length}`);
      for (let i = 0; i < Math.min(x.length, y.length); ++i) walk(x[i], y[i], `${where}[${i}]`);
      return;
    }
    if (x && y && typeof x === 'object' && typeof y === 'object') {
      for (const k of new Set([...Object.keys(x), ...Object.keys(y)])) {
        if (!(k in x) || !(k in y)) differences.push(`${where}.${k}: only in ${k in x ? 'the first' : 'the second'}`);
        else walk(x[k], y[k], where ? `${where}.${k}` : k);
      }
      return;
    }
    ++compared;
    if (x !== y) differences.push(`${where}: ${JSON.stringify(x)} != ${JSON.stringify(y)}`);
  };
  const byPath = (d) => {
    const seen = new Map();
    const out = new Map();
    for (const o of d.objects || []) {
      const n = seen.get(o.path) || 0;
      seen.set(o.path, n + 1);
      out.set(`${o.path}#${n}`, o);
    }
    return out;
  };
  const { objects: oa, ...restA } = a;
  const { objects: ob, ...restB } = b;
  walk(restA, restB, '');
  const pa = byPath(a), pb = byPath(b);
  for (const k of new Set([...pa.keys(), ...pb.keys()])) {
    if (!pa.has(k) || !pb.has(k)) differences.push(`objects ${k}: only in ${pa.has(k) ? 'the first' : 'the second'}`);
    else walk(pa.get(k), pb.get(k), k);
  }
  return { differences, compared };
}
