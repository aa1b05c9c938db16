// Speed check rows of the dialogs and the file flows: a message dialog, a
// three-file Save and opening three files again.
import { invoke, traceCalls, traceMark } from '../../shell/api.js';
import { stats, wait } from '../test-kit.js';
import { paintedInParts } from './speed-check-frames.js';

const round1 = (ms) => Math.round(ms * 10) / 10;

// Where a flow's time goes: per pass, each command's send and reply ("<"), the
// flow's marks and the frames' starts, in milliseconds after the pass began;
// `split` gives each step's median over the passes, in the order of time.
export function flowTrace() {
  const passes = [];
  let list = null;
  let started = 0;
  let frame = 0;
  const onFrame = (at) => {
    list.push({ name: 'frame', at });
    frame = requestAnimationFrame(onFrame);
  };
  const trace = {
    start() {
      list = [];
      traceCalls(list);
      frame = requestAnimationFrame(onFrame);
      started = performance.now();
      return started;
    },
    stop(ended) {
      traceCalls(null);
      cancelAnimationFrame(frame);
      const seen = new Map();
      const pass = new Map();
      const put = (name, at) => {
        const k = (seen.get(name) ?? 0) + 1;
        seen.set(name, k);
        pass.set(k > 1 ? `${name}#${k}` : name, at - started);
      };
      for (const entry of [...list].sort((a, b) => a.at - b.at)) put(entry.name, entry.at);
      for (const entry of list) if (entry.back != null) put(`${entry.name}<`, entry.back);
      put('end', ended);
      passes.push(pass);
    },
    // The end of an open's pass: marked opened, live and painted; answers the pass's time.
    // `parts`: where the painting's time went goes onto it (the same two frames).
    async timeToPainted(pace, parts = null) {
      traceMark('opened');
      await pace.live();
      traceMark('live');
      const ended = parts ? await paintedInParts(started, parts) : await pace.painted();
      trace.stop(ended);
      return ended - started;
    },
    split() {
      const times = new Map();
      for (const pass of passes) for (const [label, ms] of pass) times.set(label, [...(times.get(label) ?? []), ms]);
      const medians = [...times].map(([label, all]) => [label, stats(all).median, all.length]);
      medians.sort((a, b) => a[1] - b[1]);
      return Object.fromEntries(medians.map(([label, ms, n]) => [label, n === passes.length ? round1(ms) : `${round1(ms)} (${n})`]));
    },
  };
  return trace;
}

// `dialogOpen`: a message shown until painted, 30 times; each sample's parts go onto `parts`.
export async function dialogOpenRow(dialogs, parts) {
  const times = [];
  for (let i = 0; i < 30; i++) {
    const started = performance.now();
    const answer = dialogs.showMessage({
      title: 'Speed check',
      text: 'A dialog with scrim and shadow.',
      buttons: [{ id: 'ok', label: 'OK', primary: true }],
    });
    times.push((await paintedInParts(started, parts)) - started);
    dialogs.cancelDialog();
    await answer;
    await wait(20);
  }
  return stats(times);
}

// A comment line holding the pass number at the top of every file of the
// project, shown and taken by the page before the Save that follows, as it is
// by the time a learner's hand reaches Ctrl+S. Answers the tabs' saved texts.
async function typeCommentLines(S, project, pass, pace) {
  const own = S.tabs.filter((tab) => tab.projectId === project.id);
  for (const tab of own) {
    const changes = { from: 0, insert: `<!-- pass ${pass} -->\n` };
    if (tab.view) tab.view.dispatch({ changes, userEvent: 'input.type' });
    else tab.state = tab.state.update({ changes }).state;
  }
  await pace.done();
  await pace.painted();
  return { own, before: own.map((tab) => tab.savedDoc) };
}

// One Save until painted; its parts go onto `parts`.
async function timedSave(flows, trace, parts) {
  const started = trace.start();
  await flows.saveFlow();
  traceMark('saved');
  const ended = await paintedInParts(started, parts);
  trace.stop(ended);
  return ended - started;
}

// `save3Files`: a comment line at the top of every file, then Save until painted, 10 times.
export async function save3FilesRow(S, flows, project, pace, problem, trace = flowTrace(), parts = []) {
  const times = [];
  for (let pass = 1; pass <= 10; pass++) {
    const { own, before } = await typeCommentLines(S, project, pass, pace);
    times.push(await timedSave(flows, trace, parts));
    if (own.some((tab, i) => tab.savedDoc === before[i])) problem(`Save ${pass} did not write the files`);
    await wait(30);
  }
  return stats(times);
}

const SAVED_LABEL_WAIT_MS = 3000;

// A figure of our own beside `save3Files`: the same Save once the button's
// "Saved!" of the last one has gone back to "Save", as it has for a learner's
// Save a while after the one before; the row's Saves come too soon for that.
export async function saveLabelShownFigure(S, flows, project, pace, problem, parts = []) {
  const label = () => document.querySelector('#btn-save .label')?.textContent;
  const times = [];
  for (let pass = 1; pass <= 5; pass++) {
    const end = performance.now() + SAVED_LABEL_WAIT_MS;
    while (label() !== 'Save' && performance.now() < end) await wait(10);
    if (label() !== 'Save') problem('the Save button still says ' + JSON.stringify(label()));
    await typeCommentLines(S, project, `label ${pass}`, pace);
    times.push(await timedSave(flows, flowTrace(), parts));
  }
  return stats(times);
}

// `open3Files`: the three closed and opened again, until live and painted, 10 times.
// The Open starts once the close is shown and the page the window went to is
// live, as it is by the time a learner has picked the files again.
export async function open3FilesRow(S, flows, paths, pace, problem, step, trace = flowTrace(), parts = []) {
  if (paths.length < 3) throw new Error('open3Files needs three files, there are ' + paths.length);
  const times = [];
  for (let pass = 1; pass <= 10; pass++) {
    step('open3Files, open ' + pass);
    const three = S.tabs.filter((tab) => paths.includes(tab.path));
    for (const tab of three) tab.savedDoc = tab.state.doc;
    for (const tab of three) await flows.closeTabFlow(tab.path);
    if (S.tabs.some((tab) => paths.includes(tab.path))) problem('a tab did not close before the Open');
    await pace.rest();
    trace.start();
    await flows.__openList(paths);
    times.push(await trace.timeToPainted(pace, parts));
    if (!paths.every((path) => S.tabs.some((tab) => tab.path === path)) || !S.activePath) {
      problem('the files did not open and show');
    }
    await pace.done();
  }
  return stats(times);
}

export const saveFolder = () => invoke('test_temp_folder', { name: 'save' });
