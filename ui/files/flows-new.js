// Work that does not come from the learner's disk: built-in content opened as
// a project of unsaved tabs (new projects, copies of samples and templates,
// practice projects from Help), new files; and Help's questions about where an
// example goes in the code.
import { invoke, traceMark } from '../shell/api.js';
import { S, activeProject, activeTab, dirName, kindForName, kindOf, kindOrCode, pageTabOf, projectOf, tabsOf } from '../shell/state.js';
import * as tabs from './tabs.js';
import * as preview from '../preview/preview.js';
import { showNewDialog, showNewFileDialog, showTemplateDialog } from '../dialogs/dialogs.js';
import { placeForBlock } from './example-place.js';
import { queued } from './write-queue.js';
import { addProject, addTab, flowHooks, loadLanguagesFor, newPath, unsavedPath, writeSession } from './project-records.js';

export { placeForBlock };

const OPEN_A_PAGE = 'Open a page first.';

// Topic id -> the practice project being made for it.
const practiceOpening = new Map();

// ---- Built-in content ----

function staysHidden(file) {
  return file.hidden === true && !kindOrCode(file.name).isPage;
}

// Content (a starter, a sample, a practice topic) as a project of unsaved tabs.
export async function openContent(content, kind, extra = {}) {
  await flowHooks().whenEditor();
  const shown = content.files.filter((file) => !staysHidden(file));
  await loadLanguagesFor(shown.map((file) => file.name));
  traceMark('languages');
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
  traceMark('tabs');
  const buffers = [
    ...made.map((tab) => ({ path: tab.path, text: tab.state.doc.toString() })),
    ...hidden.map((file) => ({ path: unsavedPath(project, file.name), text: file.code, picture: file.picture })),
  ];
  await invoke('set_buffers', { files: buffers });
  // The page's first load finds these texts served already and need not wait for them again.
  project.servedNow = new Map(made.map((tab) => [tab.path, tab.state.doc]));
  S.sideManual = null;
  flowHooks().layout();
  const first = tabs.firstPageOf(project) ?? made[0];
  if (first) tabs.switchTo(first.path, { pageFirst: true });
  traceMark('switched');
  return project;
}

// Whether this web engine can show the template as it was made.
export function shownHere(template) {
  return (template.needs ?? []).every((condition) => {
    try {
      return CSS.supports(condition);
    } catch {
      return false;
    }
  });
}

export async function newFlow({ focusSamples = false } = {}) {
  const all = await invoke('samples');
  const samples = all.filter((s) => s.group !== 'template');
  const templates = all.filter((s) => s.group === 'template' && shownHere(s));
  let answer = await showNewDialog({ samples, templates, focusSamples });
  while (answer?.type === 'templates') {
    answer = await showTemplateDialog(templates);
    if (answer?.type === 'back') answer = await showNewDialog({ samples, templates, focusTemplates: true });
  }
  if (!answer) return;
  const content =
    answer.type === 'project'
      ? await invoke('new_project', { style: answer.style })
      : await invoke('open_sample', { id: answer.id });
  if (!content) return;
  await openContent(content, answer.type === 'project' ? 'new' : 'sample');
  flowHooks().showRight('page');
  writeSession();
}

export async function tryIt(topicId) {
  const hooks = flowHooks();
  await hooks.whenEditor();
  const open = S.tabs.find((tab) => tab.topicId === topicId);
  if (!S.prefs.tried.includes(topicId)) {
    S.prefs.tried = [...S.prefs.tried, topicId];
    invoke('set_prefs', { patch: { tried: S.prefs.tried } });
    hooks.onTriedChanged();
  }
  S.sideManual = null;
  hooks.showRight('page');
  if (open) {
    tabs.switchTo(open.path);
    return;
  }
  // A second Try it while the copy is still being made waits for that copy.
  if (!practiceOpening.has(topicId)) {
    const made = openPractice(topicId).finally(() => practiceOpening.delete(topicId));
    practiceOpening.set(topicId, made);
  }
  const project = await practiceOpening.get(topicId);
  const tab = project && S.tabs.find((t) => t.topicId === topicId);
  if (tab && tab.path !== S.activePath) tabs.switchTo(tab.path);
}

async function openPractice(topicId) {
  const [content, topic] = await Promise.all([
    invoke('open_practice', { topicId }),
    invoke('help_topic', { id: topicId }),
  ]);
  if (!content) return null;
  const project = await openContent(content, 'practice', { topicId, bar: topic?.bar ?? null });
  writeSession();
  return project;
}

