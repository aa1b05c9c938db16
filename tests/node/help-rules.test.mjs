// The Help panel's rules without a page: word look-up, search, legend tints,
// "**" marks, the cache of recent topics, Next, the group colours and Copy.
import assert from 'node:assert/strict';
import { test, mock } from 'node:test';
import { readFileSync } from 'node:fs';
import {
  withSearchFields, topicForWord, resultOrder, searchKey, matches, resultLine, topicCount, markPieces,
  legendRanges, tintedPieces, TopicCache, placeInGroup, positionText, tilePaint, iconPaint, copyFlash,
} from '../../ui/help/help-rules.js';

const SUMMARY_KEYS = ['id', 'group', 'kind', 'title', 'short', 'keywords', 'section'];
const shipped = ['help.json', 'help-design.json', 'help-effects.json']
  .flatMap((name) => JSON.parse(readFileSync(new URL('../../content/' + name, import.meta.url), 'utf8')).topics)
  .map((topic) => withSearchFields(Object.fromEntries(SUMMARY_KEYS.filter((k) => k in topic).map((k) => [k, topic[k]]))));

const topic = (id, kind, title, keywords, group = 'g') => withSearchFields({ id, kind, title, keywords, group, short: id });

test('the search fields: title and keywords lower-cased, cut at anything but a-z, 0-9 and -', () => {
  const t = withSearchFields({ id: 'x', kind: 'lesson', title: 'The Box: margin, border', keywords: 'Style.css margin-top' });
  assert.equal(t.searchText, 'the box: margin, border style.css margin-top');
  assert.deepEqual([...t.words], ['the', 'box', 'margin', 'border', 'style', 'css', 'margin-top']);
  assert.deepEqual([...t.keywordSet], ['style', 'css', 'margin-top']);
  assert.deepEqual([...withSearchFields({ id: 'y', title: 'Lists' }).keywordSet], []);
});

test('a looked-up word: keyword lesson, then word-set lesson, recipe, list, else nothing', () => {
  const topics = [
    topic('box', 'lesson', 'The box: margin', 'border padding'),
    topic('want-space', 'recipe', 'Put space around', 'margin gap'),
    topic('give-room', 'lesson', 'Give things room', 'margin whitespace'),
    topic('names', 'list', 'Color names', 'hotpink red'),
    topic('want-pink', 'recipe', 'Pink things', 'pink'),
  ];
  const cases = [
    ['margin', 'give-room'],
    ['box', 'box'],
    ['gap', 'want-space'],
    ['hotpink', 'names'],
    ['pink', 'want-pink'],
    ['marg', null],
  ];
  for (const [word, id] of cases) assert.equal(topicForWord(topics, word)?.id ?? null, id, word);
});

test('the shipped lessons answer the tested words where the panel must land', () => {
  const cases = [
    ['a', 'links'],
    ['table', 'tables'],
    ['margin', 'give-room'],
    ['highlight', 'want-color-behind'],
    ['hotpink', 'color-names'],
  ];
  for (const [word, id] of cases) assert.equal(topicForWord(shipped, word)?.id, id, word);
  assert.equal(topicForWord(shipped, 'xyz'), null);
});

test('search: recipes first, each in index order; a row shows when its text holds the trimmed lower-cased query', () => {
  const topics = [
    topic('colors', 'lesson', 'Colors', 'red'),
    topic('want-red', 'recipe', 'Make my text red', 'color'),
    topic('color-names', 'list', 'Color names', ''),
    topic('want-blue', 'recipe', 'Blue', 'colour'),
  ];
  assert.deepEqual(resultOrder(topics).map((t) => t.id), ['want-red', 'want-blue', 'colors', 'color-names']);
  const key = searchKey('  COLOR ');
  assert.equal(key, 'color');
  assert.deepEqual(resultOrder(topics).filter((t) => matches(t, key)).map((t) => t.id), ['want-red', 'colors', 'color-names']);
});

test('searching the shipped topics for COLOR finds 16, the recipes first', () => {
  const found = resultOrder(shipped).filter((t) => matches(t, searchKey(' COLOR ')));
  assert.equal(found.length, 16);
  const firstOther = found.findIndex((t) => t.kind !== 'recipe');
  assert.ok(firstOther > 0 && found.slice(firstOther).every((t) => t.kind !== 'recipe'), 'recipes first');
});

test('the result line and the group count', () => {
  assert.equal(resultLine(1, 'red'), '1 topic found');
  assert.equal(resultLine(16, ' color '), '16 topics found');
  assert.equal(resultLine(0, '  XyZ '), 'No topics found for "XyZ"');
  assert.equal(topicCount(1), '1 topic');
  assert.equal(topicCount(41), '41 topics');
});

test('"**" marks: the second, fourth... pieces are marked', () => {
  assert.deepEqual(markPieces('change **h2** to **h1** now'), [
    { text: 'change ', marked: false },
    { text: 'h2', marked: true },
    { text: ' to ', marked: false },
    { text: 'h1', marked: true },
    { text: ' now', marked: false },
  ]);
  assert.deepEqual(markPieces('**p** means paragraphs.'), [
    { text: 'p', marked: true },
    { text: ' means paragraphs.', marked: false },
  ]);
  assert.deepEqual(markPieces('no marks'), [{ text: 'no marks', marked: false }]);
});

