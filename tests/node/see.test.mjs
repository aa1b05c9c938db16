// Code elements, their line-up with the page, code paths and the CSS rule at the cursor, without a page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EditorSelection, EditorState } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { html } from '@codemirror/lang-html';
import { css } from '@codemirror/lang-css';
import { javascript } from '@codemirror/lang-javascript';
import { python } from '@codemirror/lang-python';
import { json } from '@codemirror/lang-json';
import { alignPage, codeElements, elementAt, expectedPage } from '../../ui-src/editor/elements.js';
import { codePath, cssRuleAt, insidePath } from '../../ui-src/editor/crumbs.js';

const LANGS = { html: html(), css: css(), javascript: javascript(), python: python(), json: json() };

// A state with the cursor at "|" (or the selection between two of them).
function stateOf(lang, marked) {
  const parts = marked.split('|');
  const doc = parts.join('');
  const sel = parts.length === 3
    ? EditorSelection.single(parts[0].length, parts[0].length + parts[1].length)
    : EditorSelection.single(parts.length === 2 ? parts[0].length : 0);
  const state = EditorState.create({ doc, selection: sel, extensions: [LANGS[lang]] });
  // The whole parse, however busy the machine: the code under test gives up on a
  // tree it cannot finish in its own short time, which is not what these rows test.
  ensureSyntaxTree(state, doc.length, 60000);
  return state.update({}).state;
}

const expectedNames = (code) => expectedPage(codeElements(stateOf('html', code))).map((e) => e.name);

test('the expected page list predicts what a browser adds, ends and leaves out', () => {
  const cases = [
    ['<p>a<div>b</div></p>', ['p', 'div', 'p']],
    ['<p>a</p></br>', ['p', 'br']],
    ['<div></p></div>', ['div', 'p']],
    ['<template><i>x</i><p></template><b></b>', ['template', 'b']],
    ['<ul><li>a<li>b</ul>', ['ul', 'li', 'li']],
  ];
  for (const [code, names] of cases) assert.deepEqual(expectedNames(code), names, code);
});

test('alignPage pairs code elements with page names, skipping what only one side has', () => {
  const code = '<h1>Hi</h1><p>a</p><p>b</p>';
  const list = codeElements(stateOf('html', code));
  const cases = [
    // Code without html, head and body lines up with a page that has them.
    [['html', 'head', 'body', 'h1', 'p', 'p'], [-1, -1, -1, 0, 1, 2], [3, 4, 5]],
    // One page element the code does not have.
    [['h1', 'span', 'p', 'p'], [0, -1, 1, 2], [0, 2, 3]],
    // One code element the page does not have.
    [['h1', 'p'], [0, 1], [0, 1, -1]],
    [[], [], [-1, -1, -1]],
  ];
  for (const [page, pageToCode, codeToPage] of cases) {
    assert.deepEqual(alignPage(list, page), { pageToCode, codeToPage }, page.join(','));
  }
  const early = codeElements(stateOf('html', '<p>a<div>b</div></p>'));
  assert.deepEqual(alignPage(early, ['html', 'head', 'body', 'p', 'div', 'p']).pageToCode, [-1, -1, -1, 0, 1, -1]);
});

test('elementAt: the first character of an open tag belongs to the parent, the next to the element', () => {
  const state = stateOf('html', '<div><p>text</p></div>');
  const list = codeElements(state);
  assert.deepEqual(list.map((e) => [e.name, e.parent, e.depth]), [['div', -1, 0], ['p', 0, 1]]);
  assert.equal(elementAt(state, 5), 0);
  assert.equal(elementAt(state, 6), 1);
  assert.equal(elementAt(state, 16), 0);
  assert.equal(elementAt(state, 0), -1);
  assert.equal(elementAt(state, 22), -1);
  assert.equal(codeElements(state), list, 'one list per syntax tree');
});

const labels = (path) => [path.kind, path.items.map((i) => i.label)];

test('insidePath names the tags and rules around the cursor', () => {
  const long = '.a-very-long-class-name .another-long-class-name span';
  const cases = [
    ['html', '<html><body><p>te|xt</p></body></html>', ['tags', ['html', 'body', 'p']]],
    ['html', '<body><p>text</p>|</body>', ['tags', ['body']]],
    ['html', '<p>open|', ['tags', ['p']]],
    ['html', '|', ['no-tag', []]],
    ['html', '<style>p { co|lor: red }</style>', ['tags', ['style', 'p']]],
    ['html', '<b style="co|lor: red">x</b>', ['tags', ['b']]],
    ['css', 'a { color: red }\n|\nb { }', ['no-rule', []]],
    ['css', '@media (width > 1px) { p  a { col|or: red } }', ['rule', ['@media', 'p a']]],
    ['css', `${long} { t|op: 0 }`, ['rule', [`${long.slice(0, 39)}…`]]],
    ['css', '@keyframes spin { from { t|op: 0 } }', ['rule', ['@keyframes', 'from']]],
  ];
  for (const [lang, code, want] of cases) assert.deepEqual(labels(insidePath(stateOf(lang, code))), want, code);
  assert.match(insidePath(stateOf('html', '<p>a|</p>')).key, /^tags\["p"\]$/);
});

