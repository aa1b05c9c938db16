// The speed check's waits in a world of fake time: a frame clock that ticks
// every 16 ms and a preview that answers late. A sample that waits for the
// preview is never shorter than the preview's delay, and `painted` always ends
// on the second frame after it starts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fakeBridge } from './page-fakes.mjs';

const FRAME = 16;
const POLL = 1;

// Virtual time: timers, posted messages and animation frames run in time order, as soon as
// the page code has nothing left to do, so a run of minutes takes milliseconds.
// Timers nest as in the web engine: one set inside a timer's callback (or the
// promise reactions after it) is one deeper, and past five deep it waits at least 4 ms.
function fakeTime() {
  let now = 0;
  let seq = 0;
  let nesting = 0;
  const timers = [];
  const add = (at, fn, level = 0) => {
    timers.push({ at, fn, level, seq: ++seq });
    return seq;
  };
  // Messages the page posts to itself come as tasks of their own, at once.
  const listeners = new Set();
  const postMessage = (data) => add(now, () => [...listeners].forEach((fn) => fn({ data, source: globalThis })));
  const fakes = {
    setTimeout: (fn, ms = 0) => {
      const level = nesting + 1;
      const wanted = Math.max(0, Number(ms) || 0);
      return add(now + (level > 5 ? Math.max(4, wanted) : wanted), fn, level);
    },
    clearTimeout: (id) => {
      const at = timers.findIndex((timer) => timer.seq === id);
      if (at >= 0) timers.splice(at, 1);
    },
    requestAnimationFrame: (fn) => {
      const frame = (Math.floor(now / FRAME) + 1) * FRAME;
      add(frame, () => fn(frame));
    },
    postMessage,
    addEventListener: (type, fn) => type === 'message' && listeners.add(fn),
    removeEventListener: (type, fn) => listeners.delete(fn),
    performance: { now: () => now },
  };
  const saved = Object.fromEntries(Object.keys(fakes).map((key) => [key, Object.getOwnPropertyDescriptor(globalThis, key)]));
  const idle = () => new Promise((resolve) => setImmediate(resolve));
  return {
    now: () => now,
    after: (ms, fn) => add(now + ms, fn),
    async run(body) {
      for (const [key, value] of Object.entries(fakes)) Object.defineProperty(globalThis, key, { value, configurable: true, writable: true });
      let finished = false;
      const result = body().finally(() => (finished = true));
      // A failed check ends the run and fails its own test, not the next one.
      result.catch(() => {});
      try {
        for (;;) {
          await idle();
          if (finished) break;
          assert.ok(timers.length, 'the page code waits for nothing that will come');
          timers.sort((a, b) => a.at - b.at || a.seq - b.seq);
          const next = timers.shift();
          now = Math.max(now, next.at);
          nesting = next.level;
          next.fn();
        }
      } finally {
        for (const [key, descriptor] of Object.entries(saved)) {
          if (descriptor) Object.defineProperty(globalThis, key, descriptor);
          else delete globalThis[key];
        }
      }
      return result;
    },
  };
}

// The preview's state as the pane keeps it; `busy(ms)` is a change it answers `ms` later.
function latePreview(time) {
  const P = { phase: 'live', out: null, pendingHtml: null, pendingCss: new Map() };
  let answers = 0;
  const busy = (ms, phase) => {
    const mine = ++answers;
    P.out = 'page';
    if (phase) P.phase = phase;
    time.after(ms, () => {
      if (mine !== answers) return;
      P.out = null;
      P.phase = 'live';
    });
  };
  return { P, busy };
}

const bridge = fakeBridge();
globalThis.__TRELVIK_IPC__ = bridge;
const { pacing } = await import('../../ui/test-modes/speed-check/speed-check.js');
const { KEY_GAP_MS, typingRows, hugeRows, untilDone, untilPainted } = await import('../../ui/test-modes/speed-check/speed-check-typing.js');

// An editor view over one text; a change goes to the preview, which answers `delay` later.
function fakeView(text, onChange = () => {}) {
  const view = {
    state: { doc: { text, toString: () => view.state.doc.text } },
    scrollDOM: { scrollTop: 0 },
    dispatch({ changes }) {
      const t = view.state.doc.text;
      view.state = { doc: { text: t.slice(0, changes.from) + changes.insert + t.slice(changes.from), toString: () => view.state.doc.text } };
      onChange();
    },
  };
  return view;
}

