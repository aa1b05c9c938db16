// The one shared page state S and the lookups every page module makes on it.

export const S = {
  config: null, // AppConfig: kinds, codeKind, languages
  kinds: new Map(), // kind id -> FileKind, the code kind included
  prefs: null,
  flags: {},
  tabs: [], // strip order
  projects: new Map(), // project id -> Project, in creation order
  activePath: null,
  rightView: 'page',
  sideShown: true,
  sideManual: null, // null, "shown" or "hidden"
  ed: null,
  E: null,
  dialogOpen: false,
  panelOpen: false,
  renaming: null,
  renameUndo: false,
};

let projectCounter = 1;

export function newProjectId() {
  return `p${projectCounter++}`;
}

export function tabByPath(path) {
  return S.tabs.find((tab) => tab.path === path) ?? null;
}

export function activeTab() {
  return S.activePath === null ? null : tabByPath(S.activePath);
}

export function projectOf(tab) {
  return tab ? (S.projects.get(tab.projectId) ?? null) : null;
}

export function activeProject() {
  return projectOf(activeTab());
}

export function tabsOf(project) {
  return S.tabs.filter((tab) => tab.projectId === project.id);
}

export function kindOf(tab) {
  return S.kinds.get(tab.kind) ?? S.config.codeKind;
}

export function isPage(tab) {
  return kindOf(tab).isPage === true;
}

// Neither a page nor a style file.
export function isOther(tab) {
  const kind = kindOf(tab);
  return !kind.isPage && kind.previewMode !== 'swap';
}

export function pageTabOf(project) {
  return project?.pageTab ? tabByPath(project.pageTab) : null;
}

export function isChanged(tab) {
  return tab.savedDoc == null || !tab.state.doc.eq(tab.savedDoc);
}

export function isOnDisk(tab) {
  return Boolean(projectOf(tab)?.folder) && tab.savedDoc != null;
}

export function baseName(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

export function dirName(path) {
  return path.slice(0, path.lastIndexOf('/'));
}

// File kinds: a leading only dot still starts an extension (".css" is css).
export function extOf(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

export function kindForName(name) {
  const ext = extOf(name);
  return S.config.kinds.find((kind) => kind.extensions.includes(ext)) ?? null;
}

export function kindOrCode(name) {
  return kindForName(name) ?? S.config.codeKind;
}

// The native side folds only A to Z; so must we, or the two would disagree.
// It keeps every other letter, so offsets into the folded text stay offsets into the text.
export function asciiLower(text) {
  return text.replace(/[A-Z]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 32));
}

function textRow() {
  return S.config.languages.find((row) => row.id === 'text');
}

// Editor languages: whole names first, then the extension; a name whose only
// dot is its first character (".env") has no extension here.
export function languageForName(name) {
  const folded = asciiLower(name);
  for (const row of S.config.languages) {
    if (row.names.some((entry) => asciiLower(entry) === folded)) return row;
  }
  const dot = name.lastIndexOf('.');
  if (dot > 0) {
    const ext = asciiLower(name.slice(dot + 1));
    const row = S.config.languages.find((r) => r.extensions.includes(ext));
    if (row) return row;
  }
  return textRow();
}

export function languageIdFor(name) {
  const kind = kindOrCode(name);
  return kind.teaching ? kind.language : languageForName(name).id;
}

export function languageRow(tab) {
  return S.config.languages.find((row) => row.id === tab.language) ?? textRow();
}

export function tidyAllowed(tab) {
  return kindOf(tab).teaching === true || languageRow(tab).tidy === 'on';
}

export function tidyOffText(tab) {
  const row = languageRow(tab);
  return row.tidy === 'off-meaning'
    ? `Tidy is off for ${row.label} files, because spaces change what the code means.`
    : `Tidy does not know how to tidy ${row.label} files yet.`;
}

// The text format of a file made in the application.
export function plainStyle(kind) {
  return {
    bom: false,
    encoding: 'utf8',
    eol: 'lf',
    finalNewline: true,
    indent: { tabs: false, width: kind?.teaching ? 2 : 4 },
  };
}

// The part of a text format that the write commands take.
export function writeStyle(style) {
  return {
    bom: style?.bom === true,
    encoding: style?.encoding ?? 'utf8',
    eol: style?.eol ?? 'lf',
  };
}

// A lone project watches only its own written files.
export function stampArgs(project) {
  if (project.lone) {
    const files = tabsOf(project)
      .filter((tab) => tab.savedDoc != null)
      .map((tab) => tab.path);
    if (files.length) return { folder: project.folder, files };
  }
  return { folder: project.folder };
}

// Linux file systems tell letter case apart, so paths compare exactly.
export function sameFile(a, b) {
  return a === b;
}
