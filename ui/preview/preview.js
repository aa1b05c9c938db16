// The My page pane: full loads of the shown page, and between them every
// keystroke as one message to the page helper, one in flight at a time.
import { invoke, traceMark } from '../shell/api.js';
import { browserName, computerName, previewBase } from '../shell/platform.js';
import {
  S,
  activeProject,
  activeTab,
  baseName,
  dirName,
  isChanged,
  isOnDisk,
  isOther,
  isPage,
  kindOf,
  kindOrCode,
  pageTabOf,
  projectOf,
  sameFile,
  stampArgs,
  tabByPath,
  tabsOf,
} from '../shell/state.js';
import * as link from './pointing.js';
import * as frames from './preview-frames.js';
import { addRoot } from '../files/project-records.js';
import { pumpDecision, holdWanted, tagJustBegun, watchdogMs } from './preview-rules.js';
import { markPieces } from '../help/help-rules.js';

export const FIRST_READY_MS = 3000;
export const RETRY_READY_MS = 10000;
const READY_GRACE_MS = 100;
export const SLOW_PAGE_MS = 10;
const SLOW_PAGE_WAIT_MS = 200;
export const LETTER_FIRST_MS = 4;
export const HOLD_MS = 3000;
const PROBE_WAIT_MS = 2000;
const WIDTHS = { phone: 375, tablet: 768 };
const TRACE_LENGTH = 30;
const PICTURE_EXTENSIONS = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'avif', 'bmp', 'ico', 'tif', 'tiff', 'apng'];

export const SCRIPT_HINT = `Scripts do not run here. Open in ${browserName} to see them work.`;

export const state = {
  phase: 'none',
  out: null,
  nextId: 1,
  loadId: 0,
  pendingHtml: false,
  pendingY: null,
  pendingCss: new Set(),
  sentCss: new Set(),
  lastLinks: [],
  lastMs: 0,
  loadMs: 0,
  showing: null,
  framePage: null,
  navSeq: 0,
  place: null,
  projectId: null,
  hasStyle: false,
  hasScript: false,
  hold: false,
  holdSpent: false,
  bigWait: false,
  retried: false,
  lostLoads: 0,
  lostTraces: [],
  srcFor: 0,
  againFor: 0,
  width: 'full',
  outKind: null,
  outDoc: null,
  loadDoc: null,
  shownDoc: null,
  pv: -1,
  lastMsg: null,
  loadWanted: false,
  other: null,
  posted: 0,
};
const P = state;

let hooks = { switchTo() {}, openPageTab: () => null, onPreviewKey() {} };
let frame = null;
// What the frame holds: the page whose text it shows (a frame morphed into another
// page of its folder keeps its address), that text's document object when known,
// and each style text sent to it since its load.
let frameShows = null;
let frameProject = null;
let frameDoc = null;
let cssDocs = new Map();
let outSent = null;
// The tab texts served natively for the load on its way, by path: a style sheet
// the page fetches from one holds that text as surely as one sent to it.
let loadServed = new Map();
// The frame of the page shown before, left in sight until the new one is ready.
let outgoing = null;
// A kept frame taken back to another page of its folder: out of sight until that text is in.
let revealing = null;
const trace = [];
const timers = { ready: 0, watchdog: 0, bigWait: 0, hold: 0 };
let paintWait = false;
let addressAt = 0;
// The load whose page went live at its frame's load event, its "ready" still to come (0: none).
let liveSinceLoad = 0;
let searchSeq = 0;
const probes = new Map(); // id -> resolve
let lastLabel = null;
let lastHint = null;
let wrapWatch = null;

const $ = (id) => document.getElementById(id);

function note(text) {
  trace.push(`${Date.now()} ${text}`);
  if (trace.length > TRACE_LENGTH) trace.shift();
}

function clearTimer(name) {
  clearTimeout(timers[name]);
  timers[name] = 0;
}

const shownProject = () => S.projects.get(P.projectId) ?? null;
const shownPageTab = () => pageTabOf(shownProject());
const onPage = () => S.rightView !== 'help';

export function urlFor(path, version) {
  const segments = path.replace(/^\/+/, '').split('/').map(encodeURIComponent);
  return `${previewBase}${segments.join('/')}?v=${version}`;
}

function onFrameLoad(el) {
  if (el !== frame) return;
  note(`frame load ${el.src}`);
  liveAtLoad();
}

export function initPreview(given) {
  hooks = { ...hooks, ...given };
  frame = $('preview');
  const first = frame;
  first?.addEventListener('load', () => onFrameLoad(first));
  window.addEventListener('message', onMessage);
  setFrameShown(false);
}

// ---- What the others ask ----

export function inSync() {
  const tab = shownPageTab();
  return (
    S.sideShown && P.phase === 'live' && onPage() && Boolean(tab) && sameFile(tab.path, P.showing ?? '') &&
    P.shownDoc === tab.state.doc
  );
}

export function pageVersion() {
  return P.pv;
}

export function showingPageTab() {
  const tab = shownPageTab();
  const active = activeTab();
  return S.sideShown && P.phase === 'live' && Boolean(active) && !isOther(active) && Boolean(tab) &&
    sameFile(tab.path, P.showing ?? '');
}

// The page's links name style sheets of its own folder only, so a style tab feeds
// the page when it lies in that folder and its name is linked: a tab of the same
// name in another folder is another file.
const inShownFolder = (path) => P.showing !== null && sameFile(dirName(path), dirName(P.showing));

export function linkedCss(tab) {
  return inShownFolder(tab.path) && P.lastLinks.includes(tab.name);
}

export function postToPage(msg) {
  if (!S.sideShown || P.phase !== 'live' || !frame?.contentWindow) return false;
  post(msg);
  return true;
}

function post(msg) {
  P.posted++;
  frame.contentWindow.postMessage(msg, '*');
}

// ---- Full loads ----

function stopWaits() {
  P.out = null;
  P.outKind = null;
  clearTimer('watchdog');
  clearTimer('ready');
}

export function load() {
  const project = shownProject();
  if (!project || !P.showing) {
    P.loadWanted = false;
    return Promise.resolve();
  }
  if (!S.sideShown) {
    P.loadWanted = true;
    note('load wanted while the side is hidden');
    return Promise.resolve();
  }
  P.loadWanted = false;
  const id = startLoading();
  note(`load ${id} ${P.showing}`);
  const pageTab = pageTabOf(project);
  const doc = pageTab && sameFile(pageTab.path, P.showing) ? pageTab.state.doc : null;
  // The frame is only pointed at the page once the native side serves it; with
  // nothing to wait for, at once.
  const served = new Map();
  const serving = serveProject(project, served);
  if (!serving) {
    pointFrame(id, project, doc, served);
    return Promise.resolve();
  }
  return serving.then(() => pointFrame(id, project, doc, served));
}

