// The key probe: while the real-key check types into the window through the X
// keyboard, this page only answers its questions (the editor's text, the hint,
// the live page beside a fresh load of the same text). It never types or edits.
// Questions come as ask.json in the scratch folder; each answer is written to
// keys-answer.json in the log folder with the question's number.
import { invoke } from '../../shell/api.js';
import { wait, until, errorText, previewQuiet } from '../test-kit.js';

// The filter word that starts the probe; no row's name holds it.
export const KEY_PROBE = 'real-key-probe';

const POLL_MS = 40;
// Where each page error came from, in the order of the page's own list.
const stacks = [];
const ANSWER = 'keys-answer.json';

const answer = (n, body) => invoke('write_log_file', { name: ANSWER, text: JSON.stringify({ n, ...body }) });

async function ask(path) {
  const bytes = await invoke('test_read_bytes', { path });
  if (!bytes) return null;
  try {
    return JSON.parse(new TextDecoder().decode(new Uint8Array(bytes)));
  } catch {
    return null; // half written: the next poll reads it whole
  }
}

function editorState(h) {
  const tab = h.activeTab();
  const view = h.S.ed?.view;
  const box = view?.dom.querySelector('.hint-box');
  return {
    path: tab?.path ?? null,
    shown: h.P?.showing ?? null,
    text: view ? view.state.doc.toString() : null,
    head: view ? view.state.selection.main.head : null,
    focused: Boolean(view?.hasFocus),
    hint: Boolean(box && box.getClientRects().length),
    helpers: h.S.prefs?.typingHelpers !== false,
    saved: Boolean(tab && tab.savedDoc && tab.state.doc.eq(tab.savedDoc)),
    tabs: h.S.tabs.map((t) => t.path),
    errors: (window.__trelvikErrors ?? []).map(String),
    stacks,
  };
}

// A page's elements, attributes and words in document order, as far as they
// show: runs of white space read as one space, and white space alone (between
// tags) drops out, so two pages that look the same read the same.
export function shownForm(html) {
  const doc = new DOMParser().parseFromString(html, 'text/html');
  const out = [];
  const walk = (node) => {
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === Node.TEXT_NODE) {
        const text = child.nodeValue.replace(/\s+/g, ' ');
        if (text.trim()) out.push(text);
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        const attrs = [...child.attributes].map((a) => ` ${a.name}=${JSON.stringify(a.value)}`).join('');
        out.push(`<${child.localName}${attrs}>`);
        walk(child);
        out.push(`</${child.localName}>`);
      }
    }
  };
  walk(doc.documentElement);
  return out.join('');
}

// A page shown again reads its folder's stamp just after, and may still load afresh.
const STAMP_CHECK_MS = 600;

// The whole page as a fresh load makes it: its markup, its form fields, and how each element shows.
const wholeForm = (probe) =>
  probe?.state == null || !probe.looks ? null : [probe.state.html, ...probe.state.fields, ...probe.looks].join('\n');

// The page as the live updates left it, then the same text loaded afresh, each
// in the form `whole` asks for (else as far as it shows), and the address the live
// page's document was loaded at. The text is the shown page's, whichever tab is in front.
async function livePage(h, { whole = false } = {}) {
  const P = h.P;
  const tab = h.S.tabs.find((t) => t.path === P.showing) ?? h.activeTab();
  const settled = () => previewQuiet(P) && P.shownDoc === tab.state.doc;
  await until(settled, 'the page to show the editor text', 15000);
  await wait(STAMP_CHECK_MS);
  await until(settled, 'the page to show the editor text', 15000);
  const ask = () => h.preview.__probe(null, null, whole ? { state: true, looks: true } : {});
  const form = (probe) => (whole ? wholeForm(probe) : probe?.html == null ? null : shownForm(probe.html));
  const shown = await ask();
  const loadId = P.loadId;
  h.preview.load();
  await until(() => P.loadId > loadId && settled(), 'the fresh load', 15000);
  return { live: form(shown), fresh: form(await ask()), page: tab.path, address: shown?.url ?? null };
}

// Where the focus is, for the side's Tab check: the focused element, whether a
// learner can see it, and the two ends of the window's Tab order as shown.
const TAB_STOPS = 'a[href], button, input, select, textarea, iframe, [tabindex], [contenteditable="true"]';

function describe(el) {
  if (!el || el === document.body) return 'body';
  const all = document.getElementsByTagName('*');
  const label = (el.id ? '#' + el.id : '') + (el.getAttribute('aria-label') ? ` "${el.getAttribute('aria-label')}"` : '');
  const text = label ? '' : ` "${(el.textContent ?? '').trim().slice(0, 24)}"`;
  const cls = el.classList.length ? '.' + [...el.classList].join('.') : '';
  return `${el.localName}${cls}${label}${text} @${Array.prototype.indexOf.call(all, el)}`;
}

