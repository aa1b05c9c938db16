// Opening flows: the Open panel, dropped files, the desktop's open requests
// and the last run's tabs, each turned into tabs of projects with folders.
import { invoke, traceMark } from '../shell/api.js';
import { computerName } from '../shell/platform.js';
import { S, activeTab, baseName, dirName, kindOf, kindOrCode, sameFile, stampArgs, tabsOf } from '../shell/state.js';
import * as tabs from './tabs.js';
import * as preview from '../preview/preview.js';
import { isDialogOpen } from '../dialogs/dialog-frame.js';
import { showLinkedCssAsk, showMessage, showOpenAsk } from '../dialogs/dialogs.js';
import { emptyFoldersMessage, readFailureMessage, readFailureMessages } from './file-messages.js';
import {
  addProject,
  addRoot,
  addTab,
  findOpen,
  flowHooks,
  loadLanguagesFor,
  refreshLone,
  releaseRoot,
  watchesOwnFiles,
  writeSession,
} from './project-records.js';

const hooks = () => flowHooks();

function projectOfFolder(folder) {
  for (const project of S.projects.values()) if (project.folder && sameFile(project.folder, folder)) return project;
  return null;
}

// The stamp of the folder as the project watches it, so the page's own writes
// are not taken for outside changes.
export async function restamp(project) {
  refreshLone(project);
  if (!project.folder) return;
  const stamp = await invoke('folder_stamp', stampArgs(project));
  if (S.projects.get(project.id) === project) project.stamp = stamp;
}

// The project of a file's folder; a new one is made a preview root first,
// unless the open sent its root ahead (`rooted`, by folder) and waits for it itself.
async function projectFor(path, touched, rooted = new Map()) {
  const folder = dirName(path);
  let project = projectOfFolder(folder);
  if (!project) {
    project = addProject(baseName(folder), 'saved', folder);
    touched.set(project, { added: true, lone: false });
    if (!rooted.has(folder)) await addRoot(folder);
  } else if (!touched.has(project)) {
    touched.set(project, { added: false, lone: project.lone });
  }
  return project;
}

const sameArgs = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const teachingName = (path) => kindOrCode(baseName(path)).teaching === true;

// Roots sent ahead by opens still reading, by folder: one is taken back only
// when no open still counts on it and no project has its folder.
const rootsAhead = new Map();

function releaseAhead(folders) {
  for (const folder of folders) {
    const left = (rootsAhead.get(folder) ?? 1) - 1;
    if (left > 0) rootsAhead.set(folder, left);
    else rootsAhead.delete(folder);
    if (!left && !projectOfFolder(folder)) releaseRoot(folder, null);
  }
}

// What an open sends along with its read, before it changes the page, guessed
// from the paths as sent: the root of each folder no project has yet, and the
// stamp each project the open makes or widens will watch its folder by (taken
// natively as the files are read). The flow checks each guess against what it
// opened and asks again where one was wrong (a link, a file that could not be read).
function planAhead(paths, big, fromFolder) {
  const groups = new Map();
  for (const path of paths) {
    if (findOpen(path)) continue;
    const folder = dirName(path);
    if (!groups.has(folder)) groups.set(folder, { project: projectOfFolder(folder), paths: [] });
    groups.get(folder).paths.push(path);
  }
  const roots = [];
  const stamps = [];
  for (const [folder, { project, paths: own }] of groups) {
    const before = project ? tabsOf(project) : [];
    const flags = { folder, fromFolder: project?.fromFolder || fromFolder, bigFolder: project?.bigFolder || big };
    const lone = watchesOwnFiles(flags, [...before.map((tab) => kindOf(tab).teaching === true), ...own.map(teachingName)]);
    if (project && !project.lone && !lone) continue;
    if (!project) roots.push(folder);
    const files = lone ? [...before.filter((tab) => tab.savedDoc != null).map((tab) => tab.path), ...own] : [];
    stamps.push({ folder, args: files.length ? { folder, files } : { folder } });
  }
  return { roots, stamps };
}

async function explainReadFailures(failed) {
  for (const message of readFailureMessages(failed, computerName)) await showMessage(message);
}

export function openFlow() {
  return runOpenPanel();
}