function pointFrame(id, project, doc, served) {
  if (P.loadId !== id) {
    note(`load ${id} gave way`);
    return;
  }
  if (!S.sideShown) {
    P.loadWanted = true;
    note(`load ${id} waits for the side`);
    return;
  }
  P.loadDoc = doc;
  loadServed = served;
  frameShows = P.showing;
  frameProject = project;
  if (project.folder) {
    invoke('folder_stamp', stampArgs(project)).then((stamp) => {
      project.stamp = stamp;
    });
  }
  setFrameShown(true);
  traceMark('address');
  frames.point(frame, urlFor(P.showing, id));
  P.framePage = P.showing;
  addressAt = performance.now();
  P.srcFor = id;
  note(`address ${frame.src}`);
  armReady(id);
  updateHeader();
}

// What the native side serves the project's pages from: its folder, and the texts
// of its tabs not on disk as they stand. The three touch different things
// natively, so they travel together. Texts the project's opening served just now,
// unchanged since, are not sent again: with nothing to wait for, the frame is
// pointed at the page before the next rendering update, not after it.
function serveProject(project, served = new Map()) {
  const own = tabsOf(project);
  const given = project.servedNow ?? new Map();
  project.servedNow = null;
  const wanted = own.filter((tab) => !isOnDisk(tab) || isChanged(tab));
  for (const tab of wanted) served.set(tab.path, tab.state.doc);
  const set = wanted.filter((tab) => given.get(tab.path) !== tab.state.doc);
  const drop = own.filter((tab) => !wanted.includes(tab));
  if (!project.folder && !set.length && !drop.length) return null;
  return Promise.all([
    project.folder && addRoot(project.folder),
    set.length && invoke('set_buffers', { files: set.map((tab) => ({ path: tab.path, text: tab.state.doc.toString() })) }),
    drop.length && invoke('drop_buffers', { paths: drop.map((tab) => tab.path) }),
  ]);
}

// A new page is on its way: nothing is sent to the frame until it is live.
function startLoading() {
  const id = ++P.loadId;
  stopWaits();
  P.phase = 'loading';
  P.pendingHtml = false;
  P.pendingY = null;
  P.pendingCss.clear();
  P.sentCss.clear();
  P.shownDoc = null;
  P.loadDoc = null;
  P.outDoc = null;
  P.pv = -1;
  revealing = null;
  loadServed = new Map();
  forgetFrameText();
  link.onPageGone();
  return id;
}

function forgetFrameText() {
  frameShows = null;
  frameProject = null;
  frameDoc = null;
  cssDocs = new Map();
  outSent = null;
}

// ---- Pages kept alive ----

const sameText = (a, b) => a === b || (Boolean(a) && Boolean(b) && a.length === b.length && a.eq(b));

// What a live page put away needs to come back as it was, or null when the frame
// holds no live page. A text still on its way to it counts as unknown.
function keptRecord() {
  const project = frameProject;
  // A page live since its load whose "ready" is still to come cannot say what it links yet.
  if (!frame || !project || P.phase !== 'live' || frameShows === null || revealing === frame) return null;
  if (liveSinceLoad === P.loadId) return null;
  const unsure = P.out !== null && P.outKind === 'html';
  return {
    el: frame,
    page: unsure ? outSent.path : frameShows,
    address: P.framePage,
    projectId: project.id,
    folder: project.folder,
    doc: unsure ? null : frameDoc,
    cssDocs,
    links: P.lastLinks,
    hasStyle: P.hasStyle,
    hasScript: P.hasScript,
    pv: P.pv,
    loadMs: P.loadMs,
    stamp: project.folder ? { args: JSON.stringify(stampArgs(project)), value: project.stamp } : null,
  };
}

// Pages of projects without a folder live only as long as their project.
function pruneKept() {
  frames.dropKept((record) => !record.folder && !S.projects.has(record.projectId));
}

// A page put away shows nothing of pointing, boxes, a marked element or a rule's outlines.
function quieten(record) {
  const win = record.el.contentWindow;
  if (!win) return;
  for (const msg of [
    { t: 'point', on: false },
    { t: 'boxes', on: false },
    { t: 'rule', sel: null },
    { t: 'mark', pv: record.pv, i: null },
  ]) {
    win.postMessage(msg, '*');
  }
}

function putAway(record) {
  pruneKept();
  // A page of a project closed just now that has no folder cannot come back.
  if (!record.folder && !S.projects.has(record.projectId)) {
    letGo(record.el);
    return;
  }
  quieten(record);
  frames.keep(record, { hideNow: record.el !== outgoing });
}

function setOutgoing(el) {
  finishOutgoing();
  outgoing = el;
}

// `coming`: a frame about to be shown again, which stays as it is.
function finishOutgoing(coming = frame) {
  if (!outgoing) return;
  const el = outgoing;
  outgoing = null;
  if (el !== frame && el !== coming) frames.putOutOfSight(el);
}

// A frame that is neither shown nor kept goes, and its document with it.
function letGo(el) {
  if (el && el !== outgoing && !frames.isKept(el)) frames.discard(el);
}

// The kept page that can show this page: the same page, else a page the project
// showed in the same folder, which the frame is morphed into as a switch within a
// project morphs it. A project opened again takes its page as it was, or a frame
// loaded at that page's address and morphed since: a fresh load's document has
// that address too.
function pickKept(project, showing = P.showing, tab = pageTabOf(project)) {
  const ours = (r) =>
    sameFile(r.folder ?? '', project.folder ?? '') &&
    (project.folder !== null || r.projectId === project.id) &&
    sameFile(dirName(r.address), dirName(showing));
  const records = frames.keptRecords();
  return (
    records.find((r) => ours(r) && sameFile(r.page, showing)) ??
    (tab && sameFile(tab.path, showing)
      ? records.findLast((r) => ours(r) && (r.projectId === project.id || sameFile(r.address, showing)))
      : null) ??
    null
  );
}

