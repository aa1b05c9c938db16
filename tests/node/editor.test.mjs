// The editor's states, languages and text helpers, without a page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { EditorSelection, EditorState } from '@codemirror/state';
import { indentUnit, ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { EditorView, keymap } from '@codemirror/view';
import { indentLess, indentMore } from '@codemirror/commands';
import { autoCloseTags } from '@codemirror/lang-html';
import { indentOf, isTeaching, stateMaker } from '../../ui-src/editor/states.js';
import { languageLoaded, languageModule, loadLanguages, MODULE_IDS } from '../../ui-src/editor/languages.js';
import { helpersFor } from '../../ui-src/editor/helpers.js';
import {
  highlightRuns, insertLineChange, wordAtCursor,
} from '../../ui-src/editor/editor.js';
import { buildEditor, stateCopies } from '../../scripts/build-editor.mjs';

// The language rows the page gets from get_app_config.
const ROWS = JSON.parse(readFileSync(new URL('../cases/kinds.json', import.meta.url), 'utf8')).appConfig.languages;

// A one-line sample per language row.
const LANGUAGE_SAMPLES = {
  javascript: ['game.js', 'let score = 1;'],
  typescript: ['game.ts', 'let score: number = 1;'],
  json: ['levels.json', '{"levels": [1, 2]}'],
  markdown: ['notes.md', '# Notes'],
  xml: ['game.xml', '<game level="1"/>'],
  scss: ['game.scss', '.a { .b { color: red; } }'],
  sass: ['game.sass', '.a\n  color: red'],
  less: ['game.less', '@c: red; .a { color: @c; }'],
  yaml: ['game.yaml', 'level: 1'],
  python: ['game.py', 'score = 1'],
  php: ['game.php', '<?php echo 1; ?>'],
  sql: ['game.sql', 'SELECT 1;'],
  cpp: ['game.c', 'int main() { return 0; }'],
  java: ['Game.java', 'class Game {}'],
  go: ['game.go', 'package main'],
  rust: ['game.rs', 'fn main() {}'],
  csharp: ['Game.cs', 'class Game {}'],
  kotlin: ['Game.kt', 'fun main() {}'],
  swift: ['Game.swift', 'let score = 1'],
  lua: ['game.lua', 'local score = 1'],
  shell: ['run.sh', 'echo hello'],
  powershell: ['run.ps1', 'Write-Host "hi"'],
  ruby: ['game.rb', 'puts 1'],
  toml: ['game.toml', 'level = 1'],
  ini: ['game.ini', 'level=1'],
  text: ['notes.txt', 'just words'],
};
const PLAIN = new Set(['csharp', 'kotlin', 'text']);
// Line-by-line modes without a tree of blocks, which fold by indentation.
const LEGACY = new Set(['swift', 'lua', 'shell', 'powershell', 'ruby', 'toml', 'ini']);
const WITH_HINTS = new Set(['json', 'javascript', 'typescript']);

const maker = stateMaker();

test('indent width is rounded into 2..8, 2 when missing, tabs keep the width', () => {
  const cases = [
    [null, '  ', 2], [{ tabs: false, width: 1 }, '  ', 2], [{ tabs: false, width: 12 }, '        ', 8],
    [{ tabs: false, width: 4 }, '    ', 4], [{ tabs: false, width: 3.4 }, '   ', 3],
    [{ tabs: false, width: 'wide' }, '  ', 2], [{ tabs: false }, '  ', 2], [{ tabs: true, width: 4 }, '\t', 4],
  ];
  for (const [indent, unit, size] of cases) {
    assert.deepEqual(indentOf(indent), { unit, tabSize: size }, JSON.stringify(indent));
    const state = maker.newState('', 'text', indent);
    assert.equal(state.facet(indentUnit), unit);
    assert.equal(state.tabSize, size);
  }
});

test('a language that is not loaded throws, and kotlin becomes plain text once loaded', async () => {
  assert.equal(languageLoaded('kotlin'), false);
  assert.throws(() => maker.newState('fun main() {}', 'kotlin', null), { message: 'the language kotlin is not loaded' });
  await loadLanguages(['kotlin', 'kotlin']);
  assert.equal(languageLoaded('kotlin'), true);
  const state = maker.newState('fun main() {}', 'kotlin', null);
  assert.equal(state.facet(indentUnit), '  ');
  assert.equal(syntaxTree(state).length, 0);
});

test('built-in languages need no loading', () => {
  for (const id of ['html', 'css', 'text']) assert.equal(languageLoaded(id), true, id);
});

test('every language row parses a one-line sample with its module, or is plain text', async () => {
  assert.deepEqual(ROWS.map((row) => row.id).sort(), Object.keys(LANGUAGE_SAMPLES).sort());
  assert.deepEqual(MODULE_IDS.filter((id) => !LANGUAGE_SAMPLES[id]), []);
  await loadLanguages(ROWS.map((row) => row.id));
  for (const { id } of ROWS) {
    const [file, text] = LANGUAGE_SAMPLES[id];
    assert.equal(MODULE_IDS.includes(id), !PLAIN.has(id), id);
    const state = maker.newState(text, id, null, { fileName: file });
    const tree = ensureSyntaxTree(state, state.doc.length, 5000);
    if (PLAIN.has(id)) {
      assert.equal(syntaxTree(state).length, 0, id);
    } else {
      const mod = languageModule(id);
      assert.equal(mod.legacy, LEGACY.has(id), `${id} legacy`);
      assert.equal(typeof mod.findMistake === 'function', WITH_HINTS.has(id), `${id} findMistake`);
      assert.ok(tree && tree.length === text.length, `${id} parses its sample`);
      assert.ok(tree.topNode.firstChild, `${id} gives a tree with nodes`);
    }
  }
});

test('a .tsx file gets TypeScript with JSX, a .ts file plain TypeScript', async () => {
  await loadLanguages(['typescript']);
  const code = 'const a = <b>x</b>;';
  const tsx = maker.newState(code, 'typescript', null, { fileName: 'App.TSX' });
  const ts = maker.newState(code, 'typescript', null, { fileName: 'app.ts' });
  const names = (state) => {
    const found = new Set();
    ensureSyntaxTree(state, state.doc.length, 5000).iterate({ enter: (n) => { found.add(n.name); } });
    return found;
  };
  assert.ok(names(tsx).has('JSXElement'));
  assert.ok(!names(ts).has('JSXElement'));
});

test('typing helpers: off gives nothing, teaching adds closing tags, plain only brackets', () => {
  assert.deepEqual(helpersFor(true, false), []);
  assert.deepEqual(helpersFor(false, false), []);
  assert.ok(helpersFor(true, true).includes(autoCloseTags));
  assert.ok(!helpersFor(false, true).includes(autoCloseTags));
  assert.ok(helpersFor(false, true).length > 0);
});

test('language and typing-helper effects keep or change the teaching flag', () => {
  const m = stateMaker();
  let state = m.newState('<p>', 'html', null, { teaching: true });
  assert.equal(isTeaching(state), true);
  state = state.update({ effects: m.languageEffects(state, 'css', undefined, 'a.css') }).state;
  assert.equal(isTeaching(state), true);
  state = state.update({ effects: m.languageEffects(state, 'text', false, 'a.txt') }).state;
  assert.equal(isTeaching(state), false);
  assert.equal(state.doc.toString(), '<p>');
});

test('insertLineChange puts the text after line n, or appends it after the last line', () => {
  const state = EditorState.create({ doc: 'one\ntwo\nthree' });
  const apply = (n) => state.update({ changes: insertLineChange(state, n, 'new') }).state.doc.toString();
  assert.equal(apply(0), 'new\none\ntwo\nthree');
  assert.equal(apply(1), 'one\nnew\ntwo\nthree');
  assert.equal(apply(2), 'one\ntwo\nnew\nthree');
  assert.equal(apply(3), 'one\ntwo\nthree\nnew');
  assert.deepEqual(insertLineChange(state, 3, 'new'), { from: 13, insert: '\nnew' });
});

test('wordAtCursor takes letters, digits and hyphens, lower-cased', () => {
  const at = (doc, anchor, head = anchor) =>
    wordAtCursor(EditorState.create({ doc, selection: EditorSelection.single(anchor, head) }));
  assert.equal(at('p { Margin-Top: 0 }', 6), 'margin-top');
  assert.equal(at('<TABLE>', 1), 'table');
  assert.equal(at('<table>', 7), '');
  assert.equal(at('a  b', 2), '');
  assert.equal(at('one\ntwo', 3), 'one');
  assert.equal(at('Color: red', 0, 5), 'color');
  assert.equal(at('color: red', 0, 6), '');
  assert.equal(at('h1', 0, 2), 'h1');
});

test('highlightRuns colours html and css and keeps every character', () => {
  assert.deepEqual(highlightRuns('<p class="a">Hi</p>', 'html'), [
    { text: '<p', cls: 'c-tag' }, { text: ' ', cls: 'c-text' }, { text: 'class', cls: 'c-attr' },
    { text: '=', cls: 'c-op' }, { text: '"a"', cls: 'c-str' }, { text: '>', cls: 'c-tag' },
    { text: 'Hi', cls: 'c-text' }, { text: '</p>', cls: 'c-tag' },
  ]);
  const cssRuns = highlightRuns('h1 { color: red; }', 'css');
  assert.equal(cssRuns.map((r) => r.text).join(''), 'h1 { color: red; }');
  assert.equal(cssRuns.find((r) => r.text === 'h1').cls, 'c-tag');
  assert.equal(cssRuns.find((r) => r.text === 'color').cls, 'c-prop');
  assert.equal(cssRuns.find((r) => r.text === 'red').cls, 'c-val');
  const styled = highlightRuns('<style>p { color: red; }</style>', 'html');
  assert.equal(styled.find((r) => r.text === 'color')?.cls, 'c-prop', 'css inside a page is coloured too');
  assert.deepEqual(highlightRuns('let a = 1;', 'javascript'), [{ text: 'let a = 1;', cls: '' }]);
  assert.deepEqual(highlightRuns('', 'html'), []);
});

test('the editor build holds one copy of the state package and one module per language', async () => {
  const out = mkdtempSync(join(tmpdir(), 'trelvik-editor-'));
  try {
    const { metafile } = await buildEditor(out, { minify: false });
    const copies = stateCopies(metafile, out);
    assert.equal(copies.length, 1);
    assert.match(copies[0], /^editor\/chunk-/);
    const modules = readdirSync(join(out, 'editor')).filter((f) => !f.startsWith('chunk-')).map((f) => f.slice(0, -3));
    assert.deepEqual(modules.sort(), [...MODULE_IDS].sort());
    assert.ok(readdirSync(out).includes('editor.bundle.js'));
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
});

test('every state has the code attributes, Tab indents, and the select-all-matches key stays free', () => {
  const state = maker.newState('<p>', 'html', null, { teaching: true });
  const attrs = Object.assign({}, ...state.facet(EditorView.contentAttributes).filter((a) => typeof a === 'object'));
  assert.deepEqual(
    [attrs.spellcheck, attrs.autocorrect, attrs.autocapitalize, attrs['aria-label']], ['false', 'off', 'off', 'Code'],
  );
  const bindings = state.facet(keymap).flat();
  assert.ok(!bindings.some((b) => /^Mod-Shift-l$/i.test(b.key ?? '')), 'Ctrl+Shift+L is left free');
  const tab = bindings.find((b) => b.key === 'Tab');
  assert.equal(tab.run, indentMore);
  assert.equal(tab.shift, indentLess);
  const cls = (s) => Object.assign({}, ...s.facet(EditorView.editorAttributes).filter((a) => typeof a === 'object')).class;
  assert.equal(cls(state), undefined);
  assert.equal(cls(state.update({ selection: EditorSelection.single(0, 2) }).state), 'has-selection');
});
