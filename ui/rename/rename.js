// Change Name: the name field in the tab, its checks while typing, the two
// reference plans, the change with its rollback, the message after it and the
// 15 s Undo that puts every name and byte back.
import { invoke } from '../shell/api.js';
import {
  S,
  activeTab,
  baseName,
  dirName,
  isChanged,
  isOnDisk,
  isPage,
  kindOf,
  kindOrCode,
  languageForName,
  languageIdFor,
  projectOf,
  tabByPath,
  tabsOf,
} from '../shell/state.js';
import * as tabs from '../files/tabs.js';
import * as flows from '../files/flows.js';
import * as preview from '../preview/preview.js';
import { updateInside } from '../preview/inside-row.js';
import { nameProblemText, showMessage } from '../dialogs/dialogs.js';
import { showRenameDialog } from './rename-dialog.js';
import {
  NOTE_MS,
  UNDO_MS,
  afterChangeText,
  applySpans,
  extraNotes,
  failureMessage,
  placesOf,
  relativeTo,
  samePlans,
  stemEnd,
  stuckNames,
  tipFor,
  undoText,
} from './rename-rules.js';

export const ACTIVE_MS = 500;

const toast = { record: null, timer: 0 };
let forgetting = Promise.resolve();
let outsideDown = null;
let lastTip = '';

const $ = (id) => document.getElementById(id);
const lower = (text) => text.toLowerCase();

// ---- Small helpers ----

function focusEditor() {
  if (activeTab() && !S.dialogOpen) S.ed?.view.focus();
}

function refreshAll() {
  tabs.renderStrip();
  tabs.updateStatus();
  tabs.updateFooter();
  updateInside();
  tabs.syncMenu();
}

function restartAutosave() {
  if (S.tabs.some(isChanged)) flows.noteChangeForAutosave();
}

function forget() {
  forgetting = invoke('forget_rewrites').catch(() => {});
}

function savedText(tab) {
  return tab.savedDoc == null ? null : tab.savedDoc.toString();
}

function tabElement(path) {
  for (const el of $('tab-list')?.children ?? []) if (el.dataset.path === path) return el;
  return null;
}

function richInto(node, parts) {
  node.replaceChildren(
    ...parts.map((part) => {
      if (typeof part === 'string') return document.createTextNode(part);
      const el = document.createElement(part.code !== undefined ? 'code' : 'b');
      el.textContent = part.code ?? part.b;
      return el;
    }),
  );
}

// ---- The field ----

export function fieldOpen() {
  return Boolean(S.renaming) && !S.renaming.pending;
}

export function clickOpens(path) {
  return path === S.activePath && tabs.activeFor() >= ACTIVE_MS;
}

export function closedByPointer(event) {
  return event != null && event === outsideDown;
}

export function renameFlow(path = S.activePath) {
  const tab = path == null ? null : tabByPath(path);
  const project = projectOf(tab);
  if (S.dialogOpen || S.renaming || !tab || tab.path !== S.activePath || !project || project.kind === 'practice') return false;
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'tab-rename';
  for (const [key, value] of [
    ['spellcheck', 'false'],
    ['autocomplete', 'off'],
    ['autocorrect', 'off'],
    ['autocapitalize', 'off'],
    ['aria-label', `New name for ${tab.name}`],
    ['aria-describedby', 'rename-tip'],
    ['aria-invalid', 'false'],
  ])
    input.setAttribute(key, value);
  input.value = tab.name;
  const field = { path: tab.path, old: tab.name, input, seq: 0, found: null, pending: null, focused: true, sel: null, committing: false };
  S.renaming = field;
  input.addEventListener('input', () => check(field));
  input.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.isComposing && e.keyCode !== 229) {
      e.preventDefault();
      e.stopPropagation();
      commit(field);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      cancelRename({ focusEditor: true });
    }
  });
  field.outside = (e) => {
    if (S.renaming !== field || input.contains(e.target)) return;
    outsideDown = e;
    cancelRename();
  };
  document.addEventListener('pointerdown', field.outside, true);
  if (!placeField(field)) {
    cancelRename();
    return false;
  }
  input.focus();
  input.setSelectionRange(0, stemEnd(tab.name));
  paintTip(field);
  check(field);
  tabs.syncMenu();
  return true;
}

