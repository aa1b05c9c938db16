// The speed check: times the main actions of the interface on this machine,
// writes the report twice, stays idle for 30 s for an outside observer, and quits.
import { invoke } from '../../shell/api.js';
import { wait, speedFileName, reportText, optional, nextFrame, stats, pollEvery } from '../test-kit.js';
import { KEY_GAP_MS, typingRows, hugeRows } from './speed-check-typing.js';
import { dialogOpenRow, flowTrace, save3FilesRow, saveLabelShownFigure, open3FilesRow, saveFolder } from './speed-check-flows.js';
import { showMessage } from '../../dialogs/dialogs.js';
import { cancelDialog } from '../../dialogs/dialog-frame.js';
import * as tabs from '../../files/tabs.js';
import { helpRows } from './speed-check-help.js';
import { galleryRows } from './speed-check-gallery.js';
import { dividerRows } from './speed-check-divider.js';
import { partStats } from './speed-check-frames.js';

export const IDLE_MS = 30000;

// What the engine understands, asked through its own CSS support test.
const FEATURES = {
  flexbox: 'display: flex',
  grid: 'display: grid',
  has: 'selector(:has(a))',
  dvh: 'height: 1dvh',
  nesting: 'selector(& a)',
  colorMix: 'color: color-mix(in srgb, red, blue)',
  container: 'container-type: inline-size',
  subgrid: 'grid-template-columns: subgrid',
  textWrapBalance: 'text-wrap: balance',
};

export function features(css = globalThis.CSS) {
  const out = {};
  for (const [name, test] of Object.entries(FEATURES)) out[name] = Boolean(css?.supports?.(test));
  return out;
}

// The page's time origin plus its first paint, minus the launcher's start time.
export function launchToFirstPaint(timeOrigin, firstPaint, speedStart) {
  return Math.round(timeOrigin + firstPaint - speedStart);
}


// Two animation frames; the time of the second.
export async function painted() {
  await nextFrame();
  await nextFrame();
  return performance.now();
}

// The report's boot marks are the shell's four; later marks of ours go under side.
const BOOT_MARKS = ['boot', 'invokes', 'wired', 'fonts'];

function bootMarks() {
  const nav = performance.getEntriesByType('navigation')[0];
  const marks = window.__bootMarks ?? {};
  return {
    ...Object.fromEntries(BOOT_MARKS.filter((k) => k in marks).map((k) => [k, marks[k]])),
    firstPaint: window.__trelvikFirstPaint ?? null,
    nav: nav
      ? {
          responseEnd: Math.round(nav.responseEnd),
          domInteractive: Math.round(nav.domInteractive),
          domContentLoaded: Math.round(nav.domContentLoadedEventEnd),
        }
      : null,
    resources: performance
      .getEntriesByType('resource')
      .map((r) => r.name.split('/').pop() + ' ' + Math.round(r.startTime) + '+' + Math.round(r.duration)),
  };
}

// The waits every sample is paced with; a wait that runs out is a problem, not a stop.
export function pacing(P, problem) {
  // The time between one look of a poll and the next, over the whole run.
  const ticks = [];
  const pollUntil = async (test, ms, text) => {
    if (!(await pollEvery(1, test, ms, (gap) => ticks.push(gap)))) problem(text);
  };
  const pace = {
    pollTicks: () => stats(ticks),
    painted,
    done: () =>
      pollUntil(() => !P()?.out && !P()?.pendingHtml && !P()?.pendingCss?.size, 3000, 'the preview did not finish within 3 s'),
    live: () => pollUntil(() => P()?.phase === 'live' && !P()?.out, 5000, 'the page did not go live within 5 s'),
    async rest() {
      await pace.live();
      await pace.done();
      await wait(300);
    },
    // One digit after `text` as one editor change; keys come at most one per 90 ms.
    async key(view, text, i, sample) {
      const doc = view.state.doc.toString();
      let at = doc.indexOf(text);
      if (at < 0) {
        problem('keys went to the start: ' + JSON.stringify(text) + ' is not in the text');
        at = 0;
      } else at += text.length;
      const started = performance.now();
      view.dispatch({ changes: { from: at, insert: String(i % 10) }, userEvent: 'input.type' });
      const ms = await sample(started);
      const left = KEY_GAP_MS - (performance.now() - started);
      if (left > 0) await wait(left);
      return ms;
    },
  };
  return pace;
}