test('painted ends on the second frame after it starts, wherever in a frame it starts', async () => {
  const time = fakeTime();
  const { P } = latePreview(time);
  const pace = pacing(() => P, () => {});
  await time.run(async () => {
    for (let i = 0; i < 64; i++) {
      const started = performance.now();
      const end = await pace.painted();
      assert.equal(end, performance.now(), 'painted answers the time of its frame');
      const frames = Math.floor(end / FRAME) - Math.floor(started / FRAME);
      assert.equal(frames, 2, `painted from ${started} ended at ${end}`);
      await new Promise((resolve) => setTimeout(resolve, 4.25));
    }
  });
});

test('a key that waits for the preview takes at least its delay, and two frames after it', async () => {
  for (const delay of [0, 3, 16, 40, KEY_GAP_MS, 250, 2999]) {
    const time = fakeTime();
    const { P, busy } = latePreview(time);
    const problems = [];
    const pace = pacing(() => P, (text) => problems.push(text));
    const view = fakeView('<p>Space is very big</p>', () => busy(delay));
    const ms = await time.run(async () => {
      const samples = [];
      for (let i = 0; i < 12; i++) {
        const started = performance.now();
        samples.push(await pace.key(view, 'Space is very big', i, untilDone(pace)));
        assert.ok(performance.now() - started >= KEY_GAP_MS, 'keys come at most one per 90 ms');
      }
      return samples;
    });
    for (const sample of ms) {
      assert.ok(sample >= delay + FRAME && sample <= delay + POLL + 2 * FRAME, `delay ${delay}: a sample of ${sample} ms`);
    }
    assert.ok(view.state.doc.toString().startsWith('<p>Space is very big109876543210'), view.state.doc.toString());
    assert.deepEqual(problems, []);
  }
});

test('the preview polls look every 1 ms, however deep in timers the keys and switches come', async () => {
  const time = fakeTime();
  const { P, busy } = latePreview(time);
  // The times a poll looked at the preview (either poll reads `phase` or `out` first).
  const looks = [];
  const look = () => looks.at(-1) !== time.now() && looks.push(time.now());
  const watched = new Proxy(P, { get: (target, key) => ((key === 'out' || key === 'phase') && look(), target[key]) });
  const pace = pacing(() => watched, () => {});
  const view = fakeView('<p>Space is very big</p>', () => busy(20));
  const stretched = await time.run(async () => {
    // The fake engine stretches a chain of timers as the real one does.
    const t0 = performance.now();
    for (let i = 0; i < 10; i++) await new Promise((resolve) => setTimeout(resolve, 1));
    const chain = performance.now() - t0;
    for (let i = 0; i < 8; i++) {
      looks.length = 0;
      await pace.key(view, 'Space is very big', i, untilDone(pace));
      const gaps = () => new Set(looks.slice(1).map((at, k) => at - looks[k]));
      assert.ok(looks.length >= 21, 'the poll looked ' + looks.length + ' times');
      assert.deepEqual([...gaps()], [POLL], `key ${i}: looks at ${looks.join(', ')}`);
      looks.length = 0;
      busy(120, 'loading');
      await pace.live();
      assert.ok(looks.length >= 121, 'the live poll looked ' + looks.length + ' times');
      assert.deepEqual([...gaps()], [POLL], `live after key ${i}: looks at ${looks.join(', ')}`);
    }
    return chain;
  });
  assert.ok(stretched > 20, 'ten nested 1 ms timers took ' + stretched + ' ms');
});

test('a preview that never answers is waited for 3 s, and named as a problem', async () => {
  const time = fakeTime();
  const { P, busy } = latePreview(time);
  const problems = [];
  const pace = pacing(() => P, (text) => problems.push(text));
  const view = fakeView('Space is very big', () => busy(60000));
  const ms = await time.run(() => pace.key(view, 'Space is very big', 0, untilDone(pace)));
  assert.ok(ms >= 3000 && ms <= 3000 + POLL + 2 * FRAME, 'the sample: ' + ms);
  assert.deepEqual(problems, ['the preview did not finish within 3 s']);
  const painted = await time.run(() => pace.key(view, 'Space is very big', 1, untilPainted(pace)));
  assert.ok(painted > FRAME && painted <= 2 * FRAME, 'a sample until painted: ' + painted);
});

