// The speed check's divider rows: frame intervals while the divider follows the
// pointer every frame, and the time from letting it go until painted.
import { frameIntervals, frameStats, stats, wait } from '../test-kit.js';

const DRAG_FRAMES = 180;
const DROPS = 10;
const DROP_STRIDE = 37;
const DROP_GAP_MS = 120;

// The pointer's x at frame i: 4 px a frame, back and forth across the main area
// less 350 px at each end, so the drag spends its time inside the two sides' limits.
export function dividerTarget(main, i) {
  const room = main.width - 700;
  return main.left + 330 + Math.abs(((4 * i) % (2 * room)) - room);
}

const $ = (id) => document.getElementById(id);

export async function dividerRows({ ctx, S, pace, rows, report, step, problem }) {
  const { divider } = ctx;
  step('dividerDrag');
  const main = $('main').getBoundingClientRect();
  divider.start();
  if ($('divider-ghost')?.hidden !== false) problem('the drag did not start: the side is not shown');
  const intervals = await frameIntervals(DRAG_FRAMES, (i) => divider.move(dividerTarget(main, i)));
  divider.end();
  rows.dividerDrag = frameStats(intervals);
  report.dragFrames = intervals.map(Math.round);
  await pace.painted();

  step('dividerDrop');
  const drops = [];
  for (let i = 0; i < DROPS; i++) {
    const begun = performance.now();
    divider.start();
    divider.move(dividerTarget(main, i * DROP_STRIDE));
    const started = performance.now();
    divider.end();
    drops.push((await pace.painted()) - started);
    const basis = /^0 0 ([\d.]+)px$/.exec($('left').style.flex)?.[1];
    const width = $('left').getBoundingClientRect().width;
    if (basis === undefined || Math.abs(width - Number(basis)) > 1)
      problem('drop ' + (i + 1) + ' left the left panel ' + Math.round(width) + ' px wide, not ' + basis);
    const left = DROP_GAP_MS - (performance.now() - begun);
    if (left > 0) await wait(left);
  }
  rows.dividerDrop = stats(drops);

  // Back to the even split, as a double-click on the divider does.
  $('left').style.flex = '';
  S.ed?.view.requestMeasure();
  await pace.rest();
}
