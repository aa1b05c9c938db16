// Which tag names are marked as a pair for a cursor place, without a page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { EditorState } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { html } from '@codemirror/lang-html';
import { tagPairAt } from '../../ui-src/editor/pairs.js';

// The pair at "|" as "name@offset partner@offset", "name@offset -" without a partner, or null.
function pairAt(marked) {
  const pos = marked.indexOf('|');
  const doc = marked.replace('|', '');
  const made = EditorState.create({ doc, extensions: [html()] });
  // The whole parse first, however busy the machine: the editor's first parse
  // stops after a few milliseconds, and a part tree is not what these rows test.
  ensureSyntaxTree(made, doc.length, 60000);
  const state = made.update({}).state;
  const pair = tagPairAt(state, pos);
  if (!pair) return null;
  const show = (r) => (r ? doc.slice(r.from, r.to) + '@' + r.from : '-');
  return show(pair.name) + ' ' + show(pair.partner);
}

test('a cursor touching a tag name finds the partner tag name, from either end', () => {
  const cases = [
    ['<ul><li>a</li></ul>', null],
    ['<|ul><li>a</li></ul>', 'ul@1 ul@16'],
    ['<u|l><li>a</li></ul>', 'ul@1 ul@16'],
    ['<ul|><li>a</li></ul>', 'ul@1 ul@16'],
    ['<ul><li>a</li></|ul>', 'ul@16 ul@1'],
    ['<ul><li>a</li></ul|>', 'ul@16 ul@1'],
    ['<ul><li>a</l|i></ul>', 'li@11 li@5'],
    ['<ul>|<li>a</li></ul>', null],
    ['<DIV class="x">a</d|iv>', 'div@18 DIV@1'],
    ['<div><p>a</di|v>', 'div@11 div@1'],
    ['<div><|p>a</div>', 'p@6 -'],
    ['<p>a<b|r>b</p>', 'br@5 -'],
    ['<p>a<b|r/>b</p>', 'br@5 -'],
    ['<p>a</p></sp|an>', 'span@10 -'],
    ['<p>a <b class="|x">b</b></p>', null],
    ['<style>p { color: red; }</sty|le>', 'style@26 style@1'],
  ];
  for (const [marked, want] of cases) assert.equal(pairAt(marked), want, marked);
});