// A page shown a moment ago comes back from the kept frames as it was; only what
// changed since is sent. False when no kept frame can show this page.
function bringBack(project) {
  const record = pickKept(project);
  if (!record) return false;
  // A style text sent for a tab that has closed since cannot be taken back: a fresh load reads the file.
  if ([...record.cssDocs.keys()].some((path) => !tabByPath(path))) {
    if (record.el === outgoing) outgoing = null;
    frames.dropKept((r) => r === record);
    return false;
  }
  // A project closed and opened again is served afresh natively; the window away, its folder may have changed.
  if (record.projectId !== project.id || (record.unsure && record.stamp)) {
    if (!servedJustNow(project)) {
      confirmThenBringBack(project, record);
      return true;
    }
    // The open that made the project served it and read its stamp with its files.
    if (!keptStill(record, stampArgs(project), project.stamp)) {
      if (record.el === outgoing) outgoing = null;
      frames.dropKept((r) => r === record);
      note('kept page changed on disk');
      return false;
    }
    record.unsure = false;
    showKept(project, frames.takeKept(record), { checked: true });
    return true;
  }
  showKept(project, frames.takeKept(record));
  return true;
}

// Projects an open has just made, with their folders served and their stamps
// read along with their files: a kept page of theirs needs no asking to be checked.
let openedNow = new Set();

export function whileOpened(projects, fn) {
  openedNow = new Set(projects);
  try {
    fn();
  } finally {
    openedNow = new Set();
  }
}

// Served as a load would serve it: nothing of the project's lives in buffers.
const servedAsOnDisk = (project) => Boolean(project.folder) && tabsOf(project).every((tab) => isOnDisk(tab) && !isChanged(tab));
const servedJustNow = (project) => openedNow.has(project) && servedAsOnDisk(project);

const keptAnswers = new Map(); // id -> the answer's taker

// Before an open that has just made `project`, served it and read its stamp
// shows its page `page`, a kept page of its folder that shows another page is
// morphed to it out of sight, so that it is live in the open's own frame: the
// page's answer comes while the window has nothing else to draw. One that gives
// no answer goes, and the page loads afresh.
export async function readyKept(project, page) {
  if (!S.sideShown || !servedAsOnDisk(project) || !isPage(page) || page.projectId !== project.id) return;
  const record = pickKept(project, page.path, page);
  if (!record || record.el === outgoing || !keptStill(record, stampArgs(project), project.stamp)) return;
  if ([...record.cssDocs.keys()].some((path) => !tabByPath(path))) return;
  if (sameFile(record.page, page.path) && sameText(record.doc, page.state.doc)) return;
  const win = record.el.contentWindow;
  if (!win) return;
  // Out of the kept ones while it changes, so nothing else takes it meanwhile.
  frames.takeKept(record);
  const doc = page.state.doc;
  const id = P.nextId++;
  const answer = await new Promise((resolve) => {
    // As long as the page's own answer would be waited for.
    const timer = setTimeout(() => resolve(null), watchdogMs({ lastMs: 0, loadMs: record.loadMs }));
    keptAnswers.set(id, (msg, source) => {
      if (source !== win) return;
      clearTimeout(timer);
      resolve(msg);
    });
    win.postMessage({ t: 'html', id, html: doc.toString(), styled: true, y: page.pageY }, '*');
  });
  keptAnswers.delete(id);
  if (answer?.t !== 'done' || !record.el.isConnected) {
    note(`kept page of ${page.path} gave no answer`);
    frames.discard(record.el);
    return;
  }
  record.page = page.path;
  record.doc = doc;
  if (typeof answer.pv === 'number') record.pv = answer.pv;
  Object.assign(record, pageInfo(answer));
  frames.keep(record);
}

// The folder as the page was kept with it, by the stamp read now.
const keptStill = (record, args, stamp) =>
  !record.stamp || (JSON.stringify(args) === record.stamp.args && stamp === record.stamp.value);

// As during a load, the page shown so far stays in sight, with nothing sent to
// it, until the native side serves the project again and the folder's stamp
// tells whether the kept page or a fresh load shows.
function confirmThenBringBack(project, record) {
  putAwayShown();
  const id = startLoading();
  note(`kept page ${id} waits to be served and for its folder's stamp`);
  const args = stampArgs(project);
  const stamped = project.folder ? invoke('folder_stamp', args) : Promise.resolve(null);
  Promise.all([stamped, serveProject(project)]).then(([stamp]) => stamp, () => undefined).then((stamp) => {
    if (P.loadId !== id) return;
    if (!S.sideShown) {
      P.loadWanted = true;
      return;
    }
    const back = frames.takeKept(record);
    if (back && stamp !== undefined && keptStill(back, args, stamp)) {
      if (project.folder) project.stamp = stamp;
      back.unsure = false;
      showKept(project, back, { checked: true });
      return;
    }
    if (back) frames.discard(back.el);
    note(`kept page ${id} changed on disk`);
    load();
  });
}

// `checked`: the folder's stamp was read just now.
function showKept(project, record, { checked = false } = {}) {
  const tab = pageTabOf(project);
  const page = tab && sameFile(tab.path, P.showing) ? tab : null;
  const samePage = sameFile(record.page, P.showing);
  // Another page of the folder is morphed out of sight, as a load loads: what is in
  // sight stays there until the page's text and its style sheets are in.
  const morph = Boolean(page) && !samePage;
  const leaving = frameShows !== null && !sameFile(frameShows, P.showing) ? keptRecord() : null;
  const before = frame;
  if (!morph) finishOutgoing(record.el);
  else if (!outgoing && before !== record.el) setOutgoing(before);
  if (leaving) putAway(leaving);
  frame = record.el;
  frames.showAs(frame, { loading: morph });
  revealing = morph ? frame : null;
  if (!leaving) letGo(before);
  const id = ++P.loadId;
  stopWaits();
  P.retried = false;
  P.loadWanted = false;
  P.phase = 'live';
  P.pendingHtml = false;
  P.pendingY = null;
  P.pendingCss.clear();
  P.loadDoc = null;
  P.outDoc = null;
  P.pv = record.pv;
  P.loadMs = record.loadMs;
  P.framePage = record.address;
  P.srcFor = id;
  frameShows = record.page;
  frameProject = project;
  frameDoc = record.doc;
  cssDocs = record.cssDocs;
  outSent = null;
  P.sentCss = new Set(cssDocs.keys());
  P.shownDoc = page && samePage && sameText(record.doc, page.state.doc) ? page.state.doc : null;
  if (page && !P.shownDoc) P.pendingHtml = true;
  if (page && !samePage) P.pendingY = page.pageY;
  for (const [path, doc] of cssDocs) if (!sameText(doc, tabByPath(path).state.doc)) P.pendingCss.add(path);
  note(`kept page back ${id} ${P.showing}`);
  link.onPageGone();
  if (!morph) setFrameShown(true);
  if (P.width !== 'full') applyWidth();
  takeInfo({ links: record.links, hasStyle: record.hasStyle, hasScript: record.hasScript });
  pump();
  goToPlace();
  link.onPageReady();
  updateHeader();
  if (!checked) checkKept(project, record.stamp, id);
}

