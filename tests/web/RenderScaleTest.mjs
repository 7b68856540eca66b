// The page's render-scale rules (web/render-scale.js) on the cases the browser test runs too
// (web/test/render-scale-cases.mjs): they touch no page, so node runs them without a browser.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

import { renderScalePatterns, renderScaleStarts } from '../../web/test/render-scale-cases.mjs';

const source = readFileSync(new URL('../../web/render-scale.js', import.meta.url), 'utf8');
const context = vm.createContext({});
vm.runInContext(source, context);
const rules = context.RescueLineRenderScale;

/// The rules fed frames `ms(scale, time)` apart for `seconds`; each change as [seconds, scale].
function changes(devicePixelRatio, seconds, ms) {
  const picker = new rules.Picker(devicePixelRatio);
  const out = [];
  for (let time = 0; time < seconds * 1000;) {
    time += ms(picker.scale, time);
    const change = picker.frame(time);
    if (change) out.push([time / 1000, change.scale]);
  }
  return out;
}

for (const [ratio, start] of [...renderScaleStarts, [0, 1]]) {
  test(`pixel ratio ${ratio} starts at ${start} and steady 60 Hz frames keep it`, () => {
    assert.equal(rules.startScale(ratio), start);
    assert.deepEqual(changes(ratio, 10, () => 1000 / 60), []);
  });
}

for (const [what, ratio, seconds, ms, scales] of renderScalePatterns) {
  test(`${what}: steps through ${JSON.stringify(scales)}, two seconds apart at least`, () => {
    const got = changes(ratio, seconds, ms);
    assert.deepEqual(got.map((c) => c[1]), scales);
    const gaps = got.map((c, i) => c[0] - (i ? got[i - 1][0] : 0));
    assert.ok(gaps.every((g) => g >= 1.99), `changes at ${got.map((c) => c[0].toFixed(2)).join(', ')} s`);
    if (what.startsWith('on time only below 1')) {
      const waits = gaps.filter((g, i) => got[i][1] === 1);
      assert.ok(waits.every((w, i) => i === 0 || w > 1.8 * waits[i - 1]), `raised after ${waits.map((w) => w.toFixed(1)).join(', ')} s`);
    }
  });
}