// Writes the report under a time-stamped name, then as the latest.
async function writeReport(report) {
  const text = reportText(report);
  await invoke('write_log_file', { name: speedFileName(new Date().toISOString()), text }).catch(() => {});
  await invoke('write_log_file', { name: 'speed-latest.json', text }).catch(() => {});
}

export async function run(ctx) {
  const S = (await optional('/shell/state.js')).S;
  const P = () => ctx.preview?.state;
  const problems = [];
  let current = 'start';
  const step = (name) => {
    current = name;
  };
  const problem = (text) => {
    const line = current + ': ' + text;
    if (!problems.includes(line)) problems.push(line);
  };
  const flags = S?.flags ?? window.__launchFlags ?? {};
  const speedStart = flags.speedStart ?? null;
  const report = { createdAt: new Date().toISOString(), speedStart, ua: navigator.userAgent };
  const rows = {};
  // Figures of our own (the two-frame floor, the huge page's line-up): after the report's own keys.
  const side = {};
  let pace = null;
  try {
    step('editor');
    await ctx.whenEditor?.();
    report.features = features();
    report.rows = rows;
    report.errors = problems;

    step('launch');
    if (speedStart) {
      const firstPaint = window.__trelvikFirstPaint;
      if (typeof firstPaint === 'number')
        rows.launchToFirstPaint = launchToFirstPaint(performance.timeOrigin, firstPaint, speedStart);
      else problem('the page has no first-paint mark');
      const open = S?.tabs?.length ?? 0;
      rows.reopenedTabs = open;
      const stored = S?.prefs?.session?.tabs?.length ?? 0;
      if (open < stored) problem(open + ' of the ' + stored + ' last tabs reopened');
    }

    // The timed rows in their order, each sample paced with `pacing` and
    // reduced with `stats` or `frameStats`.
    pace = pacing(P, problem);
    const bag = { ctx, S, pace, rows, report, side, step, problem, switchTo: tabs.switchTo };
    const opened = await typingRows(bag);

    step('dialogOpen');
    const dialogParts = [];
    rows.dialogOpen = await dialogOpenRow({ showMessage, cancelDialog }, dialogParts);
    side.dialogOpenParts = partStats(dialogParts);

    await helpRows(bag);
    await galleryRows(bag);
    await dividerRows(bag);
    await hugeRows(bag, opened);

    step('save3Files');
    const club = S.projects.get(opened.club.id);
    if (!club) throw new Error('the Space club is not open for save3Files');
    report.savedTo = await ctx.flows.__firstSaveTo(club, await saveFolder(), 'Speed club');
    // Save acts on the active project.
    tabs.switchTo(S.tabs.find((tab) => tab.projectId === club.id && tab.name === 'my-page.html').path);
    await pace.rest();
    // The figure first, so that the folder ends with what the row's tenth Save wrote.
    const labelParts = [];
    const labelShown = await saveLabelShownFigure(S, ctx.flows, club, pace, problem, labelParts);
    await pace.rest();
    const saving = flowTrace();
    const saveParts = [];
    rows.save3Files = await save3FilesRow(S, ctx.flows, club, pace, problem, saving, saveParts);
    side.save3FilesSplit = saving.split();
    side.save3FilesParts = partStats(saveParts);
    side.save3FilesLabelShown = labelShown;
    side.save3FilesLabelShownParts = partStats(labelParts);
    const paths = S.tabs.filter((tab) => tab.projectId === club.id).map((tab) => tab.path);
    const opening = flowTrace();
    const openParts = [];
    rows.open3Files = await open3FilesRow(S, ctx.flows, paths, pace, problem, step, opening, openParts);
    side.open3FilesSplit = opening.split();
    side.open3FilesParts = partStats(openParts);
  } catch (e) {
    report.errors = problems;
    problems.push(String(e?.stack ?? e));
  }

  step('finish');
  report.boot = bootMarks();
  report.lostLoads = P()?.lostLoads ?? 0;
  report.lostTraces = P()?.lostTraces ?? [];
  if (report.lostLoads > 0) report.nativeTrace = await invoke('test_preview_trace').catch(() => []);
  report.finishedAt = new Date().toISOString();
  report.idleStartsAt = Date.now();
  if (pace) side.pollTicks = pace.pollTicks();
  if (typeof window.__bootMarks?.rest === 'number') side.bootRest = window.__bootMarks.rest;
  if (Object.keys(side).length) report.side = side;
  await writeReport(report);
  await wait(IDLE_MS);
  invoke('test_quit').catch(() => {});
}
