// The speed check's rows of the template gallery: opening the gallery dialog, hovering
// its rows until the big preview is painted, and opening a template as a project.
import { invoke } from '../../shell/api.js';
import { flowTrace } from './speed-check-flows.js';
import { stats, wait } from '../test-kit.js';
import { cancelDialog } from '../../dialogs/dialog-frame.js';
import { showTemplateDialog, templatePreviewUrl } from '../../dialogs/dialogs.js';
import { shownHere } from '../../files/flows-new.js';

const OPENINGS = 10;
const HOVER_PASSES = 2;
const TEMPLATE_OPENS = 6;
const PREVIEW_WAIT_MS = 3000;

const loaded = (img) => img.complete && img.naturalWidth > 0;

export async function galleryRows({ ctx, S, pace, rows, side, step, problem }) {
  step('gallery');
  const templates = ((await invoke('samples')) ?? []).filter((s) => s.group === 'template' && shownHere(s));
  if (templates.length < 6) problem('only ' + templates.length + ' templates, the step needs 6');
  const root = () => document.getElementById('dialog-root');
  // Polls each millisecond until `test` holds; false when the wait ran out.
  const within = async (test, ms) => {
    const end = performance.now() + ms;
    while (!test()) {
      if (performance.now() >= end) return false;
      await wait(1);
    }
    return true;
  };
  const open = [];
  const hover = [];
  for (let i = 0; i < OPENINGS; i++) {
    const started = performance.now();
    const answer = showTemplateDialog(templates);
    const big = root().querySelector('.tpl-big');
    if (!(await within(() => big && loaded(big), PREVIEW_WAIT_MS)))
      problem('the preview of ' + templates[0]?.id + ' did not show within 3 s');
    open.push((await pace.painted()) - started);
    if (i === 0) {
      const rowEls = [...root().querySelectorAll('.tpl-row')];
      if (rowEls.length !== templates.length)
        problem('the gallery shows ' + rowEls.length + ' rows for ' + templates.length + ' templates');
      for (let pass = 0; pass < HOVER_PASSES; pass++) {
        for (const [k, row] of rowEls.entries()) {
          row.scrollIntoView({ block: 'nearest' });
          await pace.painted();
          const t = templates[k];
          const url = templatePreviewUrl(t, 'previews');
          const begun = performance.now();
          row.dispatchEvent(new MouseEvent('mouseenter'));
          if (!(await within(() => big.src === url && loaded(big), PREVIEW_WAIT_MS)))
            problem('the preview of ' + t.id + ' did not show within 3 s');
          hover.push((await pace.painted()) - begun);
        }
      }
    }
    cancelDialog();
    await answer;
    await pace.painted();
  }
  rows.galleryOpen = stats(open);
  rows.galleryHover = stats(hover);

  step('templateOpen');
  const before = new Set(S.tabs.map((tab) => tab.path));
  const times = [];
  const trace = flowTrace();
  for (const t of templates.slice(0, TEMPLATE_OPENS)) {
    await pace.rest();
    trace.start();
    const content = await invoke('open_sample', { id: t.id });
    const project = await ctx.flows.__openContent(content, 'sample');
    times.push(await trace.timeToPainted(pace));
    const shown = S.tabs.find((tab) => tab.path === S.activePath);
    if (shown?.projectId !== project?.id) problem('the page panel did not show ' + t.id);
    await ctx.flows.__closeProjectNow(project);
  }
  rows.templateOpen = stats(times);
  side.templateOpenSplit = trace.split();
  if ([...before].some((path) => !S.tabs.some((tab) => tab.path === path)))
    throw new Error('the template step closed the Space club or the long page');
}