// The Space club as `open_sample` gives it, and the flows the rows use.
function fakeApp(time, preview, delay) {
  const S = { tabs: [], projects: new Map(), ed: { view: null }, activePath: null, steps: null, prefs: {} };
  let projects = 0;
  const tabOf = (path) => S.tabs.find((tab) => tab.path === path);
  const flows = {
    async __openContent(content) {
      const project = { id: content.id + ++projects };
      S.projects.set(project.id, project);
      for (const file of content.files) {
        const path = '/' + project.id + '/' + file.name;
        const tab = { path, name: file.name, projectId: project.id, view: fakeView(file.code, () => preview.busy(delay)) };
        Object.defineProperty(tab, 'state', { get: () => tab.view.state });
        S.tabs.push(tab);
      }
      switchTo(S.tabs.find((tab) => tab.projectId === project.id).path);
      return project;
    },
    async closeTabFlow(path) {
      S.tabs = S.tabs.filter((tab) => tab.path !== path);
    },
  };
  // A switch shows the tab's page by a morph, or by a load in another project.
  function switchTo(path) {
    const before = tabOf(S.activePath);
    const tab = tabOf(path);
    S.activePath = path;
    S.ed.view = tab.view;
    preview.busy(delay, before && before.projectId !== tab.projectId ? 'loading' : 'live');
    S.steps?.push([1, 1, 1, 1, 1]);
  }
  const ctx = {
    flows,
    preview: { postToPage() {}, __probe: async () => ({ names: [] }) },
  };
  S.E = { codeElements: () => [], alignPage: () => {} };
  return { S, ctx, switchTo };
}

const CLUB = {
  id: 'space-club',
  name: 'Space club',
  files: [
    { name: 'my-page.html', code: '<h1>Welcome to space!</h1>\n<p>Space is very big</p>\n' },
    { name: 'planets.html', code: '<h1>My planets</h1>\n' },
    { name: 'style.css', code: 'body {\n  padding: 16px;\n}\n' },
  ],
};

test('the typing rows: keys and switches that wait for the preview never take less than its delay', async () => {
  const DELAY = 200;
  const time = fakeTime();
  const preview = latePreview(time);
  bridge.calls.length = 0;
  const { S, ctx, switchTo } = fakeApp(time, preview, DELAY);
  const answers = globalThis.__TRELVIK_IPC__;
  answers.invoke = (cmd) => Promise.resolve(cmd === 'open_sample' ? structuredClone(CLUB) : null);
  const problems = [];
  const pace = pacing(() => preview.P, (text) => problems.push(text));
  const rows = {}, report = {}, side = {};
  const bag = { ctx, S, pace, rows, report, side, step: () => {}, problem: (text) => problems.push(text), switchTo };
  await time.run(async () => {
    const opened = await typingRows(bag);
    await hugeRows(bag, opened);
  });
  assert.deepEqual(problems, []);

  const waitsForPreview = ['keyHtml', 'keyCss', 'tabSwitch', 'keyLong', 'tabSwitchOtherProject', 'keyHuge'];
  const paintedOnly = ['keyLetter', 'keyHugeLetter'];
  const within = (stats, low, high, what) => {
    for (const key of ['median', 'p95', 'max']) assert.ok(stats[key] > low && stats[key] <= high, `${what} ${key} ${stats[key]}, not in (${low}, ${high}]`);
  };
  for (const name of waitsForPreview) within(rows[name], DELAY + FRAME, DELAY + POLL + 2 * FRAME + 0.1, name);
  for (const name of paintedOnly) within(rows[name], FRAME, 2 * FRAME, name);
  within(side.paintFloor, FRAME, 2 * FRAME, 'paintFloor');
  const counts = Object.fromEntries([...waitsForPreview, ...paintedOnly].map((name) => [name, rows[name].n]));
  assert.deepEqual(counts, { keyHtml: 60, keyCss: 60, tabSwitch: 40, keyLong: 60, tabSwitchOtherProject: 20, keyHuge: 40, keyLetter: 60, keyHugeLetter: 40 });
  // A switch is done when its preview is: never sooner than the delay either.
  assert.ok(report.tabSwitchParts.done.median >= DELAY, 'tabSwitchParts.done ' + report.tabSwitchParts.done.median);
  for (const name of ['keyBurst', 'previewScroll', 'codeScrollHuge']) assert.equal(rows[name].median, FRAME, name);
  assert.equal(S.tabs.find((tab) => tab.name === 'my-page.html').state.doc.toString().match(/big(\d*)/)[1].length, 160);
});
