// The page's render-scale rules (web/render-scale.js), run on frame times of the test's own: they
// touch no page, so node runs them without a browser.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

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

const kFrame = 1000 / 60;

for (const [ratio, start] of [[1, 1], [2, 1], [2.625, 0.76], [3, 0.67], [4, 0.6], [undefined, 1], [0, 1]]) {
  test(`pixel ratio ${ratio} starts at ${start} and steady 60 Hz frames keep it`, () => {
    assert.equal(rules.startScale(ratio), start);
    assert.deepEqual(changes(ratio, 10, () => kFrame), []);
  });
}

let frame = 0;
const patterns = [
  // [what, pixel ratio, seconds, frame interval (ms), the scales it steps through]
  ['frames that pay for their pixels, 60 ms at 1: down to the floor', 2, 30, (s) => 60 * s * s, [0.9, 0.8, 0.7, 0.6]],
  ['25 frames a second at any scale: the step down is undone, and none follows', 2, 30, () => 40, [0.9, 1]],
  ['a 0.7 s stall every 3 s', 2, 30, (s, t) => (t % 3000 < kFrame ? 700 : kFrame), []],
  ['the page hidden for 10 s', 2, 30, (s, t) => (t > 5000 && t < 5017 ? 10000 : kFrame), []],
  ['one frame in four late', 2, 30, () => (++frame % 4 ? kFrame : 2 * kFrame), []],
  ['slow for 5 s, then on time: back up to the start', 2, 40, (s, t) => (t < 5000 ? 40 * s ** 4 : kFrame), [0.9, 0.8, 0.9, 1]],
  ['on time only below 1', 2, 80, (s) => (s > 0.95 ? 40 : kFrame), [0.9, 1, 0.9, 1, 0.9, 1, 0.9, 1, 0.9]],
  ['pixel ratio 3, on time: never above its start', 3, 30, () => kFrame, []],
  ['pixel ratio 3, slow at any scale: back to its start', 3, 30, () => 40, [0.6, 0.67]],
];
for (const [what, ratio, seconds, ms, scales] of patterns) {
  test(`${what}: steps through ${JSON.stringify(scales)}, two seconds apart at least`, () => {
    const got = changes(ratio, seconds, ms);
    assert.deepEqual(got.map((c) => c[1]), scales);
    const gaps = got.map((c, i) => c[0] - (i ? got[i - 1][0] : 0));
    assert.ok(gaps.every((g) => g >= 1.99), `changes at ${got.map((c) => c[0].toFixed(2)).join(', ')} s`);
  });
}

test('a raise the device cannot hold is retried ever more rarely', () => {
  const got = changes(2, 80, (s) => (s > 0.95 ? 40 : kFrame));
  const gaps = got.map((c, i) => c[0] - (i ? got[i - 1][0] : 0));
  const waits = gaps.filter((g, i) => got[i][1] === 1);
  assert.ok(waits.length >= 3);
  assert.ok(waits.every((w, i) => i === 0 || w > 1.8 * waits[i - 1]), `raised after ${waits.map((w) => w.toFixed(1)).join(', ')} s`);
});