// Why `el` is out of the learner's sight, or '' when it shows: the panel behind,
// aria-hidden, or an ancestor that is hidden, clipped, transparent or has no box.
function unseen(el, behind) {
  if (behind?.contains(el)) return 'inside the panel behind (' + behind.id + ')';
  if (el.closest('[aria-hidden="true"]')) return 'inside aria-hidden ' + describe(el.closest('[aria-hidden="true"]'));
  if (el.getClientRects().length === 0) return 'no box';
  for (let a = el; a && a !== document.documentElement; a = a.parentElement) {
    const st = getComputedStyle(a);
    if (a.hidden) return 'inside hidden ' + describe(a);
    if (st.display === 'none' || st.visibility !== 'visible') return 'inside ' + st.display + '/' + st.visibility + ' ' + describe(a);
    if (st.clipPath !== 'none') return 'inside clipped ' + describe(a);
    if (Number(st.opacity) === 0) return 'inside transparent ' + describe(a);
  }
  const r = el.getBoundingClientRect();
  if (r.width === 0 || r.height === 0 || r.right <= 0 || r.bottom <= 0 || r.left >= innerWidth || r.top >= innerHeight) return 'off the window';
  return '';
}

function focusState(h) {
  const behind = h.S.rightView === 'help' ? h.$('page-panel') : h.$('help-panel');
  const el = document.activeElement;
  const stops = [...document.querySelectorAll(TAB_STOPS)].filter((s) => !s.disabled && s.tabIndex >= 0 && !unseen(s, behind));
  return {
    front: h.S.rightView === 'help' ? 'help' : 'page',
    focus: describe(el),
    unseen: el && el !== document.body ? unseen(el, behind) : '',
    editor: Boolean(h.S.ed?.view?.hasFocus),
    first: describe(stops[0]),
    last: describe(stops.at(-1)),
    stops: stops.length,
  };
}

const openedAll = (h, paths) => paths.every((path) => h.S.tabs.some((tab) => tab.path === path));

// Opens the files as a file manager sends them, once they are all in and the page has loaded.
async function openQueued(h, paths) {
  await invoke('test_queue_open', { paths });
  await until(() => openedAll(h, paths) && h.S.ed?.view?.trelvikTab === h.activeTab(), 'the files to open', 15000);
  await until(() => previewQuiet(h.P), 'the page to load', 15000);
  return editorState(h);
}

const COMMANDS = {
  async open(h, q) {
    await h.flows.__closeAllNow();
    await invoke('test_queue_open', { paths: [q.path] });
    await until(() => h.activeTab()?.path === q.path && h.S.ed?.view?.trelvikTab === h.activeTab(), 'the file to open', 15000);
    if (/\.html?$/i.test(q.path)) await until(() => previewQuiet(h.P), 'the page to load', 15000);
    return editorState(h);
  },
  // Files of several folders in one open, as a file manager sends them: a project for each folder.
  async openAll(h, q) {
    await h.flows.__closeAllNow();
    return openQueued(h, q.paths);
  },
  // Files opened again as a file manager sends them, with what is open left as it is.
  reopen: (h, q) => openQueued(h, q.paths),
  // The address the shown page's document was loaded at: a new load gives a new one.
  address: async (h) => ({ address: (await h.preview.__probe(null))?.url ?? null }),
  state: (h) => editorState(h),
  focus: (h) => focusState(h),
  async side(h, q) {
    h.showRight(q.front);
    await wait(100);
    return focusState(h);
  },
  async helpers(h, q) {
    if ((h.S.prefs.typingHelpers !== false) !== q.on) h.runCommand('typing-helpers');
    return editorState(h);
  },
  page: (h, q) => livePage(h, { whole: q.whole === true }),
};

export async function keyProbe(h, run) {
  const inbox = run.parent + '/ask.json';
  addEventListener('error', (e) => stacks.push(`${e.message} ${e.filename}:${e.lineno}:${e.colno} ${e.error?.stack ?? ''}`));
  let last = 0;
  await answer(0, { inbox });
  for (;;) {
    const q = await ask(inbox).catch(() => null);
    if (q && q.n > last) {
      last = q.n;
      if (q.cmd === 'quit') {
        await answer(q.n, { ok: true });
        return;
      }
      let body;
      try {
        const command = COMMANDS[q.cmd];
        if (!command) throw new Error('no such question: ' + q.cmd);
        body = { ok: true, ...(await command(h, q)) };
      } catch (e) {
        body = { ok: false, error: errorText(e) };
      }
      await answer(q.n, body);
    }
    await wait(POLL_MS);
  }
}