async function runOpenPanel() {
  let paths = [];
  S.panelOpen = true;
  try {
    paths = await invoke('pick_files');
  } finally {
    S.panelOpen = false;
  }
  externalOpens();
  if (paths.length) await openPaths(paths);
}

// Picked paths, as the Open command opens them: one file may open its folder
// or its style files too, after a question.
export async function openPaths(paths) {
  await hooks().whenEditor();
  if (paths.length !== 1) return openList(paths);
  const [path] = paths;
  const open = findOpen(path);
  if (open) {
    hooks().showRight('page');
    tabs.switchTo(open.path);
    return;
  }
  const scan = await invoke('scan_folder', { picked: path });
  const big = scan.tooBig || scan.stoppedEarly;
  let list = [path];
  if (scan.isProject) {
    const answer = await showOpenAsk({
      pickedName: baseName(path),
      folderName: scan.folderName,
      files: scan.files.map((file) => ({ name: file.name, icon: kindOrCode(file.name).icon, picked: file.picked })),
    });
    if (answer === 'all') list = scan.files.map((file) => file.path);
  } else if (scan.linkedCss.length) {
    const answer = await showLinkedCssAsk({
      pageName: baseName(path),
      files: scan.linkedCss.map((file) => ({ name: file.name, icon: kindOrCode(file.name).icon })),
    });
    if (answer === 'yes') list = [path, ...scan.linkedCss.map((file) => file.path)];
  }
  await openList(list, scan.refused, big);
}

// Reads the paths and opens the good ones as tabs, the first one shown. What
// the open needs from the native side goes with the read, and every reply it
// waits for comes before it changes the page: a reply that comes after waits
// for the page's next rendering.
export async function openList(paths, refused = false, big = false, fromFolder = false) {
  const plan = planAhead(paths, big, fromFolder);
  for (const folder of plan.roots) rootsAhead.set(folder, (rootsAhead.get(folder) ?? 0) + 1);
  // A root waits for an earlier removal of the folder (a project just closed);
  // sent with the read, it is in by the time the read is.
  const rooted = new Map(plan.roots.map((folder) => [folder, addRoot(folder)]));
  for (const root of rooted.values()) root.catch(() => {});
  const touched = new Map();
  let again = [];
  try {
    const [reply] = await Promise.all([
      invoke('read_files', { paths, stamps: plan.stamps.map((ask) => ask.args) }),
      loadLanguagesFor(paths.map(baseName)).catch(() => {}),
    ]);
    traceMark('read');
    const good = reply.files.filter((r) => r.text != null);
    const failed = reply.files.filter((r) => r.text == null);
    if (failed.length) await explainReadFailures(failed);
    await hooks().whenEditor();
    await loadLanguagesFor(good.map((r) => r.name));
    const target = await addTabs(good, touched, rooted, { refused, big, fromFolder });
    traceMark('tabsMade');
    const roots = await Promise.allSettled(rooted.values());
    again = takeAskedStamps(touched, plan.stamps, reply.stamps);
    const rootIn = (project) => roots[plan.roots.findIndex((folder) => sameFile(folder, project.folder))]?.status !== 'rejected';
    // New projects served and stamped with the read, with no question to the learner since.
    const fresh = failed.length ? [] : [...touched].filter(([project, was]) => was.added && !again.includes(project) && rootIn(project));
    if (target) await showOpened(target, fresh.map(([project]) => project));
    for (const root of roots) if (root.status === 'rejected') throw root.reason;
  } finally {
    releaseAhead(plan.roots);
  }
  await Promise.all(again.map(restamp));
}

// The read files as tabs of their projects; answers the tab to show: the first
// path's, or the first one found open already.
async function addTabs(good, touched, rooted, { refused, big, fromFolder }) {
  let target = null;
  for (const [i, result] of good.entries()) {
    const already = findOpen(result.path);
    if (already) {
      target ??= already;
      continue;
    }
    const project = await projectFor(result.path, touched, rooted);
    if (refused) project.folderRefused = true;
    if (big) project.bigFolder = true;
    if (fromFolder) project.fromFolder = true;
    const opened = findOpen(result.path);
    if (opened) {
      target ??= opened;
      continue;
    }
    const tab = addTab(project, result.name, result.path, result.text, { style: result.style, disk: result.onDisk });
    if (i === 0) target = tab;
  }
  return target;
}

