// Saving flows: Save and the first save into a new folder, Save a Copy, Save
// Automatically, a failed save explained, and answering a close request.
import { invoke } from '../shell/api.js';
import { fileManager } from '../shell/platform.js';
import {
  S,
  activeProject,
  baseName,
  dirName,
  isChanged,
  kindOf,
  kindOrCode,
  pageTabOf,
  projectOf,
  stampArgs,
  tabsOf,
  writeStyle,
} from '../shell/state.js';
import * as tabs from './tabs.js';
import * as preview from '../preview/preview.js';
import { cancelDialog, isDialogOpen } from '../dialogs/dialog-frame.js';
import { showMessage, showSaveAsk, showSaveDialog } from '../dialogs/dialogs.js';
import { autosaveClock } from './autosave-clock.js';
import { writeFailureMessage } from './file-messages.js';
import { allWritten, queued } from './write-queue.js';
import { addRoot, refreshLone, releaseRoot, unsavedPath, writeSession } from './project-records.js';
import { externalOpens, restamp } from './flows-open.js';

export { queued };

const SAVED_MS = 1500;

let cleanSeq = 0;
let autosaveWaiting = false;
let quitBusy = false;
let savedTimer = 0;
const clock = autosaveClock({ run: () => autosaveNow(), isOn: () => S.prefs?.autosave === true });

function afterWrite() {
  tabs.renderStrip();
  tabs.updateStatus();
  tabs.syncMenu();
  writeSession();
}

// ---- Writing ----

// A list of one path makes folder_stamp look at that path alone: 0 when it cannot be seen.
const seenOnDisk = async (path) => (await invoke('folder_stamp', { folder: path, files: [path] })) !== 0;

// The project's folder is gone: no tab's text is on disk any more, so every
// tab counts as unsaved until it is written again. The fingerprint stays, so a
// folder that comes back is still checked before it is written over.
function markFolderGone(project) {
  for (const tab of tabsOf(project)) tab.savedDoc = null;
}

function fileToWrite(tab, doc, overwrite) {
  return {
    path: tab.path,
    text: doc.toString(),
    // A file never written must not replace one of its name; one written
    // before is guarded by its fingerprint instead.
    mustNotExist: tab.savedDoc == null && !tab.disk,
    ...writeStyle(tab.style),
    onDisk: overwrite.has(tab) ? null : (tab.disk ?? null),
  };
}

// The folder's stamp as the project will watch it once these tabs are
// written, asked along with the write: taken natively right after it, so an
// outside change a moment later is never taken for the page's own.
function stampAfter(project, writing) {
  if (!project.lone) return stampArgs(project);
  const files = tabsOf(project)
    .filter((tab) => tab.savedDoc != null || writing.includes(tab))
    .map((tab) => tab.path);
  return files.length ? { folder: project.folder, files } : { folder: project.folder };
}

const sameArgs = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// One write_files of these tabs with the project's stamp asked along.
async function writeTabs(project, tabsNow, overwrite) {
  const sent = tabsNow.map((tab) => ({ tab, doc: tab.state.doc }));
  const stamp = stampAfter(project, tabsNow);
  const reply = await invoke('write_files', {
    files: sent.map(({ tab, doc }) => fileToWrite(tab, doc, overwrite)),
    stamps: [stamp],
  });
  return { sent, results: reply.files, stamp, stampTaken: reply.stamps[0] };
}

