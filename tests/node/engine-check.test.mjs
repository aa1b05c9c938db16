// The engine check's text work, and its walk over a sheet with a small stand-in
// engine that knows a few properties, selectors and media conditions.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  blocksOf,
  checkCss,
  declarationsOf,
  matchingBrace,
  resolveVars,
  splitTop,
  stripCssComments,
  stripHtmlComments,
  tagNamesOf,
  unprefixed,
} from '../../ui/test-modes/self-test/engine-check.js';

test('comments become one blank, an unclosed one runs to the end', () => {
  const cases = [
    [stripCssComments, 'a/* x { } */b', 'a b'],
    [stripCssComments, 'a /* one */ b /* two */ c', 'a   b   c'],
    [stripCssComments, 'p { color: red } /* left open', 'p { color: red }  '],
    [stripHtmlComments, '<p>a<!-- <style>p{}</style> -->b</p>', '<p>a b</p>'],
  ];
  for (const [strip, text, wanted] of cases) assert.equal(strip(text), wanted, text);
});

test('a matching brace skips braces inside quoted strings', () => {
  const cases = [
    ['p { color: red } q {}', 0, 15],
    ['a { b { c } } d', 0, 12],
    ['p { content: "}"; }', 0, 18],
    ["p { content: '{ \\' }'; } x", 0, 23],
    ['p { content: "never closed }', 0, 28],
    ['p { color: red', 2, 14],
  ];
  for (const [text, open, wanted] of cases) assert.equal(matchingBrace(text, text.indexOf('{', open)), wanted, text);
});

test('one level of blocks: statements, rules, nested bodies and stray text', () => {
  assert.deepEqual(blocksOf('@import "a.css"; p { color: red } @media (x) { a { b: c } } left over'), [
    { statement: '@import "a.css"' },
    { prelude: 'p', body: ' color: red ' },
    { prelude: '@media (x)', body: ' a { b: c } ' },
    { stray: 'left over' },
  ]);
  assert.deepEqual(blocksOf('a::after { content: "}"; } b {}'), [
    { prelude: 'a::after', body: ' content: "}"; ' },
    { prelude: 'b', body: '' },
  ]);
});

test('declarations split outside quotes and brackets, and lose !important', () => {
  assert.deepEqual(splitTop('a, b:is(c, d), [x=","], "e,f"', ','), ['a', 'b:is(c, d)', '[x=","]', '"e,f"']);
  assert.deepEqual(declarationsOf(' Color : Red !IMPORTANT; background: url("a;b.png");; just words ; margin:0!  important'), [
    { property: 'color', value: 'Red' },
    { property: 'background', value: 'url("a;b.png")' },
    { bad: 'just words' },
    { property: 'margin', value: '0' },
  ]);
});

test('var() resolves through six references, a seventh stays unresolved', () => {
  const chain = (n) => new Map(Array.from({ length: n }, (_, i) => ['--v' + (i + 1), i + 1 < n ? 'var(--v' + (i + 2) + ')' : 'red']));
  const cases = [
    ['var(--v1)', chain(6), 'red', false],
    ['var(--v1)', chain(7), 'var(--v7)', true],
    ['1px solid var(--v1)', chain(1), '1px solid red', false],
    ['var(--none, rgb(1, 2, 3))', new Map(), 'rgb(1, 2, 3)', false],
    ['var(--none)', new Map(), 'var(--none)', true],
  ];
  for (const [value, table, wanted, unresolved] of cases) {
    assert.deepEqual(resolveVars(value, table), { value: wanted, unresolved }, value);
  }
});

test('tag names read on through hyphens and digits', () => {
  assert.deepEqual(tagNamesOf('<my-card><H2>x</H2><br/><x-1a> 3 < 4 </my-card>'), ['my-card', 'h2', 'br', 'x-1a']);
  assert.deepEqual(['-webkit-backdrop-filter', '-moz-appearance', '-ms-flex', '-o-transition', 'color'].map(unprefixed),
    ['backdrop-filter', 'appearance', 'flex', 'transition', 'color']);
});

// A stand-in engine: knows a few properties and values, drops rules whose
// selector holds ":nope", keeps an at-rule it knows, and turns a media
// condition it cannot evaluate into "not all".
function withEngine(body) {
  const known = { color: ['red', 'inherit'], display: ['grid', 'inherit'], 'backdrop-filter': ['blur(4px)', 'inherit'] };
  const rulesOf = (text) =>
    text.split('\n').flatMap((line) => {
      const at = line.match(/^@(\w+)\s*(.*?)\s*\{\}$/);
      if (at) return at[1] === 'media' ? [{ media: { mediaText: at[2].includes('hover: maybe') ? 'not all' : at[2] } }] : [];
      const rule = line.match(/^(.*)\{--n:(\d+)\}$/);
      return rule && !rule[1].includes(':nope') ? [{ style: { getPropertyValue: () => rule[2] } }] : [];
    });
  const saved = [globalThis.CSS, globalThis.document];
  globalThis.CSS = { supports: (p, v) => (known[p] ?? []).includes(v) };
  globalThis.document = {
    createElement: () => ({ remove() {}, get sheet() { return { cssRules: rulesOf(this.textContent) }; } }),
    head: { append() {} },
  };
  try {
    return body();
  } finally {
    [globalThis.CSS, globalThis.document] = saved;
  }
}

test('the walk reports what the engine drops, and forgives a prefixed twin', () => {
  const cases = [
    ['p { display: grid }', []],
    ['p { display: gird }', ['s: display: gird (in p)']],
    ['p { -webkit-backdrop-filter: blur(4px); backdrop-filter: blur(4px) }', []],
    ['p { backdrop-filter: blur(4px); -webkit-backdrop-filter: blur(4px) }', []],
    ['p { -webkit-backdrop-filter: blur(9px); -moz-backdrop-filter: blur(9px) }',
      ['s: -webkit-backdrop-filter: blur(9px) (in p)', 's: -moz-backdrop-filter: blur(9px) (in p)']],
    ['p { color: var(--nowhere) } p { colr: var(--nowhere) }', ['s: colr: var(--nowhere) (in p)']],
    [':root { --c: var(--d) } p { color: var(--c) } q { --d: red }', []],
    ['.card { color: red; .title { display: gird } }', ['s: a rule inside a rule (CSS nesting) in .card']],
    ['a, b { color: red } p:nope { color: red } q { color: red }', ['s: the selector p:nope is not understood here']],
    ['@media (min-width: 600px) { p:nope { color: red } }', ['s: the selector p:nope is not understood here']],
    ['@media (hover: maybe) { p { color: red } }', ['s: @media (hover: maybe) never matches here']],
    ['@media not all and (hover: maybe) { p { color: red } }', []],
    ['@bogus thing { p { colr: red } }', ['s: @bogus thing is not understood here']],
    ['@import "a.css"; @layer base; @namespace x; @charset "utf-8";', ['s: @namespace x']],
    ['p { color red } stray words', ['s: "color red" in p is not a property and value', 's: text outside any rule: "stray words"']],
  ];
  withEngine(() => {
    for (const [css, wanted] of cases) assert.deepEqual(checkCss(css, 's'), wanted, css);
  });
});