// The window changes once, in one step: a kept page of the shown project is
// made ready before it (it takes no native reply after), and the focus comes
// last, so that the one layout it forces is the whole new layout.
async function showOpened(target, fresh) {
  if (fresh.some((project) => project.id === target.projectId)) {
    await preview.readyKept(S.projects.get(target.projectId), target);
    traceMark('keptReady');
  }
  const before = activeTab();
  preview.whileOpened(fresh, () => {
    hooks().layout();
    hooks().showRight('page');
    tabs.switchTo(target.path, { focus: false });
    tabs.renderStrip();
  });
  traceMark('switched');
  writeSession();
  tabs.focusShown([before?.view]);
  traceMark('shown');
}

// Each project the open made or widened that watches its folder or files takes
// the stamp asked with the read, when it watches what was asked. Answers the
// ones left to ask again.
function takeAskedStamps(touched, asks, stamps) {
  const asked = new Map(asks.map((ask, i) => [ask.folder, { args: ask.args, stamp: stamps[i] }]));
  const again = [];
  for (const [project, before] of touched) {
    refreshLone(project);
    if (S.projects.get(project.id) !== project) continue;
    if (!(before.added || before.lone || project.lone)) continue;
    const ask = asked.get(project.folder);
    if (ask && sameArgs(ask.args, stampArgs(project))) project.stamp = ask.stamp;
    else again.push(project);
  }
  return again;
}

export const __openList = openList;

export function droppedFiles(paths) {
  if (isDialogOpen() || S.panelOpen || !paths?.length) return undefined;
  return invoke('plan_open', { paths }).then(openPlanned);
}

export async function openPlanned(plan) {
  for (const folder of plan.folders) await openList(folder.files, false, false, true);
  if (plan.files.length) await openPaths(plan.files);
  if (plan.emptyFolders.length) await showMessage(emptyFoldersMessage(plan.emptyFolders));
  if (plan.others.length) await showMessage(readFailureMessage('not_text', plan.others, computerName));
}

let takingOpens = false;
let openAgain = false;
// Taken and planned while the editor loads, then found a dialog open: they open after it.
let takenEarly = [];

// Single flight: a call while a pass runs only asks for one more pass. The
// paths are taken and planned while the editor loads, so that a start with
// files to open waits on the editor or the native side, whichever is longer.
export async function externalOpens() {
  if (takingOpens) {
    openAgain = true;
    return;
  }
  takingOpens = true;
  openAgain = true;
  try {
    while (openAgain) {
      openAgain = false;
      const editor = hooks().whenEditor();
      if (isDialogOpen() || S.panelOpen) return;
      takenEarly.push(...(await invoke('take_open_requests')));
      const paths = takenEarly;
      const plan = paths.length ? invoke('plan_open', { paths }) : null;
      plan?.catch(() => {}); // awaited below, unless a dialog opened meanwhile
      await editor;
      if (isDialogOpen() || S.panelOpen) return;
      takenEarly = [];
      if (plan) await openPlanned(await plan);
    }
  } finally {
    takingOpens = false;
  }
}

// The last run's tabs; gives true when something opened. Unreadable files go silently.
export async function restoreSession(session) {
  await hooks().whenEditor();
  const results = await invoke('read_files', { paths: session.tabs });
  const good = results.filter((r) => r.text != null);
  if (!good.length) return false;
  await loadLanguagesFor(good.map((r) => r.name));
  const touched = new Map();
  for (const result of good) {
    const project = await projectFor(result.path, touched);
    if (!findOpen(result.path)) addTab(project, result.name, result.path, result.text, { style: result.style, disk: result.onDisk });
  }
  await Promise.all([...touched.keys()].filter((project) => S.projects.get(project.id) === project).map(restamp));
  const wanted = (session.active && findOpen(session.active)) || S.tabs[0];
  const project = S.projects.get(wanted.projectId);
  if (project && kindOrCode(wanted.name).isPage) project.pageTab = wanted.path;
  const testRun = S.flags.selfTest != null || Boolean(S.flags.smokeTest) || Boolean(S.flags.speedCheck);
  S.sideManual = !testRun && (session.side === 'shown' || session.side === 'hidden') ? session.side : null;
  hooks().layout();
  tabs.switchTo(wanted.path);
  writeSession();
  return true;
}