// One job of the project's queue: its changed tabs as they are when it starts.
// `overwrite` holds tabs whose copy on disk the learner chose to write over.
// With `checkDisk` (a Save), the folder and the files of unchanged tabs are
// looked at along with the write: a gone folder fails every tab, a file
// deleted outside is written again.
export function writeChanged(project, { overwrite = new Set(), checkDisk = false } = {}) {
  return queued(project, async () => {
    const changed = tabsOf(project).filter(isChanged);
    const kept = checkDisk ? tabsOf(project).filter((tab) => !isChanged(tab)) : [];
    // Sent together: a reply waits for the page's next rendering, so one wait serves all.
    const [folderSeen, keptSeen, first] = await Promise.all([
      !checkDisk || seenOnDisk(project.folder),
      Promise.all(kept.map((tab) => seenOnDisk(tab.path))),
      changed.length ? writeTabs(project, changed, overwrite) : null,
    ]);
    const wrote = first?.results.some((result) => result.ok);
    if (!folderSeen && !wrote) {
      markFolderGone(project);
      afterWrite();
      return { ok: false, failed: tabsOf(project).map((tab) => ({ tab, name: tab.name, error: 'folder_gone' })) };
    }
    const missing = kept.filter((_, i) => !keptSeen[i]);
    const again = missing.length ? await writeTabs(project, missing, overwrite) : null;
    const rounds = [first, again].filter(Boolean);
    if (!rounds.length) return { ok: true, failed: [] };
    const failed = [];
    const written = [];
    for (const { sent, results } of rounds) {
      results.forEach((result, i) => {
        const { tab, doc } = sent[i];
        if (result.ok) {
          tab.savedDoc = doc;
          tab.disk = result.onDisk ?? null;
          written.push(tab);
        } else {
          failed.push({ tab, name: tab.name, error: result.error });
        }
      });
    }
    if (failed.some((f) => f.error === 'folder_gone')) markFolderGone(project);
    if (written.length) {
      const last = rounds[rounds.length - 1];
      // The stamp asked along holds when the project watches what was asked.
      const stamp = sameArgs(last.stamp, stampArgs(project)) ? last.stampTaken : null;
      const drop = written.filter((tab) => !S.tabs.includes(tab) || !isChanged(tab)).map((tab) => tab.path);
      // The learner sees nothing of the buffers going: the tabs are drawn
      // saved without waiting for it, and the project's next job waits instead.
      if (drop.length) {
        const dropping = invoke('drop_buffers', { paths: drop });
        queued(project, () => dropping);
      }
      if (S.projects.get(project.id) === project) {
        if (stamp != null) preview.noteWrite(project, stamp);
        else await preview.noteWrite(project);
      }
    }
    afterWrite();
    return { ok: failed.length === 0, failed };
  });
}

// The files of a project for a first save or a copy.
function projectFiles(project) {
  return [
    ...tabsOf(project).map((tab) => ({ name: tab.name, text: tab.state.doc.toString(), ...writeStyle(tab.style) })),
    ...project.hiddenFiles.map((file) => ({
      name: file.name,
      text: file.code,
      picture: file.picture,
      ...writeStyle(null),
    })),
  ];
}

function fileRows(project) {
  return [
    ...tabsOf(project).map((tab) => ({ name: tab.name, icon: kindOf(tab).icon })),
    ...project.hiddenFiles.map((file) => ({ name: file.name, icon: file.picture ? 'picture' : kindOrCode(file.name).icon })),
  ];
}

async function cleanProjectName(raw) {
  const reply = await invoke('clean_project_name', { raw, seq: ++cleanSeq });
  return reply.name;
}

async function choosePlace(start) {
  S.panelOpen = true;
  try {
    const path = await invoke('pick_folder', { start: start ?? null });
    return path ? { path, name: baseName(path) } : null;
  } finally {
    S.panelOpen = false;
  }
}

const takeDocs = (project) => new Map(tabsOf(project).map((tab) => [tab, tab.state.doc]));

// The fingerprint of each file a folder command wrote, by file name.
function writtenByName(files, reply) {
  return new Map(files.map((file, i) => [file.name, reply.onDisk?.[i] ?? null]));
}

// After a first save or a copy: every tab moves into the folder with the
// document it had when the save began as its saved one, and the fingerprint
// of what was written, so the next write notices another program's change.
export async function moveToFolder(project, folder, docs, written = new Map()) {
  const moved = new Map();
  const oldHidden = project.hiddenFiles.map((file) => unsavedPath(project, file.name));
  for (const tab of tabsOf(project)) {
    const from = tab.path;
    tab.path = `${folder}/${tab.name}`;
    moved.set(from, tab.path);
    if (project.pageTab === from) project.pageTab = tab.path;
    if (S.activePath === from) S.activePath = tab.path;
    if (docs.has(tab)) tab.savedDoc = docs.get(tab);
    tab.disk = written.get(tab.name) ?? null;
  }
  const old = project.folder;
  Object.assign(project, { folder, name: baseName(folder), kind: 'saved', hiddenFiles: [], bigFolder: false });
  refreshLone(project);
  await invoke('drop_buffers', { paths: [...moved.keys(), ...oldHidden] });
  await addRoot(folder);
  if (old) await releaseRoot(old, project);
  afterWrite();
  preview.reloadAfterMove(project, moved);
}

function rememberPlace(parent) {
  S.prefs.savePlace = parent;
  invoke('set_prefs', { patch: { savePlace: parent } });
}

const failureCode = (error) => (String(error) === 'folder_exists' ? 'folder_exists' : 'cannot_write');