function placeField(field) {
  const el = tabElement(field.path);
  if (!el) return false;
  el.classList.add('renaming');
  const main = el.querySelector('.tab-main');
  if (main) main.after(field.input);
  else el.append(field.input);
  placeTip(el);
  return true;
}

function placeTip(tabEl) {
  const tip = $('rename-tip');
  if (!tip || !tabEl) return;
  const box = tabEl.getBoundingClientRect();
  const panel = $('code-panel')?.getBoundingClientRect();
  const left = Math.max(box.left, (panel?.left ?? 0) + 8);
  tip.style.left = `${left}px`;
  tip.style.top = `${box.bottom + 6}px`;
}

function paintTip(field) {
  const tip = $('rename-tip');
  if (!tip) return;
  const { parts, bad } = tipFor(field.found, nameProblemText);
  const key = JSON.stringify(parts);
  if (key !== lastTip || tip.hidden) {
    lastTip = key;
    richInto(tip, parts);
  }
  tip.classList.toggle('bad', bad);
  field.input.setAttribute('aria-invalid', bad ? 'true' : 'false');
  tip.hidden = false;
}

function hideTip() {
  const tip = $('rename-tip');
  if (!tip) return;
  tip.hidden = true;
  tip.replaceChildren();
  tip.classList.remove('bad');
  lastTip = '';
}

function takeFieldOut(field) {
  document.removeEventListener('pointerdown', field.outside, true);
  field.input.closest('.tab')?.classList.remove('renaming');
  field.input.remove();
  hideTip();
}

export function cancelRename({ focusEditor: focus = false } = {}) {
  const field = S.renaming;
  if (!field || field.pending) return;
  takeFieldOut(field);
  S.renaming = null;
  tabs.renderStrip();
  tabs.syncMenu();
  if (focus) focusEditor();
}

// Before and after a rebuild of the tab strip.
function beforeStrip() {
  const field = S.renaming;
  if (!field || field.pending) return;
  field.focused = document.activeElement === field.input;
  field.sel = [field.input.selectionStart, field.input.selectionEnd, field.input.selectionDirection];
}

function afterStrip() {
  endUndoIfUnknownOpen();
  const field = S.renaming;
  if (!field || field.pending) return;
  if (!tabByPath(field.path) || !placeField(field)) {
    takeFieldOut(field);
    S.renaming = null;
    tabs.syncMenu();
    return;
  }
  if (field.focused) {
    field.input.focus();
    if (field.sel) field.input.setSelectionRange(...field.sel);
  }
}

// ---- The name check ----

function hiddenNames(project) {
  return project.hiddenFiles.map((file) => file.name);
}

async function check(field) {
  const seq = ++field.seq;
  const typed = field.input.value;
  const stale = () => S.renaming !== field || field.seq !== seq;
  const answer = await invoke('check_name', { old: field.old, new: typed }).catch(() => null);
  if (stale() || !answer) return null;
  let found;
  if (!answer.name) {
    found = { problem: answer.problem ?? { code: 'empty' }, name: typed };
  } else if (answer.name === field.old) {
    found = { name: answer.name, same: true, cleaned: answer.name !== typed };
  } else {
    const tab = tabByPath(field.path);
    const project = projectOf(tab);
    let free = false;
    if (project) {
      free = await invoke('file_name_free', {
        tabs: [...tabsOf(project).map((t) => t.name), ...hiddenNames(project)],
        folder: project.folder ?? null,
        file: answer.name,
        except: field.old,
      }).catch(() => false);
    }
    if (stale()) return null;
    found = { name: answer.name, taken: !free, cleaned: answer.name !== typed };
  }
  field.found = found;
  paintTip(field);
  return found;
}

