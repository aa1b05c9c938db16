// Splits a sample that ends "until painted" into where its time went: the sample's own
// script, the style and layout of its change, the rest of the task it ran in (the paint,
// when a frame's callbacks ran it), the wait for the first frame, that frame's
// callbacks, style and layout and paint, and the wait for the second frame.
import { stats, nextFrame } from '../test-kit.js';

const PARTS = ['script', 'styleLayout', 'restOfTask', 'toFrame', 'callbacks', 'frameLayout', 'framePaint', 'toSecond'];

// The task after this one: it runs once the rendering update that called us is done.
const nextTask = () =>
  new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve(performance.now());
    };
    channel.port2.postMessage(0);
  });

const layOut = () => {
  void document.documentElement.getBoundingClientRect();
  void document.body.offsetHeight;
  return performance.now();
};

// Two frames as `painted` waits for them; pushes the parts of the time since `started`
// onto `into` and answers the time of the second frame. Layout is forced where the
// engine would do it next anyway: at the script's end and after a frame's callbacks.
export async function paintedInParts(started, into) {
  const scriptEnd = performance.now();
  // Without a page (a fake clock in the node tests) there is nothing to split: the two frames alone.
  if (typeof document === 'undefined') {
    await nextFrame();
    await nextFrame();
    return performance.now();
  }
  const laidOut = layOut();
  // The frame is asked for first, so that the split waits for the same frames as `painted`.
  const firstFrame = new Promise((resolve) =>
    requestAnimationFrame((frameStart) => {
      const callbacksEnd = performance.now();
      resolve({ frameStart, callbacksEnd, laidOut: layOut(), rendered: nextTask() });
    }),
  );
  const taskEnd = await nextTask();
  const first = await firstFrame;
  const rendered = await first.rendered;
  const second = await new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now())));
  // A frame whose start lies before the task ended counts from the task's end.
  const frameStart = Math.max(taskEnd, first.frameStart);
  into.push([
    scriptEnd - started,
    laidOut - scriptEnd,
    taskEnd - laidOut,
    frameStart - taskEnd,
    first.callbacksEnd - frameStart,
    first.laidOut - first.callbacksEnd,
    rendered - first.laidOut,
    second - rendered,
  ]);
  return second;
}

// The medians and tails of each part, under the parts' names.
export function partStats(samples) {
  return Object.fromEntries(PARTS.map((name, k) => [name, stats(samples.map((parts) => parts[k]))]));
}

// The preview's answer to each sample: when it came after the sample's start, the
// helper's own time for the update, and when the first frame after the start came.
export function pageAnswers() {
  const times = { answerAt: [], helper: [], firstFrameAt: [] };
  let started = 0;
  const onAnswer = (e) => {
    if (e.data?.t !== 'done' || !started) return;
    times.answerAt.push(performance.now() - started);
    times.helper.push(e.data.ms);
    started = 0;
  };
  globalThis.addEventListener?.('message', onAnswer);
  return {
    start(at) {
      started = at;
      globalThis.requestAnimationFrame?.(() => times.firstFrameAt.push(performance.now() - at));
    },
    stats() {
      globalThis.removeEventListener?.('message', onAnswer);
      return Object.fromEntries(Object.entries(times).map(([name, list]) => [name, stats(list)]));
    },
  };
}