// A new folder for the project (a first save or a copy): every tab's document
// and the project's files taken at once, the folder made by `send` with the
// files, then the project moved into it. Gives the folder.
async function intoNewFolder(project, send) {
  const docs = takeDocs(project);
  const files = projectFiles(project);
  const reply = await send(files);
  await moveToFolder(project, reply.folder, docs, writtenByName(files, reply));
  await restamp(project);
  return reply.folder;
}

// The submit step of both Save dialogs: the typed name cleaned again, then the
// new folder made by `send` (the place, the name, the files); `failure` turns a
// failure into the dialog's answer.
function submitInto(project, send, failure) {
  return async (typed, place) => {
    try {
      const name = await cleanProjectName(typed);
      await intoNewFolder(project, (files) => send(place, name, files));
      return null;
    } catch (error) {
      return failure(error);
    }
  };
}

async function saveProjectIn(parent, name, files) {
  const reply = await invoke('save_project', { parent, name, files });
  rememberPlace(parent);
  return reply;
}

export async function firstSave(project) {
  const place = S.prefs.savePlace ?? null;
  const answer = await showSaveDialog({
    name: project.name,
    place: place ? baseName(place) : 'Documents',
    placePath: place,
    files: fileRows(project),
    cleanName: cleanProjectName,
    choosePlace,
    submit: submitInto(project, saveProjectIn, (error) => ({ error: failureCode(error) })),
  });
  return answer !== null;
}

export function __firstSaveTo(project, parent, name) {
  return intoNewFolder(project, (files) => saveProjectIn(parent, name, files));
}

// A project whose folder is gone keeps its work as a new, unsaved project,
// every tab unsaved: its text is on no disk now.
export async function detachFolder(project) {
  markFolderGone(project);
  const old = project.folder;
  const moved = new Map();
  for (const tab of tabsOf(project)) {
    const from = tab.path;
    tab.path = unsavedPath(project, tab.name);
    tab.disk = null;
    moved.set(from, tab.path);
    if (project.pageTab === from) project.pageTab = tab.path;
    if (S.activePath === from) S.activePath = tab.path;
  }
  project.folder = null;
  project.kind = 'new';
  refreshLone(project);
  await invoke('set_buffers', { files: tabsOf(project).map((tab) => ({ path: tab.path, text: tab.state.doc.toString() })) });
  if (old) await releaseRoot(old, project);
  afterWrite();
  preview.reloadAfterMove(project, moved);
}

// The text on disk back into tabs whose file another program changed; the
// learner's own text stays one undo away.
async function loadFromDisk(changed) {
  const results = await invoke('read_files', { paths: changed.map((tab) => tab.path) });
  results.forEach((result, i) => {
    const tab = changed[i];
    if (result.text == null || !S.tabs.includes(tab)) return;
    const change = { changes: { from: 0, to: tab.state.doc.length, insert: result.text } };
    if (tab.view) tab.view.dispatch(change);
    else tab.state = tab.state.update(change).state;
    tab.savedDoc = tab.state.doc;
    tab.style = result.style ?? tab.style;
    tab.disk = result.onDisk ?? null;
  });
  afterWrite();
}

// Gives true only when the learner's choice ends in a good save.
export async function explainWriteFailure(project, failed) {
  const message = writeFailureMessage(project.name, failed);
  const answer = await showMessage(message);
  switch (message.rule) {
    case 'folder_gone':
      if (answer !== 'new') return false;
      await detachFolder(project);
      return firstSave(project);
    case 'changed_on_disk': {
      const changed = failed.filter((f) => f.error === 'changed_on_disk').map((f) => f.tab);
      if (answer === 'disk') await loadFromDisk(changed);
      if (answer !== 'mine') return false;
      const outcome = await writeChanged(project, { overwrite: new Set(changed) });
      return outcome.ok || explainWriteFailure(project, outcome.failed);
    }
    case 'file_exists':
      return false;
    case 'read_only': {
      if (answer !== 'copy') return false;
      const folder = project.folder;
      await saveCopyFlow(project);
      return project.folder !== folder;
    }
    default:
      return answer === 'again' ? saveProjectNow(project) : false;
  }
}

export async function saveProjectNow(project) {
  if (!project.folder) return firstSave(project);
  const outcome = await writeChanged(project, { checkDisk: true });
  const good = outcome.ok || (await explainWriteFailure(project, outcome.failed));
  if (good) project.autosaveOff = false;
  return good;
}