async function commit(field) {
  if (field.committing) return;
  field.committing = true;
  try {
    let found = null;
    for (let i = 0; i < 5 && !found; i++) {
      if (S.renaming !== field || field.pending) return;
      found = await check(field);
    }
    if (!found || S.renaming !== field || field.pending) return;
    if (found.same) {
      cancelRename({ focusEditor: true });
      return;
    }
    if (found.problem || found.taken) return;
    const tab = tabByPath(field.path);
    if (!tab) {
      cancelRename();
      return;
    }
    field.pending = found.name;
    takeFieldOut(field);
    tabs.renderStrip();
    try {
      await confirm(tab, found.name);
    } finally {
      S.renaming = null;
      tabs.renderStrip();
      tabs.updateStatus();
      tabs.syncMenu();
      focusEditor();
    }
  } finally {
    field.committing = false;
  }
}

// ---- Plans ----

function rootOf(project) {
  return project.folder ?? `__new/${project.id}`;
}

function tabsInPlay(project) {
  if (!project.folder) return tabsOf(project);
  const head = lower(project.folder + '/');
  return S.tabs.filter((tab) => projectOf(tab)?.folder && lower(tab.path).startsWith(head));
}

function hiddenInPlay(project) {
  if (project.folder) return [];
  return project.hiddenFiles
    .filter((file) => !file.picture)
    .map((file) => ({ file, path: flows.newPath(project, file.name), text: file.code ?? '' }));
}

async function makePlan(tab, newName) {
  const project = projectOf(tab);
  const root = rootOf(project);
  const inPlay = tabsInPlay(project);
  const hidden = hiddenInPlay(project);
  const ask = (open, walk) => invoke('find_references', { root, target: tab.path, newName, open, walk });
  const docPlan = await ask(
    [...inPlay.map((t) => ({ path: t.path, text: t.state.doc.toString() })), ...hidden.map((h) => ({ path: h.path, text: h.text }))],
    Boolean(project.folder),
  );
  const differing = inPlay.filter((t) => t.savedDoc != null && !t.savedDoc.eq(t.state.doc));
  const savedPlan = differing.length
    ? await ask(differing.map((t) => ({ path: t.path, text: savedText(t) })), false)
    : { files: [], capped: false };
  return { root, inPlay, hidden, docPlan, savedPlan };
}

const countPlaces = (plan) => plan.files.reduce((n, file) => n + file.spans.length, 0);

// ---- Confirmation ----

function typeLabel(name) {
  const kind = kindOrCode(name);
  return kind.teaching ? kind.label : languageForName(name).label;
}

async function confirm(tab, newName) {
  await flows.loadLanguagesFor([newName]);
  if (!S.tabs.includes(tab)) return;
  const project = projectOf(tab);
  let plan = await makePlan(tab, newName);
  const oldName = tab.name;
  const extra = extraNotes({
    oldType: typeLabel(oldName),
    newType: typeLabel(newName),
    wasPage: isPage(tab),
    staysPage: kindOrCode(newName).isPage === true,
    newName,
  });
  const shown = () => ({
    places: placesOf(plan.docPlan, plan.root),
    capped: plan.docPlan.capped === true,
    unread: (plan.docPlan.unread ?? []).map((path) => relativeTo(plan.root, path)),
  });
  const answer = await showRenameDialog({
    oldName,
    newName,
    ...shown(),
    saved: Boolean(project.folder),
    extra,
    submit: async (ticked) => {
      const outcome = await change(tab, newName, ticked, plan);
      if (outcome.planChanged) {
        plan = outcome.plan;
        return shown();
      }
      return { value: outcome };
    },
  });
  if (answer === 'keep' || answer?.fail) restartAutosave();
  if (answer?.fail) await showFailure(answer.fail, oldName, newName, answer.stuck);
  else if (answer && answer !== 'keep') {
    showAfterChange(answer);
    if (!answer.record) restartAutosave();
  }
}

async function showFailure(code, oldName, newName, stuck = []) {
  const { title, text } = failureMessage(code, oldName, newName, stuck);
  await showMessage({ title, text, buttons: [{ id: 'ok', label: 'OK', primary: true }] });
}

// ---- The change ----

