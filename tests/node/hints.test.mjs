// Mistake detectors of pages, JSON and scripts, and the unfinished-tag rule.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EditorState, Text } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { stateMaker } from '../../ui-src/editor/states.js';
import { loadLanguages } from '../../ui-src/editor/languages.js';
import {
  findMistake as htmlMistake, hideMistake, hintField, setMistake, unfinishedTagAt,
} from '../../ui-src/editor/hints.js';
import { findMistake as codeMistake, scanJson } from '../../ui-src/code-hints/index.js';

const maker = stateMaker();
await loadLanguages(['json', 'javascript', 'typescript']);

const NEVER = 'Oops, this tag never closes.';
const UNFINISHED = 'Oops, this tag is not finished.';
const COMMA = 'Oops, a comma is missing.';
const BRACKET = 'Oops, this bracket never closes.';
const QUOTE = 'Oops, this quote never closes.';
const commaText = (n) => `Put a , at the end of line ${n}. Each item in a list needs a comma before the next one.`;
const addText = (closer) => `Add ${closer} where it should end.`;
const quoteText = (q) => `Add ${q} at the end of the text.`;

// [language, file name, text, expected: null or [title, joined text, marked text]]
const CASES = [
  ['html', 'a.html', '<body><p>Hello\n<p>There</body>', null],
  ['html', 'a.html', '<ul><li>one<li>two</ul><table><tr><td>x</table>', null],
  ['html', 'a.html', '<!doctype html>\n<html><head><title>T</title></head><body><h1>Hi</h1></body></html>', null],
  ['html', 'a.html', '<div>\n<p>text</p>\n', [NEVER, 'Add </div> where it should end.', '<div>']],
  ['html', 'a.html', '<p>Some <b>bold<b> text</p>',
    [NEVER, 'A closing tag needs a slash. Try </b> here.', '<b>']],
  ['html', 'a.html', '<h1>Title<h1>\n<p>x</p>', [NEVER, 'A closing tag needs a slash. Try </h1> here.', '<h1>']],
  ['html', 'a.html', '<a href="x.html>Go</a>\n',
    [UNFINISHED, 'This tag has a quote that never closes.', '<a href="x.html>Go</a>\n']],
  ['html', 'a.html', '<div class="a"\n<p>x</p></div>', [UNFINISHED, 'A tag ends with >. Try adding one here.', '<div class="a"\n']],
  ['html', 'a.html', '<img src="a.png">\n<br>', null],
  ['html', 'a.html', '<Div>x</Div>', null],

  ['json', 'a.json', '{\n  "a": 1,\n  "b": 2,\n  "c": 3\n  "d": 4\n}', [COMMA, commaText(4), '"d"']],
  ['json', 'a.json', '[1, 2\n 3]', [COMMA, commaText(1), '3']],
  ['json', 'a.json', '[{"a": 1}\n{"b": 2}]', [COMMA, commaText(1), '{']],
  ['json', 'a.json', '{"list": ["a,b", "[x]", "say \\"hi\\"", "{"], "n": -1.5e3, "t": true, "z": null}', null],
  ['json', 'a.json', '[1, 2,]', null],
  ['json', 'a.json', '{"a": 1,}', null],
  ['json', 'a.json', '{"a": [1, 2}', [BRACKET, addText(']'), '[']],
  ['json', 'a.json', '{"a": [1, 2]', [BRACKET, addText('}'), '{']],
  ['json', 'a.json', '[', [BRACKET, addText(']'), '[']],
  ['json', 'a.json', '{"name": "Sam  \n}', [QUOTE, quoteText('"'), '"Sam']],
  ['json', 'a.json', '{"a": 1} {"b": 2}', null],
  ['json', 'a.json', '{"a" 1}', null],
  ['json', 'a.json', '[{"a"}, 1 2]', null],
  ['json', 'a.json', '{"a"\n', null],
  ['json', 'a.json', '{"a": nope}', null],
  ['json', 'a.json', '', null],

  ['javascript', 'a.js', 'let a = "hello;\nlet b = 2;', [QUOTE, quoteText('"'), '"hello;']],
  ['javascript', 'a.js', "let a = 'it\\'s;\n", [QUOTE, quoteText("'"), "'it\\'s;"]],
  ['javascript', 'a.js', 'if (a {\n  b();\n}', [BRACKET, addText(')'), '(']],
  ['javascript', 'a.js', 'function f() {\n  return [1, 2;\n}', [BRACKET, addText(']'), '[']],
  ['javascript', 'a.js', 'const s = `a ${b`;\n', [QUOTE, quoteText('`'), '`a ${b`;']],
  ['javascript', 'a.js', 'const s = `a ${b + `;', [QUOTE, quoteText('`'), '`a ${b + `;']],
  ['javascript', 'a.js', 'const a = "({[";\n// ) ] }\n/* ( */\nconst r = /[(]/;\nconst t = `(${x})`;\nconst j = <p>( {a} [</p>;\n', null],
  ['javascript', 'a.js', 'const s = "a\\\\";\nf(s);', null],
  ['typescript', 'a.ts', 'class Game {\n  score: number = 0;\n', [BRACKET, addText('}'), '{']],
  ['typescript', 'a.ts', 'function f(a: number): string {\n  return `${a}`;\n}\n', null],
  ['typescript', 'App.tsx', 'const App = () => <div className="a">{items.map((i) => <b>{i}</b>)} (</div>;\n', null],
];