function showSaved() {
  const button = document.getElementById('btn-save');
  const label = button?.querySelector('.label');
  if (!label) return;
  if (label.textContent !== 'Saved!') {
    // The panels' changes of this save are laid out first, on their own: laid
    // out together with the toolbar's, the window lays out and repaints every panel.
    void button.offsetWidth;
    label.textContent = 'Saved!';
  }
  button.classList.add('saved');
  clearTimeout(savedTimer);
  savedTimer = setTimeout(() => {
    label.textContent = 'Save';
    button.classList.remove('saved');
  }, SAVED_MS);
}

export async function saveFlow() {
  const project = activeProject();
  if (!project) return false;
  const hadFolder = Boolean(project.folder);
  const saved = await saveProjectNow(project);
  if (saved && hadFolder) showSaved();
  return saved;
}

export async function saveCopyFlow(project = activeProject()) {
  if (!project) return;
  if (!project.folder) {
    await saveFlow();
    return;
  }
  const parent = dirName(project.folder);
  let tooBig = false;
  const answer = await showSaveDialog({
    heading: 'Save a copy of your project',
    line: 'Your changes go into the copy. Your old folder stays as it was when you last saved.',
    button: 'Save the copy',
    name: `${project.name} copy`,
    place: baseName(parent),
    placePath: parent,
    files: fileRows(project),
    extraLine: 'and everything else in your folder',
    cleanName: cleanProjectName,
    choosePlace,
    submit: submitInto(
      project,
      (place, name, files) => invoke('save_copy', { folder: project.folder, parent: place, name, files }),
      (error) => {
        if (String(error) !== 'too_big') return { error: failureCode(error) };
        tooBig = true;
        return null;
      },
    ),
  });
  if (answer && tooBig) {
    await showMessage({ title: 'This project is too big to copy here.', text: `Copy the folder in ${fileManager} instead.` });
  }
}

// ---- Save Automatically ----

export function noteChangeForAutosave() {
  clock.note();
}

export function onWindowBlurred() {
  clock.blurred();
}

export function clearAutosave() {
  clock.clear();
  autosaveWaiting = false;
}

export function onDialogClosed() {
  if (autosaveWaiting) autosaveNow();
  externalOpens();
}

async function autosaveNow() {
  clearAutosave();
  // Undo of a change of name needs every file as the change left it.
  if (!S.prefs.autosave || S.renameUndo) return;
  if (isDialogOpen()) {
    autosaveWaiting = true;
    return;
  }
  for (const project of [...S.projects.values()]) {
    if (!project.folder || project.autosaveOff || !tabsOf(project).some(isChanged)) continue;
    const outcome = await writeChanged(project);
    if (outcome.ok) continue;
    project.autosaveOff = true;
    await explainWriteFailure(project, outcome.failed);
  }
}

// For closing a tab and quitting: no message, whatever happens.
export async function autosaveSilently(project) {
  if (!S.prefs.autosave || !project?.folder) return;
  await writeChanged(project).catch(() => {});
}

// ---- Closing the window ----

export async function onCloseRequested() {
  invoke('close_ack');
  if (quitBusy) return;
  quitBusy = true;
  try {
    cancelDialog();
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (S.prefs.autosave) for (const project of [...S.projects.values()]) await autosaveSilently(project);
    const changed = S.tabs.filter(isChanged);
    if (changed.length) {
      const files = changed.map((tab) => ({ name: tabs.tabLabel(tab, projectOf(tab)), icon: kindOf(tab).icon }));
      const answer = await showSaveAsk(changed.length === 1 ? { fileName: changed[0].name } : { count: changed.length, files });
      if (answer === 'cancel') return;
      if (answer === 'save') {
        for (const project of new Set(changed.map(projectOf))) {
          if (project && !(await saveProjectNow(project))) return;
        }
      }
    }
    // Nothing half written: an automatic save or a multi-file save ends first.
    clearAutosave();
    await allWritten();
    await invoke('quit_now');
  } finally {
    quitBusy = false;
  }
}

// ---- Folder and browser ----

export function showProjectFolder() {
  const project = activeProject();
  if (project?.folder) return invoke('show_folder', { path: project.folder });
  return undefined;
}

export async function openInSafari() {
  const project = activeProject();
  if (!project) return;
  if (!project.folder || tabsOf(project).some(isChanged)) {
    if (!(await saveProjectNow(project))) return;
  }
  const page = pageTabOf(project);
  if (page) await invoke('open_in_safari', { path: page.path });
}