test('legend tints: first block holding the word, a place that stands alone, no overlap, sorted', () => {
  const html = '<h1>My pets</h1>\n<h2>My dog</h2>\n<p>She loves long walks.</p>';
  const legend = [
    { word: 'h1', tint: 'a' },
    { word: 'h2', tint: 'b' },
    { word: '<p>', tint: 'a' },
    { word: 'missing', tint: 'b' },
  ];
  const [ranges] = legendRanges([html], legend);
  assert.deepEqual(ranges.map((r) => [html.slice(r.from, r.to), r.from, r.entry, r.tint]), [
    ['h1', 1, 0, 'a'],
    ['h2', 18, 1, 'b'],
    ['<p>', 33, 2, 'a'],
  ]);
  // "p" inside "padding" does not stand alone; the word alone later wins.
  const css = 'div { padding: 0; }\np { color: red; }';
  const [, cssRanges] = legendRanges(['<p>x</p>', css], [{ word: 'padding', tint: 'a' }, { word: 'p', tint: 'b' }, { word: 'red', tint: 'a' }]);
  const [htmlRanges] = legendRanges(['<p>x</p>', css], [{ word: 'padding', tint: 'a' }, { word: 'p', tint: 'b' }]);
  assert.deepEqual(htmlRanges.map((r) => r.from), [1], 'p stands alone in <p> of the first block');
  assert.deepEqual(cssRanges.map((r) => [css.slice(r.from, r.to), r.entry]), [['padding', 0], ['red', 2]]);
  // Two entries of one word take two places; a third, with no free place left, takes none.
  const [twice] = legendRanges(['a a'], [{ word: 'a', tint: 'a' }, { word: 'a', tint: 'b' }, { word: 'a', tint: 'a' }]);
  assert.deepEqual(twice.map((r) => [r.from, r.entry]), [[0, 0], [2, 1]]);
  // No free place stands alone: the first free one.
  const [inWord] = legendRanges(['spans'], [{ word: 'span', tint: 'a' }]);
  assert.deepEqual(inWord.map((r) => r.from), [0]);
});

test('tinted pieces keep each run\'s colour, cut at range edges', () => {
  const runs = [
    { text: '<', cls: 'c-bracket' },
    { text: 'h1', cls: 'c-tag' },
    { text: '>Hi</', cls: '' },
    { text: 'h1', cls: 'c-tag' },
    { text: '>', cls: 'c-bracket' },
  ];
  const ranges = [{ from: 0, to: 4, entry: 0, tint: 'a' }];
  const pieces = tintedPieces(runs, ranges);
  assert.deepEqual(pieces, [
    { range: ranges[0], pieces: [{ text: '<', cls: 'c-bracket' }, { text: 'h1', cls: 'c-tag' }, { text: '>', cls: '' }] },
    { text: 'Hi</', cls: '' },
    { text: 'h1', cls: 'c-tag' },
    { text: '>', cls: 'c-bracket' },
  ]);
  const spelled = pieces.map((p) => (p.range ? p.pieces.map((q) => q.text).join('') : p.text)).join('');
  assert.equal(spelled, '<h1>Hi</h1>');
});

test('the cache keeps the eight last shown; the first of nine falls out, the shown never does', () => {
  const cache = new TopicCache();
  const gone = [];
  for (let i = 1; i <= 9; i++) {
    const view = { id: 't' + i };
    const out = cache.shown(view.id, view);
    if (out) gone.push(out.id);
  }
  assert.equal(cache.size, 8);
  assert.deepEqual(gone, ['t1']);
  assert.equal(cache.has('t1'), false);
  cache.shown('t2', cache.get('t2'));
  assert.equal(cache.shown('t10', { id: 't10' }).id, 't3', 't2 was shown again, so t3 is the oldest');
  cache.keepView('t11', { id: 't11' });
  assert.equal(cache.size, 9, 'a view of a request that gave up is kept until the next showing');
});

test('Next goes to the topic after in the same group, and from the last back to the first', () => {
  const topics = [
    { id: 'a', group: 'html', short: 'A' },
    { id: 'x', group: 'css', short: 'X' },
    { id: 'b', group: 'html', short: 'B' },
    { id: 'c', group: 'html', short: 'C' },
  ];
  const second = placeInGroup(topics, topics[2]);
  assert.deepEqual([second.place, second.count, second.next.id, second.nextLabel], [2, 3, 'c', 'Next: C']);
  const last = placeInGroup(topics, topics[3]);
  assert.deepEqual([last.place, last.next.id, last.nextLabel], [3, 'a', 'Back to the first topic']);
  assert.equal(positionText(2, 10), 'Topic 2 of 10');
});

test('group colours: known values draw tokens, other hex as it is, a name as its token, empty transparent', () => {
  assert.equal(tilePaint('#DCF1EF'), 'var(--tile-brand)');
  assert.equal(tilePaint('#FEF3C7'), 'var(--tile-amber)');
  assert.equal(tilePaint('#FCE7F3'), '#FCE7F3');
  assert.equal(tilePaint('strip'), 'var(--strip)');
  assert.equal(tilePaint(''), 'transparent');
  assert.equal(iconPaint('#0B6E69'), 'var(--brand)');
  assert.equal(iconPaint('#4a5a73'), 'var(--ink2)');
  assert.equal(iconPaint('#7C3AED'), '#7C3AED');
});

test('Copy says "Copied!" until 1,500 ms after the last press', () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    const shown = [];
    const press = copyFlash((done) => shown.push(done), globalThis);
    press();
    mock.timers.tick(1000);
    press();
    mock.timers.tick(1499);
    assert.deepEqual(shown, [true, true], 'still "Copied!" 1,499 ms after the second press');
    mock.timers.tick(1);
    assert.deepEqual(shown, [true, true, false]);
  } finally {
    mock.timers.reset();
  }
});
