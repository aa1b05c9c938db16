// The flows' records and their hub: projects and tabs, built-in content
// opened as a project, the session, closing a tab, and the flows of opening
// (flows-open), saving (flows-save) and new work (flows-new).
import { invoke } from '../shell/api.js';
import {
  S,
  activeTab,
  dirName,
  isChanged,
  kindOf,
  kindOrCode,
  languageIdFor,
  newProjectId,
  plainStyle,
  projectOf,
  sameFile,
  tabsOf,
} from '../shell/state.js';
import * as tabs from './tabs.js';
import * as preview from '../preview/preview.js';
import { updateInside } from '../preview/inside.js';
import { showSaveAsk, showTakeOutAsk } from '../dialogs/dialogs.js';
import { closeQuestion } from './close-ask.js';
import { sessionFrom } from './session.js';
import { autosaveSilently, saveProjectNow } from './flows-save.js';

let hooks = {
  whenEditor: async () => S.E,
  layout() {},
  showRight() {},
  onTriedChanged() {},
};

export function initFlows(given) {
  hooks = { ...hooks, ...given };
}

// The page shell's hooks, for the flow modules.
export function flowHooks() {
  return hooks;
}

// The page shell's layout, for modules that change the set of tabs.
export function relayout() {
  hooks.layout();
}

// ---- Records ----

export function addProject(name, kind, folder = null, hiddenFiles = []) {
  const project = {
    id: newProjectId(),
    name,
    kind,
    folder,
    pageTab: null,
    hiddenFiles,
    stamp: 0,
    lone: false,
    bigFolder: false,
    fromFolder: false,
    writing: Promise.resolve(),
    autosaveOff: false,
    folderRefused: false,
  };
  S.projects.set(project.id, project);
  return project;
}

// A project with only other files, or out of a big folder, watches only its own files.
export function refreshLone(project) {
  const own = tabsOf(project);
  const onlyOther = !project.fromFolder && own.length > 0 && !own.some((tab) => kindOf(tab).teaching);
  project.lone = Boolean(project.folder) && (project.bigFolder || onlyOther);
}

export function unsavedPath(project, name) {
  return `__new/${project.id}/${name}`;
}

export function newPath(project, name) {
  return project.folder ? `${project.folder}/${name}` : unsavedPath(project, name);
}

export function pathInProject(project, name) {
  return newPath(project, name);
}

export function findOpen(path) {
  return S.tabs.find((tab) => sameFile(tab.path, path)) ?? null;
}

// Creating a tab's state needs its language loaded first.
export async function loadLanguagesFor(names) {
  await hooks.whenEditor();
  await S.ed.loadLanguages(names.map(languageIdFor));
}

// `disk`: the size and hash of the file as read, handed back with its next write.
export function addTab(project, name, path, text, { style = null, onDisk = true, topicId = null, bar = null, disk = null } = {}) {
  const kind = kindOrCode(name);
  const tabStyle = style ?? plainStyle(kind);
  const language = languageIdFor(name);
  const state = S.ed.newState(text, language, tabStyle.indent, { teaching: kind.teaching === true, fileName: name });
  const tab = {
    path,
    name,
    projectId: project.id,
    kind: kind.id,
    language,
    style: tabStyle,
    state,
    savedDoc: onDisk ? state.doc : null,
    disk,
    pageY: 0,
    topicId,
    bar,
    typed: false,
    dotShown: false,
  };
  S.tabs.push(tab);
  if (!project.pageTab && kind.isPage) project.pageTab = path;
  refreshLone(project);
  return tab;
}

// ---- Built-in content ----

function staysHidden(file) {
  return file.hidden === true && !kindOrCode(file.name).isPage;
}

// Content (a starter, a sample, a practice topic) as a project of unsaved tabs.
export async function openContent(content, kind, extra = {}) {
  await hooks.whenEditor();
  const shown = content.files.filter((file) => !staysHidden(file));
  await loadLanguagesFor(shown.map((file) => file.name));
  const hidden = content.files
    .filter(staysHidden)
    .map((file) => ({ name: file.name, code: file.code ?? '', picture: file.picture === true }));
  const project = addProject(content.name, kind, null, hidden);
  const made = shown.map((file) =>
    addTab(project, file.name, unsavedPath(project, file.name), file.code ?? '', {
      topicId: extra.topicId ?? null,
      bar: extra.bar ?? null,
    }),
  );
  const buffers = [
    ...made.map((tab) => ({ path: tab.path, text: tab.state.doc.toString() })),
    ...hidden.map((file) => ({ path: unsavedPath(project, file.name), text: file.code, picture: file.picture })),
  ];
  await invoke('set_buffers', { files: buffers });
  S.sideManual = null;
  hooks.layout();
  const first = tabs.firstPageOf(project) ?? made[0];
  if (first) tabs.switchTo(first.path);
  return project;
}

