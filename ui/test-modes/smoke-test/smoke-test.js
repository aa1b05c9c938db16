// The smoke test: works the window as a person would, with real pointer and key
// input, a picture of the window after every step, and smoke-latest.json at the end.
import { invoke } from '../../shell/api.js';
import * as flows from '../../files/flows.js';
import { sideStep, renameSteps } from './smoke-test-rename.js';
import { wait, assert, eq, errorText, withScriptError, slug, shotName, reportText, optional, optionalTests, nextFrame } from '../test-kit.js';
import { byText, clickAfter, clickOn, hoverOn, key, lineWith, must, typeText, until } from './smoke-kit.js';
import { newDialogSteps, projectSteps, newFileSteps, saveSteps } from './smoke-test-flows.js';
import { welcomeHelpSteps, helpSteps } from './smoke-test-help.js';
import { gallerySteps } from './smoke-test-gallery.js';
import { STEP_NAMES } from './smoke-step-names.js';

export const SEE_STEPS = 7;
export const MIN_STEPS = 37 + SEE_STEPS + 5;

const $ = (id) => document.getElementById(id);

export async function run({ preview }) {
  const errors = () => window.__trelvikErrors ?? [];
  const rows = [];
  let count = 0;
  const S = (await optional('/shell/state.js')).S;
  const scratch = await invoke('test_temp_folder', { name: 'smoke' }).catch(() => null);

  const numberOf = (name) => (STEP_NAMES.includes(name) ? STEP_NAMES.indexOf(name) + 1 : count);
  let current = null;
  // One step: its row, then a picture of the window under the step's number.
  async function step(name, body) {
    current = name;
    const row = { name, ok: true };
    const before = errors().length;
    const started = performance.now();
    try {
      await body();
    } catch (e) {
      row.ok = false;
      row.error = errorText(e);
    }
    withScriptError(row, before, errors());
    row.ms = Math.round(performance.now() - started);
    await wait(150);
    await nextFrame();
    await nextFrame();
    count += 1;
    const shot = shotName(numberOf(name), slug(name));
    row.shot = (await invoke('test_snapshot', { name: shot }).catch(() => false)) ? shot : null;
    rows.push(row);
  }
  const bag = {
    step, clickOn, clickAfter: (text, label) => clickAfter(text, label, S), lineWith, key, wait, until, assert, eq,
    S, P: preview?.state, preview, $, byText, typeText, scratch, flows, hoverOn,
    snapshot: (label) => invoke('test_snapshot', { name: shotName(numberOf(current), label) }).catch(() => false),
  };
  Object.defineProperty(bag, 'E', { get: () => S?.E ?? null, enumerable: true });

  await step('Welcome screen', async () => {
    const start = must($('welcome-start'), 'the Welcome block');
    must($('w-new'), 'its New button');
    must($('w-open'), 'its Open button');
    must($('w-sample'), 'its sample button');
    assert(start.contains($('w-new')), 'the New button is in the Welcome block');
    must($('btn-new'), 'the toolbar New');
    must($('seg-help'), 'the toolbar Help');
  });

  // Modules of steps another change may not have brought yet read as empty; one
  // that is there but fails to load fails a step of its own.
  async function stepsOf(path, name) {
    const module = await optionalTests(path).catch((e) => ({ failed: e }));
    if (module.failed) await step(path.slice(2) + ' (could not load)', () => Promise.reject(module.failed));
    return typeof module[name] === 'function' ? module[name] : async () => {};
  }

  await welcomeHelpSteps(bag);
  await newDialogSteps(bag);
  await helpSteps(bag);
  await projectSteps(bag);
  await gallerySteps(bag);
  await newFileSteps(bag);
  await saveSteps(bag);
  await (await stepsOf('/test-modes/smoke-test/smoke-test-see.js', 'seeSteps'))(bag);
  await sideStep(bag);
  await (await stepsOf('/test-modes/smoke-test/smoke-test-langs.js', 'langSteps'))(bag);
  await renameSteps(bag);

  await step('No script errors', async () => {
    const list = errors();
    if (list.length) throw new Error(list.map((line) => String(line).slice(0, 600)).join('\n'));
  });

  const lostLoads = preview?.state?.lostLoads ?? 0;
  const passed = rows.filter((r) => r.ok).length;
  const report = {
    createdAt: new Date().toISOString(),
    ua: navigator.userAgent,
    total: rows.length,
    passed,
    failed: rows.length - passed,
    lostLoads,
    lostTraces: preview?.state?.lostTraces ?? [],
    nativeTrace: lostLoads > 0 ? await invoke('test_preview_trace').catch(() => []) : [],
    keyWindow: document.hasFocus(),
    errors: [...errors()],
    minSteps: MIN_STEPS,
    results: rows,
  };
  await invoke('set_prefs', { patch: { session: null, tried: [], savePlace: null } }).catch(() => {});
  if (scratch) await invoke('test_delete_tree', { path: scratch }).catch(() => {});
  await invoke('write_log_file', { name: 'smoke-latest.json', text: reportText(report) }).catch(() => {});
  await wait(200);
  invoke('test_quit').catch(() => {});
}