// The + button and New File.
export async function addFileFlow() {
  const project = activeProject();
  if (!project) return;
  const own = tabsOf(project);
  const styles = own.filter((tab) => kindOf(tab).previewMode === 'swap');
  const css = styles.find((tab) => tab.name === 'style.css') ?? styles[0] ?? null;
  const page = pageTabOf(project);
  const teaching = own.some((tab) => kindOf(tab).teaching) || project.hiddenFiles.some((file) => kindForName(file.name));
  let cleans = 0;
  const answer = await showNewFileDialog({
    kinds: S.config.kinds,
    startChip: teaching ? 'page' : 'text',
    cssName: css?.name ?? null,
    pageName: page?.name ?? null,
    cleanName: async (raw) => (await invoke('clean_file_name', { raw, seq: ++cleans })).stem,
    checkName: (name) => invoke('check_name', { old: '', new: name }),
    // Hidden files have no tab but go into the folder at the first save all the same.
    nameFree: (file) =>
      invoke('file_name_free', {
        tabs: [...tabsOf(project).map((tab) => tab.name), ...project.hiddenFiles.map((hidden) => hidden.name)],
        folder: project.folder ?? null,
        file,
      }),
  });
  if (!answer) return;
  const kind = answer.kind ? S.kinds.get(answer.kind) : null;
  let text = '';
  if (kind) {
    const css_ = kind.isPage && answer.tick ? (css?.name ?? null) : null;
    const reply = await invoke('new_file', { kind: kind.id, stem: answer.stem, css: css_ });
    if (!reply) return;
    text = reply.text;
  }
  const path = newPath(project, answer.file);
  await loadLanguagesFor([answer.file]);
  if (S.projects.get(project.id) !== project) return;
  // In a folder it is a file never written, so its first write cannot replace one of that name.
  const tab = addTab(project, answer.file, path, text, { onDisk: !project.folder });
  await invoke('set_buffers', { files: [{ path, text }] });
  const pageTab = pageTabOf(project);
  if (kind?.previewMode === 'swap' && answer.tick && pageTab) {
    const link = await invoke('add_link', { html: pageTab.state.doc.toString(), cssFile: answer.file });
    if (link) applyLink(pageTab, link);
  }
  tabs.switchTo(tab.path);
  writeSession();
}

// The link line in front of line `line` of the page (counted from 0).
export function applyLink(pageTab, { line, text }) {
  const changes = S.E.insertLineChange(pageTab.state, line, text);
  if (pageTab.view) pageTab.view.dispatch({ changes });
  else pageTab.state = pageTab.state.update({ changes }).state;
  tabs.noteDocChange(pageTab);
  preview.onLinkAdded(pageTab);
}

export function canAdd(lang) {
  const tab = activeTab();
  if (!tab) return { ok: false, reason: OPEN_A_PAGE };
  if (kindOf(tab).language === lang && kindOf(tab).teaching) return { ok: true, reason: '' };
  const kind = S.config.kinds.find((k) => k.language === lang);
  return { ok: false, reason: kind?.openFirst || OPEN_A_PAGE };
}

// Adds a Help example to the active file. The built-in pictures it names come
// along as they do with Try it: a project without a folder holds them until its
// first save; a saved one gets them beside the page at once, never over a file
// of that name. The code goes in once they are there, so the page shows them.
export function addToCode({ text, lang, pictures = [] }) {
  const tab = activeTab();
  if (!tab || !S.ed) return undefined;
  const project = projectOf(tab);
  const held = (name) => tabsOf(project).some((t) => t.name === name) || project.hiddenFiles.some((f) => f.name === name);
  const missing = project?.folder ? pictures : pictures.filter((name) => project && !held(name));
  if (!missing.length) {
    insertExample(text, lang);
    return undefined;
  }
  return bringPictures(project, tab, missing).then(() => {
    if (activeTab() === tab) insertExample(text, lang);
  });
}

async function bringPictures(project, tab, names) {
  if (!project.folder) {
    project.hiddenFiles.push(...names.map((name) => ({ name, code: '', picture: true })));
    await invoke('set_buffers', { files: names.map((name) => ({ path: unsavedPath(project, name), picture: true })) });
    return;
  }
  const files = names.map((name) => ({ path: dirName(tab.path) + '/' + name, text: '', picture: true, mustNotExist: true }));
  // "file_exists" is the learner's own picture of that name, which stays.
  await queued(project, () => invoke('write_files', { files }));
  await preview.noteWrite(project);
}

function insertExample(text, lang) {
  const view = S.ed.view;
  const { state } = view;
  const spot = placeForBlock(state.doc.toString(), state.selection.main, text, lang);
  if (!spot) {
    S.E.insertBlock(view, text);
    return;
  }
  const end = spot.at + spot.text.length - (spot.text.endsWith('\n') ? 1 : 0);
  view.dispatch({
    changes: { from: spot.at, insert: spot.text },
    selection: { anchor: end },
    scrollIntoView: true,
    userEvent: 'input.paste',
  });
  view.focus();
}