function change(tab, newName, ticked, shownPlan) {
  endUndo();
  flows.clearAutosave();
  const project = projectOf(tab);
  return flows.queued(project, async () => {
    await forgetting;
    if (!S.tabs.includes(tab)) return { fail: 'not_found' };
    const plan = await makePlan(tab, newName);
    if (!samePlans(plan, shownPlan)) return { planChanged: true, plan };
    const oldPath = tab.path;
    const oldName = tab.name;
    const folder = dirName(oldPath);
    const memory = !project.folder || tab.savedDoc == null;
    let newPath;
    if (memory) {
      const free = await invoke('file_name_free', {
        tabs: [...tabsOf(project).map((t) => t.name), ...hiddenNames(project)],
        folder: project.folder ?? null,
        file: newName,
        except: oldName,
      }).catch(() => false);
      if (!free) return { fail: 'file_exists' };
      newPath = `${folder}/${newName}`;
    } else {
      try {
        newPath = `${folder}/${baseName(await invoke('rename_file', { from: oldPath, to: `${folder}/${newName}` }))}`;
      } catch (error) {
        return { fail: String(error?.message ?? error) };
      }
    }
    const record = {
      tab,
      project,
      oldPath,
      oldName,
      newPath,
      newName: baseName(newPath),
      memory,
      tabs: [],
      disk: [],
      hidden: [],
      projects: new Set([project]),
      renamedDoc: null,
      renamedSaved: null,
    };
    const counts = { places: 0, files: 0, failed: [] };
    let nameOnly = false;
    if (ticked) {
      const done = await changePlaces(record, plan, counts);
      if (done.rollback) {
        if (memory) return { fail: 'cannot_write', stuck: done.stuck };
        const back = await invoke('rename_file', { from: newPath, to: oldPath }).then(
          () => true,
          () => false,
        );
        if (back) return { fail: 'cannot_write', stuck: done.stuck };
        // The disk keeps the new name: so must the tab, or its next save
        // would write a second copy under the old one.
        nameOnly = true;
      }
    }
    record.moveOutcome = giveName(tab, record.newPath, record.newName);
    await bringAlong(record, oldPath, newPath);
    record.renamedDoc = tab.state.doc;
    record.renamedSaved = tab.savedDoc;
    for (const entry of record.tabs) {
      entry.afterDoc = entry.tab.state.doc;
      entry.afterSaved = entry.tab.savedDoc;
    }
    const total = countPlaces(plan.docPlan);
    if (nameOnly) return { oldName, newName: record.newName, ticked: false, total, places: 0, files: 0, failed: [], record: null };
    return { oldName, newName: record.newName, ticked, total, places: counts.places, files: counts.files, failed: counts.failed, record };
  });
}

function entryFor(record, tab) {
  let entry = record.tabs.find((e) => e.tab === tab);
  if (!entry) {
    entry = { tab, changes: null, startDoc: null, beforeSaved: tab.savedDoc, beforeDisk: tab.disk, afterDoc: null, afterSaved: null };
    record.tabs.push(entry);
    record.projects.add(projectOf(tab));
  }
  return entry;
}

function docOf(tab, text) {
  return text === tab.state.doc.toString() ? tab.state.doc : S.ed.setText(tab.state, text).doc;
}

// Editor text changes that the learner's own Undo never sees.
function applyEdit(tab, changes) {
  const edit = { changes, annotations: [S.E.renameEdit.of(true), S.E.Transaction.addToHistory.of(false)] };
  if (tab.view && tab.view.state === tab.state) {
    const tr = tab.view.state.update(edit);
    tab.view.dispatch(tr);
    tab.state = tab.view.state;
    return tr;
  }
  const tr = tab.state.update(edit);
  tab.state = tr.state;
  return tr;
}

