// Own rows that hold the live page to its text: after every update the preview's
// document (its markup and the state of its form fields) must be the one a fresh
// load of the same text makes, and no update of a page the parser takes may cost
// a reload.
const FRESH_NAME = 'tv-fresh-load.html';

// A hidden frame like the pane's, where a page text is loaded anew for comparison.
export function freshLoads(h) {
  const frame = document.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-scripts');
  frame.style.cssText = 'position: fixed; left: -4000px; top: 0; width: 800px; height: 600px; visibility: hidden;';
  document.body.appendChild(frame);
  const inbox = [];
  const listener = (e) => {
    if (e.source === frame.contentWindow && e.data && typeof e.data === 'object') inbox.push(e.data);
  };
  window.addEventListener('message', listener);
  let loads = 0;
  let nextId = 1;
  const buffered = new Set();
  const reply = (test, what) => h.until(() => inbox.find(test), 'the fresh load to answer ' + what, 6000);
  const ask = async (msg, answer) => {
    const id = nextId++;
    frame.contentWindow.postMessage({ ...msg, id }, '*');
    return reply((m) => m.t === answer && m.id === id, msg.t);
  };
  return {
    // The state of `text` loaded anew beside `path`; `styleFor(name)` gives the text of a
    // style sheet it links when that is not the one on disk.
    async state(path, text, styleFor = () => null) {
      const fresh = path.slice(0, path.lastIndexOf('/') + 1) + FRESH_NAME;
      buffered.add(fresh);
      await h.invoke('set_buffers', { files: [{ path: fresh, text }] });
      const v = ++loads;
      inbox.length = 0;
      frame.src = h.preview.urlFor(fresh, v);
      const ready = await reply((m) => m.t === 'ready' && m.v === v, 'ready');
      for (const file of ready.links ?? []) {
        const css = styleFor(file);
        if (css !== null) await ask({ t: 'css', file, css }, 'done');
      }
      return (await ask({ t: 'probe', sel: null, state: true }, 'probed')).state;
    },
    async close() {
      window.removeEventListener('message', listener);
      frame.remove();
      if (buffered.size) await h.invoke('drop_buffers', { paths: [...buffered] }).catch(() => {});
    },
  };
}

// Runs `body(fresh)` with a frame for fresh loads, which goes afterwards.
export async function withFreshLoads(h, body) {
  const fresh = freshLoads(h);
  try {
    return await body(fresh);
  } finally {
    await fresh.close();
  }
}

// Where two texts first differ, shown with a little of each around it.
function firstDifference(live, fresh) {
  let at = 0;
  while (at < live.length && live[at] === fresh[at]) at++;
  const around = (text) => JSON.stringify(text.slice(Math.max(0, at - 60), at + 80));
  return 'at ' + at + ', live ' + around(live) + ', fresh ' + around(fresh);
}

export function stateDifference(live, fresh) {
  if (!live || !fresh) return 'no state from ' + (live ? 'the fresh load' : 'the live page');
  if (live.html !== fresh.html) return 'the markup differs ' + firstDifference(live.html, fresh.html);
  const a = live.fields.join('\n');
  const b = fresh.fields.join('\n');
  if (a !== b) return 'the form fields differ ' + firstDifference(a, b);
  return null;
}

// The text of the style tab at `path` when the live page was given it in place of
// its sheet (a style element of the file's name), else null: a sheet fetched from
// the native side is fetched by the fresh load too.
function givenStyle(h, live, path, name) {
  if (!live?.html.includes(`data-tv-file="${name}"`)) return null;
  return h.S.tabs.find((t) => t.path === path)?.state.doc.toString() ?? null;
}

// The live page against a fresh load of the page's text (a tab, or {path, text}),
// given the style texts the live page was given.
export async function compareWithFresh(h, fresh, page) {
  await h.settle();
  const live = await h.preview.__probe(null, null, { state: true });
  const folder = page.path.slice(0, page.path.lastIndexOf('/') + 1);
  const text = page.state ? page.state.doc.toString() : page.text;
  return stateDifference(live?.state, await fresh.state(page.path, text, (name) => givenStyle(h, live?.state, folder + name, name)));
}

// One edit as the learner's typing: the first `from` (a text or a pattern) in the page's text becomes `to`.
function applyEdit(h, from, to) {
  const text = h.doc();
  const found = typeof from === 'string' ? { index: text.indexOf(from), 0: from } : from.exec(text);
  if (!found || found.index < 0) throw new Error(String(from) + ' is not in the page');
  const at = found.index;
  h.view.dispatch({ changes: { from: at, to: at + found[0].length, insert: to }, selection: { anchor: at + to.length }, userEvent: 'input.type' });
}

// Every edit of the list, each compared with a fresh load; names the edit on a difference.
async function holdsThrough(h, fresh, page, edits) {
  const tab = h.activeTab();
  const loadId = h.P.loadId;
  const first = await compareWithFresh(h, fresh, tab);
  if (first) throw new Error('on the first load of ' + page + ': ' + first);
  for (const [label, from, to] of edits) {
    applyEdit(h, from, to);
    const problem = await compareWithFresh(h, fresh, tab);
    if (problem) throw new Error('after "' + label + '": ' + problem);
    if (h.P.loadId !== loadId) throw new Error('"' + label + '" cost a reload');
  }
}