export const __openContent = openContent;

// ---- Session ----

export function writeSession() {
  const session = sessionFrom(S.tabs, S.projects, S.activePath, S.sideManual);
  if (S.prefs) S.prefs.session = session;
  invoke('set_prefs', { patch: { session } });
}

// ---- Another file of a project, for the preview ----

export function openPageTab(projectId, path) {
  const project = S.projects.get(projectId);
  if (!project) return null;
  const open = findOpen(path);
  if (open) return open;
  const hidden = project.hiddenFiles.find((file) => !file.picture && sameFile(unsavedPath(project, file.name), path));
  if (hidden) return unhide(project, hidden);
  if (!project.folder || !sameFile(dirName(path), project.folder)) return null;
  return readIntoTab(project, path);
}

function unhide(project, file) {
  const make = () => {
    const at = project.hiddenFiles.indexOf(file);
    if (at < 0) return findOpen(unsavedPath(project, file.name));
    project.hiddenFiles.splice(at, 1);
    const tab = addTab(project, file.name, unsavedPath(project, file.name), file.code);
    tabs.renderStrip();
    writeSession();
    return tab;
  };
  if (S.ed.languageLoaded(languageIdFor(file.name))) return make();
  return loadLanguagesFor([file.name]).then(make);
}

// The tab holds the file the read resolved to, as the Open flows do, so a page
// that is a symbolic link is saved into the file it names, never over the link.
// One that leads out of the project's folder is shown without a tab.
async function readIntoTab(project, path) {
  const [result] = await invoke('read_files', { paths: [path] });
  if (result?.text == null || !S.projects.has(project.id)) return null;
  if (!project.folder || !sameFile(dirName(result.path), project.folder)) return null;
  await loadLanguagesFor([result.name]);
  const open = findOpen(result.path);
  if (open) return open;
  const tab = addTab(project, result.name, result.path, result.text, { style: result.style, disk: result.onDisk });
  tabs.renderStrip();
  writeSession();
  return tab;
}

// ---- Closing ----

export async function closeTabFlow(path) {
  const tab = path === undefined ? activeTab() : findOpen(path);
  if (!tab || tab.closing) return;
  tab.closing = true;
  try {
    await closeSteps(tab);
  } finally {
    tab.closing = false;
  }
}

async function closeSteps(tab) {
  const project = projectOf(tab);
  const stillOpen = () => S.tabs.includes(tab);
  if (isChanged(tab) && project?.folder) {
    await autosaveSilently(project);
    if (!stillOpen()) return;
  }
  const question = closeQuestion({
    changed: isChanged(tab),
    hasFolder: Boolean(project?.folder),
    otherTabs: project ? tabsOf(project).length - 1 : 0,
  });
  if (question.ask === 'save') {
    const answer = await showSaveAsk({ fileName: tab.name, wholeFile: question.whole });
    if (answer === 'cancel' || !stillOpen()) return;
    if (answer === 'save' && (!(await saveProjectNow(project)) || !stillOpen())) return;
  } else if (question.ask === 'take-out') {
    const answer = await showTakeOutAsk({ fileName: tab.name });
    if (answer !== 'remove' || !stillOpen()) return;
  }
  tabs.removeTab(tab);
}

// ---- Test hooks ----

// No tab is active while they go, so no other page is loaded on the way.
export async function __closeAllNow() {
  tabs.forgetActive();
  for (const tab of [...S.tabs].reverse()) tabs.removeTab(tab);
  preview.reset();
  updateInside();
}

export async function __closeProjectNow(project) {
  for (const tab of tabsOf(project).reverse()) tabs.removeTab(tab);
}

// ---- The flows ----

export {
  openFlow,
  openPaths,
  droppedFiles,
  openPlanned,
  externalOpens,
  restoreSession,
  restamp,
  __openList,
} from './flows-open.js';
export {
  saveFlow,
  saveProjectNow,
  firstSave,
  saveCopyFlow,
  moveToFolder,
  writeChanged,
  explainWriteFailure,
  detachFolder,
  releaseRoot,
  queued,
  clearAutosave,
  noteChangeForAutosave,
  onWindowBlurred,
  onDialogClosed,
  onCloseRequested,
  showProjectFolder,
  openInSafari,
  __firstSaveTo,
} from './flows-save.js';
export { newFlow, shownHere, tryIt, addFileFlow, applyLink, canAdd, addToCode, placeForBlock } from './flows-new.js';