async function changePlaces(record, plan, counts) {
  const { docPlan, savedPlan, inPlay, hidden, root } = plan;
  const byPath = (list, path) => list.files.find((file) => file.path === path) ?? null;
  const isTab = (path) => inPlay.find((t) => t.path === path) ?? null;
  const isHidden = (path) => hidden.find((h) => h.path === path) ?? null;
  const owners = new Map();
  const add = (project, write) => {
    if (!owners.has(project)) owners.set(project, []);
    owners.get(project).push(write);
  };
  for (const file of docPlan.files) {
    if (isTab(file.path) || isHidden(file.path)) continue;
    add(record.project, { path: file.path, open: false, size: file.size, hash: file.hash, spans: file.spans });
  }
  for (const tab of inPlay) {
    const project = projectOf(tab);
    if (!project?.folder || tab.savedDoc == null) continue;
    const entry = isChanged(tab) ? byPath(savedPlan, tab.path) : byPath(docPlan, tab.path);
    if (!entry) continue;
    const style = tab.style ?? {};
    add(project, {
      path: tab === record.tab ? record.newPath : tab.path,
      open: true,
      size: entry.size,
      hash: entry.hash,
      spans: entry.spans,
      text: savedText(tab),
      bom: style.bom === true,
      encoding: style.encoding ?? 'utf8',
      eol: style.eol ?? 'lf',
      tab,
    });
  }
  const written = [];
  const newSaved = new Map();
  let gone = false;
  for (const [project, writes] of owners) {
    record.projects.add(project);
    const send = writes.map(({ tab: _tab, ...write }) => write);
    const call = () => invoke('rewrite_references', { plan: send });
    let results;
    try {
      results = await (project === record.project ? call() : flows.queued(project, call));
    } catch {
      gone = true;
      continue;
    }
    results.forEach((result, i) => {
      const write = writes[i];
      if (result.ok) written.push({ path: result.path ?? write.path, size: result.size, hash: result.hash });
      if (result.error === 'folder_gone') gone = true;
      if (!result.ok) {
        counts.failed.push(relativeTo(root, write.tab === record.tab ? record.oldPath : write.path));
      } else if (write.tab) {
        newSaved.set(write.tab, { text: result.text, disk: { size: result.size, hash: result.hash } });
      } else {
        counts.places += write.spans.length;
        counts.files += 1;
      }
    });
  }
  if (gone) {
    // A file that cannot be put back now says the new name: the message names it.
    const results = written.length
      ? await invoke('restore_references', { files: written, check: false }).catch(() => null)
      : [];
    forget();
    return { rollback: true, stuck: stuckNames(written, results, { root, oldPath: record.oldPath, newPath: record.newPath }) };
  }
  record.disk = written;

  for (const tab of inPlay) {
    const entry = byPath(docPlan, tab.path);
    if (!entry) continue;
    const text = tab.state.doc.toString();
    if (applySpans(text, entry.spans) === null) {
      counts.failed.push(tab.name);
      continue;
    }
    const item = entryFor(record, tab);
    item.startDoc = tab.state.doc;
    const tr = applyEdit(
      tab,
      entry.spans.map((s) => ({ from: s.from, to: s.to, insert: s.newText })),
    );
    item.changes = tr.changes;
    counts.places += entry.spans.length;
    counts.files += 1;
  }
  for (const tab of inPlay) {
    const fresh = newSaved.get(tab);
    if (fresh) {
      entryFor(record, tab);
      if (fresh.text != null) tab.savedDoc = docOf(tab, fresh.text);
      tab.disk = fresh.disk;
      continue;
    }
    if (projectOf(tab)?.folder || tab.savedDoc == null) continue;
    const item = record.tabs.find((e) => e.tab === tab);
    const saved = savedText(tab);
    let next = null;
    if (item?.changes && item.startDoc.toString() === saved) next = applySpans(saved, byPath(docPlan, tab.path).spans);
    else if (byPath(savedPlan, tab.path)) next = applySpans(saved, byPath(savedPlan, tab.path).spans);
    if (next !== null && next !== saved) {
      entryFor(record, tab);
      tab.savedDoc = docOf(tab, next);
    }
  }
  for (const h of hidden) {
    const entry = byPath(docPlan, h.path);
    if (!entry) continue;
    const next = applySpans(h.text, entry.spans);
    if (next === null) {
      counts.failed.push(h.file.name);
      continue;
    }
    record.hidden.push({ file: h.file, before: h.file.code ?? '', after: next });
    h.file.code = next;
    counts.places += entry.spans.length;
    counts.files += 1;
  }
  return { rollback: false };
}

