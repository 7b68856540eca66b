// The page's render-scale rules, case by case: what each pixel ratio starts at, and the scales a
// pattern of frame intervals steps through. Both the browser test and the suite's node test run
// them.

/// [pixel ratio, the scale it starts at]
export const renderScaleStarts = [[1, 1], [2, 1], [2.625, 0.76], [3, 0.67], [4, 0.6], [undefined, 1]];

let frame = 0;
/// [what, pixel ratio, seconds, frame interval (ms) at a scale and time, the scales it steps through]
export const renderScalePatterns = [
  ['frames that pay for their pixels, 60 ms at 1: down to the floor', 2, 30, (s) => 60 * s * s, [0.9, 0.8, 0.7, 0.6]],
  ['25 frames a second at any scale: the step down is undone, and none follows', 2, 30, () => 40, [0.9, 1]],
  ['a 0.7 s stall every 3 s', 2, 30, (s, t) => (t % 3000 < 1000 / 60 ? 700 : 1000 / 60), []],
  ['the page hidden for 10 s', 2, 30, (s, t) => (t > 5000 && t < 5017 ? 10000 : 1000 / 60), []],
  ['one frame in four late', 2, 30, () => (++frame % 4 ? 1000 / 60 : 1000 / 30), []],
  ['slow for 5 s, then on time: back up to the start', 2, 40, (s, t) => (t < 5000 ? 40 * s ** 4 : 1000 / 60), [0.9, 0.8, 0.9, 1]],
  ['on time only below 1: each retry of 1 waits twice as long', 2, 80, (s) => (s > 0.95 ? 40 : 1000 / 60), [0.9, 1, 0.9, 1, 0.9, 1, 0.9, 1, 0.9]],
  ['pixel ratio 3, on time: never above its start', 3, 30, () => 1000 / 60, []],
  ['pixel ratio 3, slow at any scale: back to its start', 3, 30, () => 40, [0.6, 0.67]],
];