// Files can change on disk with the window in front too (a program of the
// learner's writing them): the stamp the page was kept with tells, and a fresh
// load follows.
function checkKept(project, kept, id) {
  if (!project.folder || !kept) return;
  const args = stampArgs(project);
  invoke('folder_stamp', args).then((stamp) => {
    if (P.loadId !== id || !S.projects.has(project.id)) return;
    // A project opened again starts with no stamp of its own.
    project.stamp = stamp;
    if (JSON.stringify(args) === kept.args && stamp === kept.value) return;
    note(`kept page ${id} changed on disk`);
    load();
  });
}

// Another page is shown: one kept alive comes back, else the page shown until now
// is kept and the new one loads in a frame of its own, out of sight until ready.
function show() {
  pruneKept();
  const project = shownProject();
  const elsewhere = frameShows === null || !sameFile(frameShows, P.showing ?? '');
  if (project && P.showing && S.sideShown && elsewhere) {
    if (bringBack(project)) return Promise.resolve();
    putAwayShown();
  }
  return load();
}

// The live page shown until now is kept, in sight until the next page is ready,
// which comes in a frame of its own.
function putAwayShown() {
  const leaving = frameShows !== null ? keptRecord() : null;
  if (!leaving) return;
  setOutgoing(leaving.el);
  putAway(leaving);
  frame = frames.makeFrame($('page-empty'), onFrameLoad);
  frames.showAs(frame, { loading: true });
}

function armReady(id) {
  clearTimer('ready');
  const ms = (P.retried ? RETRY_READY_MS : FIRST_READY_MS) + READY_GRACE_MS;
  timers.ready = setTimeout(() => {
    timers.ready = 0;
    if (P.loadId !== id || P.phase !== 'loading') return;
    if (!P.retried) {
      P.retried = true;
      P.lostLoads++;
      P.lostTraces.push([...trace]);
      load();
    } else {
      P.retried = false;
      goEmpty();
    }
  }, ms);
}

// An older page finishing late can take the new address's place: set it once more.
function tryAgainAddress() {
  if (!S.sideShown || P.phase !== 'loading' || P.srcFor !== P.loadId || P.againFor === P.loadId) return;
  P.againFor = P.loadId;
  frames.point(frame, `${urlFor(P.showing, P.loadId)}&again=1`);
  note(`address again ${frame.src}`);
  armReady(P.loadId);
}

// ---- Messages from the page ----

// A probe's answer may come from a frame that has just given way to another.
const fromOurFrame = (source) =>
  [...($('page-frame-wrap')?.querySelectorAll('iframe') ?? [])].some((el) => el.contentWindow === source);

function onMessage(event) {
  if (!frame) return;
  const msg = event.data;
  if (event.source !== frame.contentWindow) {
    if (msg?.t === 'probed' && fromOurFrame(event.source)) probes.get(msg.id)?.(msg);
    if (msg?.t === 'done' || msg?.t === 'fail') keptAnswers.get(msg.id)?.(msg, event.source);
    return;
  }
  if (!msg || typeof msg !== 'object') return;
  P.lastMsg = { t: msg.t, at: Date.now() };
  switch (msg.t) {
    case 'ready':
      traceMark('ready');
      onReady(msg);
      break;
    case 'done':
      onDone(msg);
      break;
    case 'fail':
      if (msg.id === P.out) load();
      break;
    case 'nav':
      follow(msg.href);
      break;
    case 'ext':
      invoke('open_external', { url: String(msg.url) });
      break;
    case 'scroll': {
      const tab = shownPageTab();
      if (tab && sameFile(tab.path, P.showing ?? '') && typeof msg.y === 'number') tab.pageY = msg.y;
      break;
    }
    case 'key':
      hooks.onPreviewKey(msg.key);
      break;
    case 'probed':
      probes.get(msg.id)?.(msg);
      break;
    default:
      link.onHelperMessage(msg);
  }
}

// What a page's answer tells of it, as the preview and its kept pages hold it.
const pageInfo = (msg) => ({
  links: Array.isArray(msg.links) ? msg.links : [],
  hasStyle: msg.hasStyle === true,
  hasScript: msg.hasScript === true,
});

// `served`: the texts the page's own sheets were fetched from (a load's).
function takeInfo(msg, served = null) {
  ({ links: P.lastLinks, hasStyle: P.hasStyle, hasScript: P.hasScript } = pageInfo(msg));
  if (!shownProject() || P.showing === null) return;
  for (const name of P.lastLinks) {
    const tab = tabByPath(`${dirName(P.showing)}/${name}`);
    if (tab && kindOf(tab).previewMode === 'swap' && (isChanged(tab) || !isOnDisk(tab)) && !P.sentCss.has(tab.path)) {
      if (served?.get(tab.path) === tab.state.doc) {
        P.sentCss.add(tab.path);
        cssDocs.set(tab.path, tab.state.doc);
      } else P.pendingCss.add(tab.path);
    }
  }
}

function onReady(msg) {
  note(`ready v${msg.v} load ${P.loadId}${S.sideShown ? '' : ' (side hidden)'}`);
  if (msg.v !== P.loadId) {
    if (typeof msg.v === 'number' && msg.v < P.loadId) tryAgainAddress();
    return;
  }
  if (liveSinceLoad === P.loadId) {
    liveSinceLoad = 0;
    takeReady(msg);
    return;
  }
  clearTimer('ready');
  if (!S.sideShown) {
    P.loadWanted = true;
    note('ready while the side is hidden');
    return;
  }
  goLive();
  takeReady(msg);
}

// The load on its way is live: its frame comes into sight at its place.
function goLive() {
  P.retried = false;
  P.phase = 'live';
  P.loadMs = performance.now() - addressAt;
  P.shownDoc = P.loadDoc;
  frameDoc = P.loadDoc;
  P.loadDoc = null;
  frames.showAs(frame);
  finishOutgoing();
  const tab = shownPageTab();
  if (tab && sameFile(tab.path, P.showing ?? '')) post({ t: 'scroll', y: tab.pageY });
}

// What the helper's "ready" tells of the page it made live.
function takeReady(msg) {
  P.pv = typeof msg.pv === 'number' ? msg.pv : -1;
  takeInfo(msg, loadServed);
  loadServed = new Map();
  pump();
  goToPlace();
  link.onPageReady();
  updateHeader();
  hooks.onReady?.(msg);
}