test('codePath names classes, functions, statements and JSON keys', () => {
  const cases = [
    ['javascript', 'class Game { start() { if (x) { g|o(); } } }', ['code', ['class Game', 'method start', 'if']]],
    ['javascript', 'const jump = () => { hi|gh(); };', ['code', ['function jump']]],
    ['javascript', 'let o = { run() { a|(); } };', ['code', ['method run']]],
    ['javascript', 'let x = |1;', ['no-code', []]],
    ['python', 'class A:\n  def f(self):\n    with x:\n      pa|ss', ['code', ['class A', 'def f', 'with']]],
    ['json', '{"levels": [1, 2|2, 3]}', ['code', ['levels', '1']]],
    ['json', '{"a\\u0062": {"c": tr|ue}}', ['code', ['ab', 'c']]],
  ];
  for (const [lang, code, want] of cases) assert.deepEqual(labels(codePath(stateOf(lang, code), lang)), want, code);
  assert.equal(codePath(stateOf('css', 'a{}'), 'css'), null);
});

test('cssRuleAt finds the rule, its trimmed selector and whether it is finished', () => {
  const rule = (lang, code) => {
    const state = stateOf(lang, code);
    const r = cssRuleAt(state, state.selection.main.head);
    return r && { sel: r.sel, ok: r.ok, selText: state.sliceDoc(r.selFrom, r.selTo) };
  };
  assert.deepEqual(rule('css', '  p  { col|or: red }'), { sel: 'p', ok: true, selText: 'p' });
  assert.deepEqual(rule('css', 'ul li { } .a { col|or: red }'), { sel: '.a', ok: true, selText: '.a' });
  assert.deepEqual(rule('html', '<style>h1 { t|op: 0 }</style>'), { sel: 'h1', ok: true, selText: 'h1' });
  assert.equal(rule('css', '@keyframes k { from { t|op: 0 } }'), null);
  assert.equal(rule('html', '<b style="co|lor: red">x</b>'), null);
  assert.equal(rule('css', 'a {}\n|\n'), null);
  assert.equal(rule('css', '{ co|lor: red }')?.ok ?? false, false);
  assert.equal(rule('css', 'p|').ok, false);
  assert.equal(rule('css', 'p, { co|lor: red }').ok, false);
  assert.equal(rule('css', 'p > { co|lor: red }').ok, false);
});

test('crumbsToDrop drops crumbs from the left until the row fits, never the last one', async () => {
  const { crumbsToDrop } = await import('../../ui/preview/inside-row.js');
  const widths = [10, 5, 40, 5, 40, 5, 40];
  const cases = [[100, 1], [130, 0], [129.6, 0], [10, 2], [99, 2], [55, 2]];
  for (const [room, drop] of cases) assert.equal(crumbsToDrop(widths, room), drop, `room ${room}`);
  assert.equal(crumbsToDrop([10, 5, 200], 50), 0);
});

test('the Find count is literal, blind to letter case, and stops at 999', async () => {
  const { countMatches, countText, literalQuery } = await import('../../ui-src/editor/find.js');
  const words = (doc, search, sel = EditorSelection.single(0)) => {
    const state = EditorState.create({ doc, selection: sel });
    const query = literalQuery(search, '');
    return countText(countMatches(state, query), search !== '');
  };
  assert.equal(words('<div><DIV>Div', 'Div'), '3 found');
  assert.equal(words('a\\nb\nc', '\\n'), '1 found');
  assert.equal(words('abc', 'x'), 'Not found');
  assert.equal(words('abc', ''), '');
  assert.equal(words('x'.repeat(999), 'x'), '999 found');
  assert.equal(words('x'.repeat(1000), 'x'), '999+ found');
  assert.equal(words('ab ab ab ab ab', 'ab', EditorSelection.single(6, 8)), '3 of 5');
  assert.equal(words('ab ab ab ab ab', 'ab', EditorSelection.single(7)), '5 found');
  assert.equal(words('ab', 'ab', EditorSelection.single(1)), '1 found');
});

