// The preview's pure rules: the selector normalisation of rule outlines, when an
// update may go, and when a half-typed tag holds the page back.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { normaliseSelector } from '../../ui-src/page-helper/selectors.js';
import { boxCandidates, labelTop, overlaps, pickPlace, TextRows } from '../../ui-src/page-helper/labels.js';
import { holdWanted, pumpDecision, tagJustBegun, watchdogMs } from '../../ui/preview/preview-rules.js';

test('a rule written for a state still finds its elements', () => {
  const cases = [
    ['a:hover', 'a'],
    ['::before', '*'],
    ['p::after', 'p'],
    [':focus', '*'],
    ['div :hover', 'div *'],
    ['ul > :active', 'ul > *'],
    ['h1 + ::first-letter', 'h1 + *'],
    ['li:nth-child(2n+1)', 'li:nth-child(2n+1)'],
    ['li:first-child:hover', 'li:first-child'],
    ['a:not(.x):visited', 'a:not(.x)'],
    ['a:HOVER', 'a'],
    ['a:hover, p::after,em', 'a, p, em'],
    ['a[title="x,y"]:visited, b', 'a[title="x,y"], b'],
    ["input[value=':hover']", "input[value=':hover']"],
    ['a\\:hover', 'a\\:hover'],
    [':is(a, b):focus-within', ':is(a, b)'],
    ['p::highlight(mine)', 'p'],
    ['  .box  ', '.box'],
  ];
  for (const [given, wanted] of cases) assert.equal(normaliseSelector(given), wanted, given);
});

test('an update goes only to a live, idle, shown page with nothing holding it', () => {
  const go = { sideShown: true, phase: 'live', out: null, onPage: true, hold: false, bigWait: false, loadWanted: false };
  assert.equal(pumpDecision(go), true);
  const blockers = [
    ['sideShown', false],
    ['phase', 'loading'],
    ['phase', 'none'],
    ['out', 7],
    ['onPage', false],
    ['hold', true],
    ['bigWait', true],
    ['loadWanted', true],
  ];
  for (const [key, value] of blockers) assert.equal(pumpDecision({ ...go, [key]: value }), false, `${key} ${value}`);
});

test('only an unspent hold of a page asks about the unfinished tag', () => {
  let asked = 0;
  const unfinished = () => {
    asked++;
    return true;
  };
  assert.equal(holdWanted({ isPage: true, spent: false, unfinished }), true);
  assert.equal(holdWanted({ isPage: false, spent: false, unfinished }), false, 'a style tab');
  assert.equal(holdWanted({ isPage: true, spent: true, unfinished }), false, 'used up');
  assert.equal(asked, 1);
  assert.equal(holdWanted({ isPage: true, spent: false, unfinished: () => false }), false, 'a finished tag');
});

test('a < just typed with nothing after it on its line begins a tag', () => {
  const cases = [
    ['  <|', true],
    ['<|\n</body>', true],
    ['<|   \n', true],
    ['<|\t', true],
    ['3 <| 4', false],
    ['Sum: 3 <|</p>', false],
    ['<|p>', false],
    ['<h|', false],
    ['|<', false],
    ['|', false],
  ];
  for (const [text, want] of cases) {
    const at = text.indexOf('|');
    const doc = text.replace('|', '');
    assert.equal(tagJustBegun(doc, at), want, JSON.stringify(text));
  }
});

test('labels go above an element with room, else inside within the limit', () => {
  assert.equal(labelTop(100, 50, 0), -18);
  assert.equal(labelTop(10, 50, 0), 0, 'no room above the page top');
  assert.equal(labelTop(510, 50, 500), 0, 'the view top is the limit');
  assert.equal(labelTop(480, 100, 500), 20, 'kept inside, under the view top');
  assert.equal(labelTop(480, 30, 500), 14, 'never past the element bottom');
});

test('a box label avoids text, then other labels', () => {
  const box = { left: 100, top: 100, width: 200, height: 50 };
  const text = new TextRows();
  const candidates = boxCandidates(box, 'div', 1000);
  assert.deepEqual(candidates.map((c) => [c.top, c.right]), [[-18, false], [-18, true], [0, false], [0, true]]);
  assert.equal(pickPlace(candidates, text, []).right, false, 'the first place when all is clear');
  text.add({ left: 90, right: 150, top: 80, bottom: 100 });
  const place = pickPlace(candidates, text, []);
  assert.deepEqual([place.top, place.right, place.overText], [-18, true, false]);
  const crowded = pickPlace(candidates, text, [place.rect]);
  assert.deepEqual([crowded.top, crowded.right], [0, false]);
  assert.equal(boxCandidates({ ...box, left: 950 }, 'div', 1000).every((c) => c.right), true, 'near the right edge');
  assert.equal(overlaps({ left: 0, right: 10, top: 0, bottom: 10 }, { left: 9.5, right: 20, top: 0, bottom: 10 }), false);
});

test('an open page uses a file when one of its src or href values leads to it', async () => {
  const { pageUses } = await import('../../ui/preview/preview.js');
  const page = (text) => ({ path: '/w/site/index.html', state: { doc: { toString: () => text } } });
  const cases = [
    ['<script src="app.js"></script>', '/w/site/app.js', true],
    ["<script src='app.js'></script>", '/w/site/app.js', true],
    ['<script src=app.js></script>', '/w/site/app.js', true],
    ['<SCRIPT SRC=" app.js "></SCRIPT>', '/w/site/app.js', true],
    ['<a href="data/list.json">', '/w/site/data/list.json', true],
    ['<a href="../other/notes.txt">', '/w/other/notes.txt', true],
    ['<img src="Pic.PNG">', '/w/site/pic.png', true],
    ['<img src="my%20pic.png">', '/w/site/my pic.png', true],
    ['<script src="//cdn.example/app.js">', '/w/site/app.js', false],
    ['<script src="https://example.com/app.js">', '/w/site/app.js', false],
    ['<script src="">', '/w/site/index.html', false],
    ['<script data-src="app.js">', '/w/site/app.js', false],
    ['<script src="lib/app.js">', '/w/site/app.js', false],
  ];
  for (const [text, path, uses] of cases) assert.equal(pageUses(page(text), path), uses, text);
});

test('the wait for an answer allows for the page\'s own update and load times', () => {
  const cases = [
    [{ lastMs: 0, loadMs: 0 }, 1100],
    [{ lastMs: 2, loadMs: 30 }, 1190],
    [{ lastMs: 430, loadMs: 120 }, 2390],
    [{ lastMs: 5, loadMs: 900 }, 3800],
    [{ lastMs: undefined, loadMs: NaN }, 1100],
  ];
  for (const [times, wanted] of cases) assert.equal(watchdogMs(times), wanted, JSON.stringify(times));
});