// The frame's load event comes in the task that ends the page's load, the
// helper's "ready" only after the next rendering update. A page served from its
// project's own texts always carries the helper, whose "ready" is posted by
// then: the page is live at once, and what the "ready" tells follows it. A page
// served from disk may be too big to carry the helper, and waits for its "ready".
function liveAtLoad() {
  if (P.phase !== 'loading' || P.srcFor !== P.loadId || !S.sideShown) return;
  if (!frames.loadsItsFirstAddress(frame) || !loadServed.has(P.framePage)) return;
  clearTimer('ready');
  liveSinceLoad = P.loadId;
  goLive();
  pump();
  updateHeader();
}

function onDone(msg) {
  if (msg.id !== P.out) return;
  const kind = P.outKind;
  P.out = null;
  P.outKind = null;
  if (kind === 'html') {
    P.shownDoc = P.outDoc;
    frameShows = outSent.path;
    frameDoc = outSent.doc;
    if (revealing === frame) reveal();
  }
  P.outDoc = null;
  if (typeof msg.pv === 'number') P.pv = msg.pv;
  clearTimer('watchdog');
  P.lastMs = msg.ms;
  takeInfo(msg);
  pump();
  goToPlace();
  link.onPageDone(kind);
  updateHeader();
  hooks.onDone?.(msg);
}

// A kept frame morphed out of sight comes into sight, and the page shown until now goes.
function reveal() {
  revealing = null;
  frames.showAs(frame);
  finishOutgoing();
  setFrameShown(true);
}

// ---- Live updates ----

function pump() {
  const ready = pumpDecision({
    sideShown: S.sideShown,
    phase: P.phase,
    out: P.out,
    onPage: onPage(),
    hold: P.hold,
    bigWait: P.bigWait,
    loadWanted: P.loadWanted,
  });
  if (!ready) return;
  const project = shownProject();
  for (const path of [...P.pendingCss]) {
    P.pendingCss.delete(path);
    const tab = tabByPath(path);
    if (!tab || !inShownFolder(path)) continue;
    P.sentCss.add(path);
    cssDocs.set(path, tab.state.doc);
    send({ t: 'css', id: P.nextId++, file: tab.name, css: tab.state.doc.toString() });
    return;
  }
  if (!P.pendingHtml) return;
  P.pendingHtml = false;
  const tab = pageTabOf(project);
  if (!tab) return;
  // A page of another folder is loaded at its own address: its links and pictures resolve from there.
  if (!sameFile(dirName(tab.path), dirName(P.framePage ?? tab.path))) {
    note(`load for another folder ${tab.path}`);
    show();
    return;
  }
  const msg = { t: 'html', id: P.nextId++, html: tab.state.doc.toString() };
  // Out of sight, the answer waits for the style sheets the text brings, as a load's does.
  if (revealing === frame) msg.styled = true;
  if (P.pendingY !== null) msg.y = P.pendingY;
  P.pendingY = null;
  P.outDoc = sameFile(tab.path, P.showing ?? '') ? tab.state.doc : null;
  outSent = { path: tab.path, doc: tab.state.doc };
  send(msg);
}

function send(msg) {
  P.out = msg.id;
  P.outKind = msg.t;
  clearTimer('watchdog');
  timers.watchdog = setTimeout(() => {
    timers.watchdog = 0;
    if (P.out !== null) {
      note(`no done for ${P.out}`);
      load();
    }
  }, watchdogMs(P));
  post(msg);
}

function pumpAfterPaint() {
  if (paintWait) return;
  paintWait = true;
  requestAnimationFrame(() =>
    setTimeout(() => {
      paintWait = false;
      pump();
    }, 0),
  );
}

function lineTagJustBegun(doc, head) {
  const line = doc.lineAt(head);
  return tagJustBegun(doc.sliceString(line.from, line.to), head - line.from);
}

// The hold keeps a half-typed tag out of the page for up to 3 s.
function testHold(tab, keyPressed) {
  if (keyPressed) P.holdSpent = false;
  const was = P.hold;
  const head = tab.state.selection.main.head;
  P.hold = holdWanted({
    isPage: isPage(tab),
    spent: P.holdSpent,
    unfinished: () => S.E.unfinishedTagAt(tab.state, head) || lineTagJustBegun(tab.state.doc, head),
  });
  if (P.hold && (!was || keyPressed)) {
    clearTimer('hold');
    timers.hold = setTimeout(() => {
      timers.hold = 0;
      P.hold = false;
      P.holdSpent = true;
      pump();
    }, HOLD_MS);
  } else if (!P.hold) {
    clearTimer('hold');
  }
  return was && !P.hold;
}

export function onKey(tab) {
  const kind = kindOf(tab);
  if (!kind.isPage && kind.previewMode !== 'swap') return;
  testHold(tab, true);
  if (P.lastMs > SLOW_PAGE_MS) {
    P.bigWait = true;
    clearTimer('bigWait');
    timers.bigWait = setTimeout(() => {
      timers.bigWait = 0;
      P.bigWait = false;
      pump();
    }, SLOW_PAGE_WAIT_MS);
  }
  const project = projectOf(tab);
  if (P.phase === 'none' && pageTabOf(project)) {
    P.projectId = project.id;
    P.showing = pageTabOf(project).path;
    show();
    return;
  }
  if (kind.previewMode === 'swap') {
    P.pendingCss.add(tab.path);
  } else {
    if (!sameFile(tab.path, P.showing ?? '')) {
      P.showing = tab.path;
      P.pendingY = tab.pageY;
    }
    P.pendingHtml = true;
  }
  if (P.lastMs > LETTER_FIRST_MS) pumpAfterPaint();
  else pump();
  updateHeader();
}

export function onCursor(tab) {
  if (testHold(tab, false)) pump();
}

export function onLinkAdded(pageTab) {
  const project = projectOf(pageTab);
  if (project?.id !== P.projectId || pageTabOf(project) !== pageTab) return;
  P.pendingHtml = true;
  pump();
}

export function onHelpHidden() {
  pump();
  updateHeader();
}

function goToPlace() {
  const place = P.place;
  if (!place || !S.sideShown || P.phase !== 'live' || P.out !== null || P.pendingHtml) return;
  if (!sameFile(place.path, P.showing ?? '')) return;
  post({ t: 'place', hash: place.hash });
  P.place = null;
}

// ---- Empty state ----

