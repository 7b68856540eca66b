// Writes ease_reference.json beside this file: the value of every ease at sample points, taken
// from the npm package "penner" (0.1.3), a direct port of the classic easing equations, so the
// C++ eases are checked against an implementation that is not ours.
//
// Run from anywhere (needs node and npm; installs the package into a temporary folder):
//   node tests/platform/tween/data/make_ease_reference.mjs
//
// Why this package: it keeps the classic parameters of the standard set (back overshoot 1.70158,
// in-out 1.70158 x 1.525; elastic amplitude 1, period 0.3, in-out 0.45). Other popular packages
// change them: d3-ease uses the plain overshoot for back in-out and renormalises exponential and
// elastic curves; tween.js uses a period of 0.4 for elastic. The end points 0 and 1 are left out
// of the table: this port misses them for in-out exponential and the elastic curves (its early
// returns lost their `return`), and the library pins every curve to exactly 0 and 1 there, which
// the tests check on their own.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const prefix = mkdtempSync(join(tmpdir(), 'ease-reference-'));
try {
  execFileSync('npm', ['install', '--no-save', '--no-audit', '--no-fund', '--prefix', prefix,
                       'penner@0.1.3'], { stdio: 'inherit' });
  const penner = createRequire(join(prefix, 'package.json'))('penner');

  const names = ['Linear'];
  for (const family of ['Sine', 'Quad', 'Cubic', 'Quart', 'Quint', 'Expo', 'Circ', 'Elastic',
                        'Back', 'Bounce']) {
    names.push(`In${family}`, `Out${family}`, `InOut${family}`);
  }
  const samples = [0.001, 1 / 3, 2 / 3, 0.999];
  for (let i = 1; i < 50; ++i) samples.push(i / 50);
  samples.sort((a, b) => a - b);

  const eases = {};
  for (const name of names) {
    const f = name === 'Linear' ? penner.linear : penner[`ease${name}`];
    if (typeof f !== 'function') throw new Error(`penner has no ease for ${name}`);
    // (time, begin, change, duration) = (t, 0, 1, 1) gives the eased share itself.
    eases[name] = samples.map((t) => f(t, 0, 1, 1));
  }
  // One line per ease keeps the table readable and its diffs small.
  const lines = names.map((name) => `  ${JSON.stringify(name)}: ${JSON.stringify(eases[name])}`);
  const text = `{"source": "npm penner@0.1.3",\n "samples": ${JSON.stringify(samples)},\n` +
               ` "eases": {\n${lines.join(',\n')}\n }\n}\n`;
  JSON.parse(text);
  writeFileSync(join(here, 'ease_reference.json'), text);
  console.log(`wrote ${names.length} eases x ${samples.length} samples`);
} finally {
  rmSync(prefix, { recursive: true, force: true });
}
