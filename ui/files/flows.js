// The hub of the file flows: the one module the shell and the tests call for
// them. It holds another file of a project opened for the preview and closing
// a tab, and hands on the flows of opening (flows-open), saving (flows-save)
// and new work (flows-new) and the records they share (project-records).
import { invoke } from '../shell/api.js';
import { S, activeTab, dirName, isChanged, languageIdFor, projectOf, sameFile, tabsOf } from '../shell/state.js';
import * as tabs from './tabs.js';
import * as preview from '../preview/preview.js';
import { updateInside } from '../preview/inside-row.js';
import { showSaveAsk, showTakeOutAsk } from '../dialogs/dialogs.js';
import { closeQuestion } from './close-question.js';
import { addTab, findOpen, loadLanguagesFor, unsavedPath, writeSession } from './project-records.js';
import { autosaveSilently, saveProjectNow } from './flows-save.js';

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

// ---- The records and the flows ----

export {
  initFlows,
  flowHooks,
  relayout,
  addProject,
  refreshLone,
  unsavedPath,
  newPath,
  pathInProject,
  findOpen,
  loadLanguagesFor,
  addTab,
  releaseRoot,
  writeSession,
} from './project-records.js';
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
export {
  openContent,
  openContent as __openContent,
  newFlow,
  shownHere,
  tryIt,
  addFileFlow,
  applyLink,
  canAdd,
  addToCode,
  placeForBlock,
} from './flows-new.js';