test('tidyChanges re-indents, leaves pre, textarea and strings alone, and a second Tidy changes nothing', async () => {
  const { tidyChanges } = await import('../../ui-src/editor/fold.js');
  const apply = (state) => {
    const changes = tidyChanges(state);
    return changes ? state.update({ changes }).state : state;
  };
  const page = '<div>\n<p>hi</p>\n<pre>\n  keep\nthis\n</pre>\n<textarea>\n   as is\n</textarea>\n'
    + '<script>\nlet t = `\n      inside\n`;\n</script>\n</div>';
  const once = apply(stateOf('html', page));
  const lines = once.doc.toString().split('\n');
  assert.equal(lines[1], '  <p>hi</p>');
  assert.deepEqual(lines.slice(3, 5), ['  keep', 'this']);
  assert.equal(lines[7], '   as is');
  assert.equal(lines[11], '      inside');
  assert.equal(tidyChanges(once), null, 'a tidy page gives no changes');

  const sheet = 'a {\ncolor: red;\n}\nb {\ntop: 0;\nleft: 0;\n}';
  // Lines 5 and 6 selected, the selection ending at the start of line 7.
  const from = sheet.indexOf('top');
  const to = sheet.lastIndexOf('}');
  const picked = stateOf('css', sheet.slice(0, from) + '|' + sheet.slice(from, to) + '|' + sheet.slice(to));
  const changed = apply(picked).doc.toString().split('\n');
  assert.deepEqual(changed, ['a {', 'color: red;', '}', 'b {', '  top: 0;', '  left: 0;', '}']);
});

test('fold ranges: by the language tree, by brackets at a line end, and by indentation', async () => {
  const { legacyFoldRange, linesFolded } = await import('../../ui-src/editor/fold.js');
  const { foldable } = await import('@codemirror/language');
  const range = (state, n) => {
    const line = state.doc.line(n);
    const r = foldable(state, line.from, line.to) ?? legacyFoldRange(state, line.from, line.to);
    return r && [state.doc.lineAt(r.from).number, state.doc.lineAt(r.to).number, linesFolded(state, r)];
  };
  const div = stateOf('html', '<div>\n  <p>a</p>\n  <p>b</p>\n  <p>c</p>\n</div>');
  assert.deepEqual(range(div, 1), [1, 5, 3]);
  const json = stateOf('json', '{\n  "a": [\n    1\n  ]\n}');
  assert.deepEqual(range(json, 2), [2, 4, 1]);
  const shell = EditorState.create({ doc: 'go() {\n  echo hi\n}\necho done' });
  assert.deepEqual(legacyFoldRange(shell, 0, shell.doc.line(1).to), { from: 6, to: shell.doc.toString().indexOf('}') });
  const lua = EditorState.create({ doc: 'function f()\n  local a = 1\n\n  return a\nend' });
  const r = legacyFoldRange(lua, 0, lua.doc.line(1).to);
  assert.deepEqual([lua.doc.lineAt(r.from).number, lua.doc.lineAt(r.to).number], [1, 4]);
  const flat = EditorState.create({ doc: 'a = 1\nb = 2' });
  assert.equal(legacyFoldRange(flat, 0, 5), null);
});

test('hover targets: tag names, properties, colour names in declarations and picture addresses', async () => {
  const { hoverTarget } = await import('../../ui-src/editor/hover.js');
  const at = (lang, marked) => {
    const state = stateOf(lang, marked);
    const t = hoverTarget(state, state.selection.main.head, 1);
    return t && (t.kind === 'picture' ? ['picture', t.text] : [t.kind, t.word]);
  };
  const cases = [
    ['html', '<|H1>Hi</H1>', ['tag', 'h1']],
    ['html', '<h1>Hi</|h1>', ['tag', 'h1']],
    ['css', 'p { |color: Tomato }', ['word', 'color']],
    ['html', '<b style="|color: red">x</b>', ['word', 'color']],
    ['css', 'p { color: |Tomato }', ['color', 'tomato']],
    ['css', '|tomato { color: red }', null],
    ['html', '<img src="|photo">', ['picture', 'photo']],
    ['html', "<img SRC=' |cat.JPG '>", ['picture', 'cat.JPG']],
    ['html', '<img src="|notes.txt">', null],
    ['html', '<img src="|cat.png\'>', null],
    ['html', '<video poster=|still.webp>', ['picture', 'still.webp']],
    ['css', 'a { background: URL("|dog.gif") }', ['picture', 'dog.gif']],
    ['css', 'a { background: url(|a/b%20c.png?x=1) }', ['picture', 'a/b%20c.png?x=1']],
    ['html', '<img src="|data:text/plain,hi">', null],
    ['html', '<img src="|data:image/png;base64,AA">', ['picture', 'data:image/png;base64,AA']],
  ];
  for (const [lang, code, want] of cases) assert.deepEqual(at(lang, code), want, code);
});
