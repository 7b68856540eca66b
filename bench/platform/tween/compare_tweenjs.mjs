// Runs the tween benchmark's workload on tween.js under node and prints its cost of one update
// beside ours: 10,000 concurrent position tweens ({x, y, z} objects), 2 s each, quadratic
// ease-out, endless back-and-forth loops, stepped at 60 frames per second.
//
//   node bench/platform/tween/compare_tweenjs.mjs [path/to/bench_platform_tween]
//
// The first run installs tween.js into node_modules beside this file (npm, ignored by git). The
// C++ side defaults to the release build (scripts/bench builds it); without it only tween.js's
// figure is printed.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../../..');
if (!existsSync(join(here, 'node_modules', '@tweenjs', 'tween.js'))) {
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--no-package-lock'],
               { cwd: here, stdio: 'inherit' });
}
const TWEEN = createRequire(join(here, 'package.json'))('@tweenjs/tween.js');

const kTweens = 10000;
const kFrameMs = 1000 / 60;

function tweenJsMicroseconds() {
  const group = new TWEEN.Group();
  for (let i = 0; i < kTweens; ++i) {
    const position = { x: i * 0.01, y: 0, z: -i * 0.02 };
    const target = { x: 100 - i * 0.01, y: 5 + i * 0.001, z: i * 0.03 };
    const tween = new TWEEN.Tween(position, group)
      .to(target, 2000)
      .easing(TWEEN.Easing.Quadratic.Out)
      .repeat(Infinity)
      .yoyo(true);
    tween.start(0);
  }
  let now = 0;
  const step = () => { now += kFrameMs; group.update(now); };
  for (let i = 0; i < 2000; ++i) step();  // let the JIT settle
  // The best of several batches, as Google Benchmark's repeated runs settle on the steady cost.
  let best = Infinity;
  for (let batch = 0; batch < 10; ++batch) {
    const updates = 500;
    const start = process.hrtime.bigint();
    for (let i = 0; i < updates; ++i) step();
    const micros = Number(process.hrtime.bigint() - start) / 1000 / updates;
    best = Math.min(best, micros);
  }
  if (group.getAll().length !== kTweens) throw new Error('tween.js lost tweens');
  return best;
}

function oursMicroseconds(binary) {
  const out = execFileSync(binary, ['--benchmark_filter=BM_Update10000PositionTweens$',
                                    '--benchmark_format=json', '--benchmark_repetitions=5',
                                    '--benchmark_report_aggregates_only=true'],
                           { encoding: 'utf8' });
  // Aggregates of an all-zero counter come out as NaN, which JSON does not allow.
  const runs = JSON.parse(out.replace(/\bNaN\b/g, 'null')).benchmarks;
  const median = runs.find((b) => b.aggregate_name === 'median') ?? runs[0];
  const scale = { ns: 1e-3, us: 1, ms: 1e3 }[median.time_unit];
  return { micros: median.real_time * scale, allocs: median.allocs_per_update };
}

const binary = process.argv[2] ?? join(root, 'build/release/bench/platform/tween/bench_platform_tween');
const theirs = tweenJsMicroseconds();
console.log('one update of 10,000 position tweens');
console.log(`  tween.js ${TWEEN.VERSION ?? ''} (node ${process.version}): ${theirs.toFixed(1)} us`);
if (existsSync(binary)) {
  const ours = oursMicroseconds(binary);
  console.log(`  rl_tween (C++):  ${ours.micros.toFixed(1)} us, ${ours.allocs} allocations per update`);
  console.log(`  ratio ours / tween.js: ${(ours.micros / theirs).toFixed(2)}`);
} else {
  console.log(`  rl_tween: no benchmark binary at ${binary}`);
}