export function goEmpty() {
  note('empty');
  // A live page is kept for a later look; the empty state gets a blank frame.
  const leaving = keptRecord();
  revealing = null;
  finishOutgoing();
  if (leaving) {
    putAway(leaving);
    frame = frames.makeFrame($('page-empty'), onFrameLoad, { blank: true });
    frames.showAs(frame);
  }
  forgetFrameText();
  P.phase = 'none';
  P.loadWanted = false;
  P.loadId++;
  stopWaits();
  P.showing = null;
  P.framePage = null;
  for (const name of Object.keys(timers)) clearTimer(name);
  P.hold = false;
  P.bigWait = false;
  P.lastLinks = [];
  P.hasStyle = false;
  P.hasScript = false;
  P.outDoc = null;
  P.loadDoc = null;
  P.shownDoc = null;
  P.pv = -1;
  link.onPageGone();
  setFrameShown(false);
  updateHeader();
}

export function reset() {
  goEmpty();
  pruneKept();
  P.projectId = null;
  P.other = null;
  searchSeq++;
  link.onAllClosed();
}

export function cssTabClosed(tab, project) {
  // A kept page holding that tab's text would show it still: it goes, unless the
  // text it holds is the file's on disk (its folder's stamp is checked before it shows).
  const asOnDisk = isOnDisk(tab) && !isChanged(tab);
  for (const record of frames.keptRecords()) {
    if (asOnDisk && sameText(record.cssDocs.get(tab.path), tab.savedDoc)) record.cssDocs.delete(tab.path);
  }
  frames.dropKept((record) => record.cssDocs.has(tab.path));
  if (!P.showing || (project.id !== P.projectId && !P.sentCss.has(tab.path))) return;
  const used = P.sentCss.has(tab.path) || (!project.folder && linkedCss(tab));
  P.pendingCss.delete(tab.path);
  if (used) load();
}

// ---- The side ----

export function onSideShown() {
  setWidthButtons(frameShown());
  const tab = activeTab();
  if (tab && isOther(tab)) {
    findPageFor(tab);
  } else if (P.loadWanted || (P.phase !== 'live' && P.showing)) {
    show();
  } else {
    pump();
  }
  updateHeader();
  if (P.width !== 'full') applyWidth();
}

export function onSideHidden() {
  clearTimer('ready');
  if (P.phase === 'loading') P.loadWanted = true;
  setWidthButtons(false);
  updateHeader();
}

// ---- Which page shows ----

function setShowing(path) {
  if (sameFile(P.showing ?? '', path)) return false;
  P.showing = path;
  link.onShowingChanged();
  return true;
}

// The header names the page the frame shows: after a switch that sends the shown
// frame another page of its folder, it waits for the page's answer (or for whatever
// takes the update's place), so the switch's own frame draws the code side alone.
let headerHeld = false;
let headerAwaits = null;

export function onTabSwitch(prev, next) {
  headerHeld = true;
  let sameFrame = false;
  try {
    sameFrame = switchPage(prev, next);
  } finally {
    headerHeld = false;
  }
  headerAwaits = sameFrame && P.out !== null && P.outKind === 'html' ? P.out : null;
  updateHeader();
}

// Answers whether the frame shown stays, to be morphed to the next page.
function switchPage(prev, next) {
  P.holdSpent = false;
  testHold(next, false);
  searchSeq++;
  const hadOther = P.other !== null;
  P.other = null;
  link.onTabSwitch(prev, next);
  const project = projectOf(next);
  if (S.sideShown && isOther(next)) {
    findPageFor(next);
    return false;
  }
  if (prev && project && prev.projectId === project.id && P.projectId === project.id && !hadOther) {
    if (isPage(next)) {
      project.pageTab = next.path;
      setShowing(next.path);
      if (P.phase === 'none') {
        show();
      } else {
        P.pendingHtml = true;
        P.pendingY = next.pageY;
      }
    }
    pump();
    return true;
  }
  if (isPage(next)) project.pageTab = next.path;
  P.projectId = project?.id ?? null;
  const page = pageTabOf(project);
  if (page) {
    P.showing = page.path;
    show();
  } else {
    goEmpty();
  }
  return false;
}

// The page for a file that is no web page: an open page that uses it, a page on disk that
// uses it, the project's own page, else the first page of its folder.
async function searchPage(tab, project) {
  const pages = S.tabs.filter((t) => isPage(t));
  const own = pageTabOf(project);
  const ordered = [
    own,
    ...pages.filter((t) => t.projectId === tab.projectId && t !== own),
    ...pages.filter((t) => t.projectId !== tab.projectId),
  ].filter(Boolean);
  const user = ordered.find((page) => pageUses(page, tab.path));
  if (user) return { path: user.path, tab: user, how: 'uses' };
  if (isOnDisk(tab)) {
    const paths = await invoke('pages_using', { path: tab.path }).catch(() => []);
    const path = (Array.isArray(paths) ? paths : []).find((p) => !tabByPath(p));
    if (path) return { path, tab: null, how: 'uses' };
  }
  const first = own ?? tabsOf(project).find(isPage);
  if (first) return { path: first.path, tab: first, how: 'folder' };
  if (project.folder && !project.bigFolder) {
    const plan = await invoke('plan_open', { paths: [project.folder] }).catch(() => null);
    const path = (plan?.folders?.[0]?.files ?? []).find((p) => kindOrCode(baseName(p)).isPage);
    if (path) return { path, tab: null, how: 'folder' };
  }
  return null;
}

async function findPageFor(tab) {
  const seq = ++searchSeq;
  const project = projectOf(tab);
  if (!project) return;
  const found = await searchPage(tab, project);
  if (seq !== searchSeq || !S.sideShown || activeTab() !== tab || !S.projects.has(project.id)) return;
  P.other = { file: tab.path, how: found ? found.how : 'none' };
  P.projectId = found?.tab ? found.tab.projectId : project.id;
  if (!found) {
    const other = P.other;
    goEmpty();
    P.other = other;
    updateHeader();
    return;
  }
  if (found.tab) S.projects.get(found.tab.projectId).pageTab = found.tab.path;
  const changed = setShowing(found.path);
  if (changed || P.phase === 'none' || P.loadWanted) show();
  else pump();
  updateHeader();
  if (P.width !== 'full') applyWidth();
}

