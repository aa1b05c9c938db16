// The records of the open work and their lookups, shared by the tab strip and
// every file flow: projects and their tabs, the paths of unsaved files, the
// session preference, and the page shell's hooks the flows call.
import { invoke } from '../shell/api.js';
import { S, kindOf, kindOrCode, languageIdFor, newProjectId, plainStyle, sameFile, tabsOf } from '../shell/state.js';
import { sessionFrom } from './session.js';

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

// ---- Projects and tabs ----

export function addProject(name, kind, folder = null, hiddenFiles = []) {
  const project = {
    id: newProjectId(),
    name,
    kind,
    folder,
    pageTab: null,
    hiddenFiles,
    stamp: 0,
    // Tab texts by path that opening the project has just served natively.
    servedNow: null,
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

// A project with only other files, or out of a big folder, watches only its
// own files. `teaching`: for each of its tabs, whether it is of a teaching kind.
export function watchesOwnFiles({ folder, fromFolder, bigFolder }, teaching) {
  const onlyOther = !fromFolder && teaching.length > 0 && !teaching.includes(true);
  return Boolean(folder) && (bigFolder || onlyOther);
}

export function refreshLone(project) {
  project.lone = watchesOwnFiles(project, tabsOf(project).map((tab) => kindOf(tab).teaching === true));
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

// A folder's root changes in the order the page asks for them: commands run
// side by side on the native side, so an add sent right after a removal (a
// project closed and opened again) could otherwise land first and be undone.
const rootChanges = new Map();

// The same change twice needs no order between the two: it waits only for
// what the one before it waited for.
function changeRoot(command, folder) {
  const send = () => invoke(command, { folder });
  const last = rootChanges.get(folder);
  const same = last?.command === command;
  const gate = !last ? null : same ? last.gate : last.settled;
  const sent = gate ? gate.then(send) : send();
  const mine = sent.then(
    () => {},
    () => {},
  );
  const entry = { command, gate, settled: same ? Promise.all([last.settled, mine]) : mine };
  rootChanges.set(folder, entry);
  entry.settled.then(() => {
    if (rootChanges.get(folder) === entry) rootChanges.delete(folder);
  });
  return sent;
}

export function addRoot(folder) {
  return changeRoot('add_root', folder);
}

// remove_root only when no other open project still uses the folder.
export function releaseRoot(folder, project) {
  for (const other of S.projects.values()) if (other !== project && other.folder && sameFile(other.folder, folder)) return;
  return changeRoot('remove_root', folder);
}

// ---- Session ----

export function writeSession() {
  const session = sessionFrom(S.tabs, S.projects, S.activePath, S.sideManual);
  if (S.prefs) S.prefs.session = session;
  invoke('set_prefs', { patch: { session } });
}