// Names of node members that a form's fields hide when they are named so.
export const MEMBER_NAMES = [
  'parentElement', 'parentNode', 'firstChild', 'lastChild', 'nextSibling', 'previousSibling', 'childNodes',
  'nodeType', 'nodeName', 'localName', 'namespaceURI', 'ownerDocument', 'isConnected', 'textContent', 'attributes',
  'children', 'outerHTML', 'getAttribute', 'hasAttribute', 'setAttribute', 'removeAttribute', 'isEqualNode',
  'isSameNode', 'appendChild', 'insertBefore', 'removeChild', 'replaceChild', 'cloneNode', 'closest', 'matches',
  'getBoundingClientRect', 'actualize', 'id',
];
export const memberForm = (names = MEMBER_NAMES) =>
  '<form id="member-form">\n' + names.map((name) => `<label>${name} <input name="${name}"></label>`).join('\n') + '\n</form>';

const page = (body) => '<!doctype html>\n<html lang="en">\n<head>\n<title>Fixture</title>\n</head>\n<body>\n' + body + '\n</body>\n</html>\n';

// Fixture pages and the edits a learner makes in them.
export const CASES = [
  {
    name: 'two cards with one id, the first deleted',
    body: '<div id="card"><h2>Kim</h2></div>\n<div id="card"><h2>Kit</h2></div>',
    edits: [['delete the first card', '<div id="card"><h2>Kim</h2></div>\n', '']],
  },
  {
    name: 'two cards with one id, the second deleted',
    body: '<div id="card"><h2>Kim</h2></div>\n<div id="card"><h2>Kit</h2></div>',
    edits: [
      ['delete the second card', '\n<div id="card"><h2>Kit</h2></div>', ''],
      ['rename Kim', 'Kim', 'Kimmo'],
    ],
  },
  {
    name: 'an item added above two items with one id',
    body: '<ul>\n<li id="i">One</li>\n<li id="i">Two</li>\n</ul>',
    edits: [
      ['add an item on top', '<ul>\n', '<ul>\n<li>New</li>\n'],
      ['change the last item', 'Two', 'Second'],
      ['give the new item the id too', '<li>New', '<li id="i">New'],
      ['delete the middle item', '<li id="i">One</li>\n', ''],
    ],
  },
  {
    name: 'a form whose fields are named like node members',
    body: '<h1>Sign up</h1>\n' + memberForm() + '\n<p>After</p>',
    edits: [
      ['a word inside the form', '<label>firstChild', '<label>First firstChild'],
      ['a field at the end of the form', '\n</form>', '\n<input name="extra" value="x">\n</form>'],
      ['a class on the form', '<form id="member-form">', '<form id="member-form" class="wide">'],
      ['a paragraph before the form', '<h1>Sign up</h1>', '<h1>Sign up</h1>\n<p>Before</p>'],
      ['the first field gone', '<label>First firstChild <input name="firstChild"></label>\n', ''],
      ['the heading renamed', 'Sign up', 'Join us'],
    ],
  },
  {
    name: 'typos the parser takes as odd attribute names, kept while typing elsewhere',
    body: '<h1>Cats</h1>\n<img src="cat.png" alt="A cat">\n<p title="x">Soft</p>\n<p>Fur</p>',
    edits: [
      ['a lost > after a picture', 'alt="A cat">', 'alt="A cat"'],
      ['a word in the heading', '<h1>Cats', '<h1>Cats and dogs'],
      ['a stray quote in a title', 'title="x">', 'title="x"y">'],
      ['a word at the end', '<p>Fur', '<p>Fur and paws'],
      ['a lost closing quote', 'title="x"y">', 'title="x>'],
      ['a word in the heading again', 'and dogs', 'and birds'],
      ['the quote back', 'title="x>', 'title="x">'],
      ['the > back', 'alt="A cat"', 'alt="A cat">'],
    ],
  },
  {
    name: 'attributes in the order the text gives them',
    body: '<p class="note" title="Tip">Hi</p>\n<img alt="Sun" src="sun.png">',
    edits: [
      ['an id before the class', '<p class="note"', '<p id="first" class="note"'],
      ['a lang before all three', '<p id="first"', '<p lang="en" id="first"'],
      ['a width between two', 'alt="Sun" src', 'alt="Sun" width="40" src'],
    ],
  },
  {
    name: 'choices, ticks and text boxes keep the state a fresh load gives them',
    body: '<form>\n<select name="size"><option>Small</option><option>Big</option></select>\n<textarea name="note"></textarea>\n' +
      '<label><input type="checkbox" name="ok"> OK</label>\n<label><input name="who" value="Kim"></label>\n' +
      '<input type="radio" name="pet" value="cat" checked><input type="radio" name="pet" value="dog">\n</form>',
    edits: [
      ['an option before the first', '<option>Small', '<option>Tiny</option><option>Small'],
      ['the big one chosen', '<option>Big', '<option selected>Big'],
      ['words in the text box', '<textarea name="note">', '<textarea name="note">Hello'],
      ['the box ticked', 'name="ok"', 'name="ok" checked'],
      ['another name in the field', 'value="Kim"', 'value="Kit"'],
      ['the dog chosen', 'value="cat" checked><input type="radio" name="pet" value="dog"', 'value="cat"><input type="radio" name="pet" value="dog" checked'],
      ['the cat marked chosen too', 'value="cat">', 'value="cat" checked>'],
      ['the dog no longer marked', 'value="dog" checked', 'value="dog"'],
      ['the choice gone', '<option selected>Big', '<option>Big'],
      ['the text box emptied', '>Hello<', '><'],
      ['a list of many choices', '<select name="size">', '<select name="size" multiple>'],
    ],
  },
  {
    name: 'a huge page, edited in, between and across its paragraphs',
    body: '<h1>Huge page</h1>\n' +
      Array.from({ length: 4990 }, (_, i) => `<p>Line ${i}: a long page to read, with <b>some</b> words in it</p>`).join('\n'),
    edits: [
      ['a digit after the heading', 'Huge page</h1>', 'Huge page</h1>7'],
      ['a word deep down', 'Line 3000:', 'Line 3000 and more:'],
      ['a new paragraph', '<p>Line 2500:', '<p>New one</p>\n<p>Line 2500:'],
      ['a paragraph gone', '<p>Line 1200: a long page to read, with <b>some</b> words in it</p>\n', ''],
      ['a bold word made italic', '<b>some</b> words in it</p>\n<p>Line 41:', '<i>some</i> words in it</p>\n<p>Line 41:'],
      ['sixty paragraphs gone at once', /<p>Line 100:[\s\S]*?<p>Line 160:/, '<p>Line 160:'],
      ['an id twice', '<p>Line 700:', '<p id="twin">Line 700:'],
      ['the same id again', '<p>Line 701:', '<p id="twin">Line 701:'],
      ['a style in a paragraph', '<p>Line 900:', '<p style="color: teal">Line 900:'],
      ['a bold never closed', '<b>some</b> words in it</p>\n<p>Line 2000:', '<b>some words in it</p>\n<p>Line 2000:'],
      ['a word after it', 'Line 2001:', 'Line 2001 again:'],
      ['the bold closed again', '<b>some words in it</p>\n<p>Line 2000:', '<b>some</b> words in it</p>\n<p>Line 2000:'],
      ['a paragraph never closed', 'words in it</p>\n<p>Line 3500:', 'words in it\n<p>Line 3500:'],
      ['a list across windows', '<p>Line 4000:', '<ul><li>Start'],
      ['the list closed', '<p>Line 4100:', '</li></ul>\n<p>Line 4100:'],
      ['the title changed', '<title>Fixture', '<title>Fixture page'],
      ['another digit after the heading', 'Huge page</h1>7', 'Huge page</h1>78'],
    ],
  },
  {
    name: 'a big page whose second half sits in one block',
    body: Array.from({ length: 400 }, (_, i) => `<p>Top ${i}: words to fill the page up a little</p>`).join('\n') +
      '\n<div class="rest">\n' + Array.from({ length: 400 }, (_, i) => `<p>Rest ${i}: more words to fill the page</p>`).join('\n') +
      '\n</div>\n' + Array.from({ length: 50 }, (_, i) => `<p>End ${i}</p>`).join('\n'),
    edits: [
      ['a word at the top', 'Top 10:', 'Top ten:'],
      ['a word in the block', 'Rest 200:', 'Rest two hundred:'],
      ['a word at the top again', 'Top 300:', 'Top three hundred:'],
      ['a word after the block', 'End 20', 'End twenty'],
      ['the block made a section', '<div class="rest">', '<section class="rest">'],
      ['a word at the top once more', 'Top 11:', 'Top eleven:'],
    ],
  },
  {
    name: 'the content of a template',
    body: '<ul id="list"></ul>\n<template id="row"><li>Item <b>one</b></li></template>\n<div><template><p>Inner</p><template><i>deep</i></template></template></div>',
    edits: [
      ['a word in the template', 'Item <b>one', 'Item <b>first'],
      ['a second element in the template', '</li></template>', '</li><li>Two</li></template>'],
      ['a word in the nested template', '<i>deep', '<i>deeper'],
      ['a class on the template', '<template id="row">', '<template id="row" class="rows">'],
      ['the template emptied', '<li>Item <b>first</b></li><li>Two</li>', ''],
    ],
  },
];

export async function morphTests(h) {
  const { t } = h;
  for (const c of CASES) {
    await t('the live page is what its text makes: ' + c.name, () =>
      withFreshLoads(h, async (fresh) => {
        await h.openContent('Fresh', [['index.html', page(c.body)], ...(c.files ?? [])]);
        await h.settle();
        await holdsThrough(h, fresh, 'index.html', c.edits);
      }));
  }
}