// ---- Giving the tab its name, and the page following ----

function giveName(tab, path, name) {
  const project = projectOf(tab);
  const oldKind = kindOf(tab);
  const oldPath = tab.path;
  const kind = kindOrCode(name);
  const language = languageIdFor(name);
  const nameChanged = tab.name !== name;
  tab.name = name;
  tab.path = path;
  tab.kind = kind.id;
  if (language !== tab.language || Boolean(kind.teaching) !== Boolean(oldKind.teaching) || (!kind.teaching && nameChanged)) {
    S.ed.setLanguage(tab, language, { teaching: kind.teaching === true, fileName: name });
  }
  let moved = false;
  if (project.pageTab === oldPath) {
    if (kind.isPage) project.pageTab = path;
    else {
      project.pageTab = tabsOf(project).find((t) => t !== tab && isPage(t))?.path ?? null;
      moved = true;
    }
  } else if (!project.pageTab && kind.isPage) {
    project.pageTab = path;
    moved = true;
  }
  if (S.activePath === oldPath) S.activePath = path;
  flows.refreshLone(project);
  return { kindChanged: kind.id !== oldKind.id || Boolean(kind.isPage) !== Boolean(oldKind.isPage), moved };
}

async function bringAlong(record, fromPath, toPath, how = null) {
  const { tab } = record;
  const outcome = how ?? record.moveOutcome;
  const set = [];
  const drop = [fromPath];
  for (const t of [tab, ...record.tabs.map((e) => e.tab)]) {
    if (!S.tabs.includes(t)) continue;
    if (!isOnDisk(t) || isChanged(t)) set.push({ path: t.path, text: t.state.doc.toString() });
    else drop.push(t.path);
  }
  for (const h of record.hidden) {
    const project = record.project;
    set.push({ path: flows.newPath(project, h.file.name), text: h.file.code ?? '' });
  }
  await invoke('drop_buffers', { paths: drop }).catch(() => {});
  if (set.length) await invoke('set_buffers', { files: set }).catch(() => {});
  for (const project of record.projects) if (project.folder && S.projects.has(project.id)) await preview.noteWrite(project);
  flows.writeSession();
  refreshAll();
  const map = new Map([[fromPath, toPath]]);
  for (const project of record.projects) if (S.projects.has(project.id)) preview.reloadAfterMove(project, map);
  if (outcome?.kindChanged && S.activePath === tab.path) tabs.withSide(() => preview.onTabSwitch(tab, tab));
  else if (outcome?.moved) preview.pageTabMoved(record.project);
}

// ---- The message after the change, and Undo ----

function showToast(text, record) {
  clearTimeout(toast.timer);
  toast.record = record;
  const el = $('rename-toast');
  const words = $('rename-toast-text');
  if (words) words.textContent = text;
  const undo = $('rename-undo');
  if (undo) undo.hidden = !record;
  if (el) el.hidden = false;
  S.renameUndo = Boolean(record);
  tabs.syncMenu();
  toast.timer = setTimeout(record ? endUndo : hideToast, record ? UNDO_MS : NOTE_MS);
}

function hideToast() {
  clearTimeout(toast.timer);
  toast.timer = 0;
  const el = $('rename-toast');
  if (!el) return;
  if (el.contains(document.activeElement)) focusEditor();
  el.hidden = true;
}

function showAfterChange(outcome) {
  showToast(afterChangeText(outcome), outcome.record ?? null);
}

export function undoOffered() {
  return toast.record !== null;
}

function endUndo() {
  if (!toast.record) return;
  toast.record = null;
  S.renameUndo = false;
  hideToast();
  forget();
  tabs.syncMenu();
  restartAutosave();
}

export function noteUserEdit(tab) {
  const record = toast.record;
  if (record && (record.tab === tab || record.tabs.some((e) => e.tab === tab))) endUndo();
}

function unknownOpen(record) {
  const known = new Set([record.tab, ...record.tabs.map((e) => e.tab)]);
  const written = new Set(record.disk.map((f) => lower(f.path)));
  return S.tabs.some((t) => !known.has(t) && written.has(lower(t.path)));
}