// A src or href attribute (not data-src), with its value double-quoted, single-quoted or bare.
const ATTR_VALUE = /(?<=[\s"'/])(?:src|href)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+))/gi;

export function pageUses(page, path) {
  const folder = dirName(page.path);
  for (const m of page.state.doc.toString().matchAll(ATTR_VALUE)) {
    const value = (m[1] ?? m[2] ?? m[3]).trim();
    if (!value || value.startsWith('//') || /^[a-z][a-z0-9+.-]*:/i.test(value)) continue;
    let resolved;
    try {
      resolved = decodeURIComponent(new URL(value, `file:///${folder}/`).pathname).replace(/^\/+/, '');
    } catch {
      continue;
    }
    if (resolved.toLowerCase() === path.replace(/^\/+/, '').toLowerCase()) return true;
  }
  return false;
}

export function pageTabMoved(project) {
  if (project.id !== P.projectId) return;
  const tab = activeTab();
  if (tab && isOther(tab) && S.sideShown) {
    findPageFor(tab);
    return;
  }
  const page = pageTabOf(project);
  if (!page) {
    goEmpty();
    return;
  }
  setShowing(page.path);
  if (P.phase === 'none') {
    show();
    return;
  }
  P.pendingHtml = true;
  P.pendingY = page.pageY;
  pump();
}

export function reloadAfterMove(project, pathMap) {
  // Kept pages of the project, or of its folder from before it was opened again,
  // name files by their old names.
  frames.dropKept(
    (record) =>
      record.projectId === project.id ||
      (Boolean(record.folder) && Boolean(project.folder) && sameFile(record.folder, project.folder)) ||
      [...pathMap.keys()].some((p) => sameFile(p, record.page)),
  );
  if (project.id !== P.projectId) return;
  const map = (path) => (path && pathMap.has(path) ? pathMap.get(path) : path);
  P.showing = map(P.showing);
  frameShows = map(frameShows);
  if (outSent) outSent.path = map(outSent.path);
  cssDocs = new Map([...cssDocs].map(([path, doc]) => [map(path), doc]));
  if (P.other) P.other.file = map(P.other.file);
  P.sentCss = new Set([...P.sentCss].map(map));
  P.pendingCss = new Set([...P.pendingCss].map(map));
  if (P.place) P.place.path = map(P.place.path);
  link.onPathsMoved(pathMap);
  load();
}

// ---- Links followed inside the page ----

function pathOfAddress(href) {
  const url = new URL(href);
  let path = decodeURIComponent(url.pathname);
  if (path.startsWith('/__new/') || /^\/[A-Za-z]:/.test(path)) path = path.slice(1);
  return { path, hash: url.hash.length > 1 ? url.hash : null };
}

function showPageTab(tab) {
  const active = activeTab();
  if (active && isPage(active) && active !== tab) {
    hooks.switchTo(tab.path);
    return;
  }
  const project = projectOf(tab);
  project.pageTab = tab.path;
  if (setShowing(tab.path)) show();
  updateHeader();
}

export function __nav(href) {
  follow(href);
}

function follow(href) {
  // A frame kept on the preview scheme still gets a second wall here.
  if (typeof href !== 'string' || !href.startsWith(previewBase)) return;
  const seq = ++P.navSeq;
  let target;
  try {
    target = pathOfAddress(href);
  } catch {
    return;
  }
  P.place = target.hash ? { path: target.path, hash: target.hash } : null;
  const project = shownProject();
  if (!project) return;
  const open = tabsOf(project).find((tab) => isPage(tab) && sameFile(tab.path, target.path));
  if (open) {
    showPageTab(open);
    return;
  }
  const name = baseName(target.path);
  const ext = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  if (/\.html?$/i.test(name)) {
    Promise.resolve(hooks.openPageTab(project.id, target.path)).then((tab) => {
      if (seq !== P.navSeq) return;
      if (tab) showPageTab(tab);
      else {
        P.showing = target.path;
        show();
      }
    });
    return;
  }
  if (name.includes('.') && PICTURE_EXTENSIONS.includes(ext)) {
    P.loadId++;
    stopWaits();
    clearTimer('bigWait');
    clearTimer('hold');
    P.shownDoc = null;
    P.pv = -1;
    link.onPageGone();
    finishOutgoing();
    forgetFrameText();
    frames.showAs(frame);
    P.showing = target.path;
    frames.point(frame, urlFor(target.path, P.loadId));
    P.framePage = target.path;
    note(`picture ${frame.src}`);
    P.phase = 'none';
    updateHeader();
  }
}

// ---- Outside changes ----

export async function onWindowFocused() {
  // The window was away: the folder of a kept page may have changed meanwhile.
  // It is read when the page is wanted again, as a fresh load would read it.
  for (const record of frames.keptRecords()) record.unsure = true;
  const project = activeProject();
  if (!project?.folder || S.dialogOpen || S.panelOpen) return;
  const stamp = await invoke('folder_stamp', stampArgs(project));
  if (stamp === project.stamp || S.dialogOpen || S.panelOpen) return;
  project.stamp = stamp;
  // Every kept page of the folder may show the old files.
  frames.dropKept((record) => record.folder !== null && sameFile(record.folder, project.folder));
  if (project.id === P.projectId && P.showing) load();
}

// `stamp`: one taken natively right after the write, when the writer asked for it.
export async function noteWrite(project, stamp = null) {
  if (!project.folder) return;
  const args = stampArgs(project);
  project.stamp = stamp ?? (await invoke('folder_stamp', args));
  // The application's own writes are no outside change for a kept page either.
  const key = JSON.stringify(args);
  for (const record of frames.keptRecords()) {
    if (record.stamp?.args === key && sameFile(record.folder, project.folder)) record.stamp.value = project.stamp;
  }
}

// ---- Header and widths ----

function setText(el, text) {
  if (!el || el.textContent === text) return;
  el.textContent = text;
  el.title = text;
}

function hintFor(tab, project) {
  if (project.folderRefused) return `${computerName} said no to this folder, so other files may be missing.`;
  if (P.hasScript) return SCRIPT_HINT;
  const other = P.other && sameFile(P.other.file, tab.path) ? P.other : null;
  if (other?.how === 'folder') return 'A page from this folder';
  if (project.kind === 'practice') return 'This is a practice copy';
  const page = pageTabOf(project);
  if (page && S.ed?.hintActive(page.state)) return 'The mistake changes your page too';
  const fromLink = link.headerHint(tab, project);
  if (fromLink) return fromLink;
  if (kindOf(tab).previewMode === 'swap') {
    return linkedCss(tab) ? `${tab.name} changes how this page looks` : `This page does not use ${tab.name} yet`;
  }
  const pages = tabsOf(project).filter(isPage);
  if (isPage(tab) && pages[0] !== tab && !tab.typed) return 'A new tab shows a new page';
  const styles = tabsOf(project).filter((t) => kindOf(t).previewMode === 'swap' && linkedCss(t));
  if (pages.length === 1 && styles.length) return `The style comes from ${styles[0].name}`;
  if (P.lastLinks.length === 0 && P.hasStyle) return 'The style is inside this page';
  return 'Changes as you type';
}

function drawHint(hint) {
  const el = $('page-hint');
  if (!el || hint === lastHint) return;
  lastHint = hint;
  const withLink = hint === SCRIPT_HINT;
  el.classList.toggle('with-link', withLink);
  el.parentElement?.classList.toggle('hint-has-link', withLink);
  el.title = hint;
  if (!withLink) {
    el.textContent = hint;
    return;
  }
  const words = `Open in ${browserName}`;
  const at = hint.indexOf(words);
  el.textContent = '';
  const lead = document.createElement('span');
  lead.className = 'hint-lead';
  lead.textContent = hint.slice(0, at);
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'hint-browser';
  button.className = 'link';
  button.textContent = words;
  const tail = document.createElement('span');
  tail.className = 'hint-tail';
  tail.textContent = hint.slice(at + words.length);
  el.append(lead, button, tail);
}

export function updateHeader() {
  if (headerHeld || (headerAwaits !== null && P.out === headerAwaits)) return;
  headerAwaits = null;
  const tab = activeTab();
  const project = activeProject();
  const other = tab && P.other && sameFile(P.other.file, tab.path) ? P.other : null;
  const none = other?.how === 'none';
  $('page-panel')?.classList.toggle('no-page', none);
  const noneEl = $('page-none');
  if (noneEl) noneEl.hidden = !none;
  if (none) {
    const line = $('page-none-line');
    if (line && line.dataset.name !== tab.name) {
      line.dataset.name = tab.name;
      line.textContent = '';
      const code = document.createElement('code');
      code.className = 'none-code';
      code.textContent = tab.name;
      line.append(code, ' is not a web page. My page shows web pages made with HTML, and this folder has none.');
    }
  }
  let label = 'Nothing to show yet';
  let hint = '';
  if (tab && project && P.showing) {
    if (project.kind === 'practice' && tabsOf(project).length === 1) label = 'Showing the practice page';
    else {
      label = `Showing ${baseName(P.showing)}`;
      if (other?.how === 'uses') label += `, which uses ${tab.name}`;
    }
    hint = hintFor(tab, project);
  }
  if (label !== lastLabel) {
    lastLabel = label;
    setText($('page-label'), label);
  }
  drawHint(hint);
  const bar = $('practice-bar');
  if (bar) bar.hidden = !(tab?.topicId && tab?.bar);
  if (bar && !bar.hidden) fillPracticeText(tab);
  const point = $('btn-point');
  if (point && S.sideShown && frameShown()) {
    const page = pageTabOf(project);
    point.disabled = !page || !sameFile(page.path, P.showing ?? '') || (tab ? isOther(tab) : true);
  }
}

// "Your turn: " and the task; each marked word in bold and in its own colour
// when it names one. Redrawn only when the topic changes.
let practiceTopic = null;
function fillPracticeText(tab) {
  const text = $('practice-text');
  if (!text || practiceTopic === tab.topicId) return;
  practiceTopic = tab.topicId;
  const lead = document.createElement('b');
  lead.textContent = 'Your turn: ';
  const parts = markPieces(tab.bar).map((piece) => {
    if (!piece.marked) return piece.text;
    const word = document.createElement('b');
    word.textContent = piece.text;
    word.style.color = piece.text;
    if (globalThis.CSS?.supports?.('color', piece.text)) word.classList.add('color-word');
    return word;
  });
  text.replaceChildren(lead, ...parts);
}

const frameShown = () => Boolean(frame) && frame.style.visibility !== 'hidden';

function setWidthButtons(on) {
  for (const id of ['btn-point', 'btn-boxes', 'w-phone', 'w-tablet', 'w-full', 'btn-safari']) {
    const el = $(id);
    if (el) el.disabled = !on;
  }
}

function setFrameShown(shown) {
  if (!frame) return;
  frame.style.visibility = shown ? '' : 'hidden';
  const empty = $('page-empty');
  if (empty) empty.hidden = shown;
  setWidthButtons(shown && S.sideShown);
}

export function setWidth(name) {
  if (!frameShown() || !(name in WIDTHS || name === 'full')) return;
  P.width = name;
  applyWidth();
}

function applyWidth() {
  for (const name of ['phone', 'tablet', 'full']) $(`w-${name}`)?.setAttribute('aria-pressed', String(P.width === name));
  const wrap = $('page-frame-wrap');
  if (!wrap || !frame) return;
  const style = frame.style;
  if (P.width === 'full') {
    wrap.classList.remove('sized');
    Object.assign(style, { width: '', height: '', transform: '', transformOrigin: '', margin: '' });
    wrapWatch?.disconnect();
    wrapWatch = null;
    return;
  }
  const room = wrap.clientWidth;
  if (!room) return;
  const width = WIDTHS[P.width];
  wrap.classList.add('sized');
  style.width = `${width}px`;
  if (width <= room) {
    Object.assign(style, { height: '100%', transform: '', transformOrigin: '', margin: '0 auto' });
  } else {
    const scale = room / width;
    Object.assign(style, {
      height: `${wrap.clientHeight / scale}px`,
      transform: `scale(${scale})`,
      transformOrigin: '0 0',
      margin: '0',
    });
  }
  if (!wrapWatch) {
    wrapWatch = new ResizeObserver(() => {
      if (P.width !== 'full') applyWidth();
    });
    wrapWatch.observe(wrap);
  }
}

// ---- Test hooks ----

function ask(msg) {
  if (!frame?.contentWindow) return Promise.resolve(null);
  const id = P.nextId++;
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      probes.delete(id);
      resolve(null);
    }, PROBE_WAIT_MS);
    probes.set(id, (answer) => {
      clearTimeout(timer);
      probes.delete(id);
      resolve(answer);
    });
    frame.contentWindow.postMessage({ ...msg, id }, '*');
  });
}

export function __probe(sel, prop, extra = {}) {
  return ask({ ...extra, t: 'probe', sel, prop });
}

export function __hover(sel, index = 0) {
  return ask({ t: 'hover', sel, index });
}

export function __pickAt(sel, index = 0) {
  return ask({ t: 'pickAt', sel, index });
}

export function __click(sel, index = 0) {
  return ask({ t: 'click', sel, index });
}