function stateFor(language, fileName, text) {
  return maker.newState(text, language, null, { teaching: language === 'html', fileName });
}

test('the mistake detectors give the first mistake, or none', () => {
  for (const [language, fileName, text, expected] of CASES) {
    const state = stateFor(language, fileName, text);
    const tree = ensureSyntaxTree(state, state.doc.length, 5000);
    const detector = language === 'html' ? htmlMistake : codeMistake;
    const found = detector(state, tree);
    const label = `${language}: ${JSON.stringify(text)}`;
    if (!expected) {
      assert.equal(found, null, `${label} gives no hint`);
      continue;
    }
    assert.ok(found, `${label} gives a hint`);
    const [title, words, marked] = expected;
    assert.equal(found.title, title, label);
    assert.equal(found.text.map((r) => r.text ?? r.code).join(''), words, label);
    assert.equal(text.slice(found.from, found.to), marked, label);
    assert.equal(found.learn, language === 'html' ? undefined : false, label);
  }
});

test('hint texts keep their code apart from their words', () => {
  const state = stateFor('html', 'a.html', '<div>x');
  const found = htmlMistake(state, ensureSyntaxTree(state, state.doc.length, 5000));
  assert.deepEqual(found.text, [{ text: 'Add ' }, { code: '</div>' }, { text: ' where it should end.' }]);
});

test('a detector of another language gives nothing', () => {
  const state = stateFor('html', 'a.html', '<div>');
  assert.equal(codeMistake(state, ensureSyntaxTree(state, state.doc.length, 5000)), null);
});

test('the JSON scan alone guesses, the parser decides', () => {
  assert.equal(scanJson('{"a": 1 "b": 2}').title, COMMA);
  assert.equal(scanJson('[1 2]').title, COMMA);
  assert.equal(scanJson('1 2'), null);
});

test('unfinishedTagAt is true only while a tag is being typed', () => {
  const cases = [
    ['<p>Hi</p>\n<di', 14, true],
    ['<p>Hi</p>\n<', 11, false],
    ['<p>Hi</p>\n<', 10, false],
    ['<p>Hi</p>\n<d', 11, true],
    ['<p>Hi</p>\n</', 12, true],
    ['<p>Hi</p>\n<!-', 13, true],
    ['a < b', 3, false],
    ['<p>Hi</p>', 9, false],
    ['<div class="a" >', 10, false],
    ['<div class="a" <p>x</p>', 10, true],
    ['<img src="a.png', 15, true],
    ['plain text', 5, false],
  ];
  for (const [text, pos, expected] of cases) {
    assert.equal(unfinishedTagAt(Text.of(text.split('\n')), pos), expected, `${JSON.stringify(text)} at ${pos}`);
  }
  assert.equal(unfinishedTagAt(EditorState.create({ doc: '<p>x</p><b' }), 10), true, 'a state works too');
  const far = `<p${'x'.repeat(2500)}`;
  assert.equal(unfinishedTagAt(Text.of([far]), far.length), false, 'only the last 2,000 characters count');
});

test('a set mistake follows edits, hides by its key, and goes when its range empties', () => {
  const mistake = { from: 4, to: 9, title: NEVER, text: [{ text: 'x' }] };
  let state = EditorState.create({ doc: 'abc <div> def', extensions: hintField });
  state = state.update({ effects: setMistake.of(mistake) }).state;
  const field = () => state.field(hintField);
  const edit = (changes, effects = []) => { state = state.update({ changes, effects }).state; };
  edit({ from: 4, insert: 'XY' });
  assert.deepEqual([field().mistake.from, field().mistake.to], [6, 11], 'typed at the start goes before it');
  edit({ from: 11, insert: 'Z' });
  assert.deepEqual([field().mistake.from, field().mistake.to], [6, 11], 'typed at the end stays outside');
  const widgets = () => {
    let n = 0;
    field().deco.between(0, state.doc.length, (_f, _t, deco) => { if (deco.spec.block) n++; });
    return n;
  };
  assert.equal(widgets(), 1);
  edit([], hideMistake.of(null));
  assert.equal(widgets(), 0, 'hidden box');
  assert.ok(field().mistake, 'the underline stays');
  edit({ from: 0, insert: 'q' });
  assert.equal(widgets(), 0, 'typing elsewhere keeps it hidden');
  edit([], setMistake.of({ from: 0, to: 1, title: NEVER, text: [{ text: 'y' }] }));
  assert.equal(widgets(), 1, 'another mistake shows its box');
  edit({ from: 0, to: 1 });
  assert.equal(field().mistake, null);
  assert.equal(field().deco.size, 0);
});

test('hints come with teaching pages and with json, javascript and typescript only', async () => {
  await loadLanguages(['python']);
  const has = (language, teaching) => maker.newState('', language, null, { teaching }).field(hintField, false) !== undefined;
  assert.equal(has('html', true), true);
  assert.equal(has('html', false), false);
  assert.equal(has('css', true), false);
  for (const id of ['json', 'javascript', 'typescript']) assert.equal(has(id, false), true, id);
  for (const id of ['python', 'text']) assert.equal(has(id, false), false, id);
});