function endUndoIfUnknownOpen() {
  if (toast.record && unknownOpen(toast.record)) endUndo();
}

const sameSaved = (a, b) => a === b || (a != null && b != null && a.eq(b));

function undoRefused(record) {
  const { tab } = record;
  if (!S.tabs.includes(tab) || tab.path !== record.newPath) return true;
  if (unknownOpen(record)) return true;
  if (tab.state.doc !== record.renamedDoc || !sameSaved(tab.savedDoc, record.renamedSaved)) return true;
  for (const e of record.tabs) {
    if (!S.tabs.includes(e.tab) || e.tab.state.doc !== e.afterDoc || !sameSaved(e.tab.savedDoc, e.afterSaved)) return true;
  }
  for (const h of record.hidden) {
    if (!record.project.hiddenFiles.includes(h.file) || h.file.code !== h.after) return true;
  }
  return false;
}

async function undoSteps(record) {
  if (undoRefused(record)) return null;
  const { tab, project } = record;
  if (record.disk.length) {
    const results = await invoke('restore_references', { files: record.disk, check: true });
    if (results.some((r) => !r.ok)) return null;
  }
  let oldPath = record.oldPath;
  if (record.memory) {
    const free = await invoke('file_name_free', {
      tabs: [...tabsOf(project).map((t) => t.name), ...hiddenNames(project)],
      folder: project.folder ?? null,
      file: record.oldName,
      except: record.newName,
    }).catch(() => false);
    if (!free) return null;
  } else {
    try {
      oldPath = `${dirName(record.newPath)}/${baseName(await invoke('rename_file', { from: record.newPath, to: record.oldPath }))}`;
    } catch {
      return null;
    }
  }
  const failed = new Set();
  if (record.disk.length) {
    const files = record.disk.map((f) => (lower(f.path) === lower(record.newPath) ? { ...f, at: oldPath } : f));
    const results = await invoke('restore_references', { files, check: false }).catch(() => files.map(() => ({ ok: false })));
    results.forEach((r, i) => {
      if (!r.ok) failed.add(lower(record.disk[i].path));
    });
  }
  for (const e of record.tabs) {
    if (e.changes) applyEdit(e.tab, e.changes.invert(e.startDoc));
    if (!failed.has(lower(e.tab.path))) {
      e.tab.savedDoc = e.beforeSaved;
      e.tab.disk = e.beforeDisk;
    }
  }
  for (const h of record.hidden) h.file.code = h.before;
  const how = giveName(tab, oldPath, record.oldName);
  await bringAlong(record, record.newPath, oldPath, how);
  const root = rootOf(project);
  return [...failed].map((path) => {
    const original = record.disk.find((f) => lower(f.path) === path).path;
    return relativeTo(root, lower(original) === lower(record.newPath) ? oldPath : original);
  });
}

export async function undoRename() {
  const record = toast.record;
  if (!record) return false;
  toast.record = null;
  S.renameUndo = false;
  clearTimeout(toast.timer);
  const button = $('rename-undo');
  if (button) button.hidden = true;
  tabs.syncMenu();
  flows.clearAutosave();
  let failed = null;
  if (S.projects.has(record.project.id)) {
    failed = await flows.queued(record.project, () => undoSteps(record)).catch(() => null);
  }
  forget();
  restartAutosave();
  showToast(undoText({ refused: failed === null, failed: failed ?? [], newName: record.newName }), null);
  focusEditor();
  return failed !== null;
}

export function initRename() {
  tabs.setStripHooks({ before: beforeStrip, after: afterStrip });
  $('rename-undo')?.addEventListener('click', () => undoRename());
}

export function __reset() {
  const field = S.renaming;
  if (field) takeFieldOut(field);
  S.renaming = null;
  clearTimeout(toast.timer);
  toast.timer = 0;
  toast.record = null;
  S.renameUndo = false;
  const el = $('rename-toast');
  if (el) el.hidden = true;
  const undo = $('rename-undo');
  if (undo) undo.hidden = true;
  forget();
}
