// Content lint for the Help lessons: every fact the lessons must keep, as one table of rows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const read = (name) => JSON.parse(readFileSync(new URL(`../../content/${name}`, import.meta.url), 'utf8'));
const DOCS = { 'help.json': read('help.json'), 'help-design.json': read('help-design.json'), 'help-effects.json': read('help-effects.json') };
const TOPICS = Object.values(DOCS).flatMap((d) => d.topics);
const LESSONS = TOPICS.filter((t) => t.kind === 'lesson');
const lesson = (id) => LESSONS.find((t) => t.id === id);

// The lessons of each group, in order, with their titles, and the document that holds them.
const GROUPS = [
  ['help.json', 'start', [
    ['web-page', 'What is a web page?'], ['bones', 'The bones of every page'], ['using-the-app', 'How to use Trelvik']]],
  ['help.json', 'html', [
    ['headings', 'Headings and paragraphs'], ['bold-italic', 'Bold, italic and line breaks'], ['links', 'Links to other pages'],
    ['pictures', 'Pictures'], ['web-pictures', 'Pictures for the web'], ['lists', 'Lists'], ['tables', 'Tables'],
    ['sections', 'Page sections'], ['forms', 'Forms and buttons'], ['characters', 'Special characters']]],
  ['help.json', 'ways', [
    ['inline-style', 'Inline style: change one tag'], ['style-block', 'Style block: change one page'],
    ['style-file', 'Style file: change many pages'], ['which-style-wins', 'Which style wins?']]],
  ['help.json', 'css', [
    ['picking', 'Picking what to style'], ['colors', 'Colors'], ['text-fonts', 'Text and fonts'],
    ['box', 'The box: margin, border, padding'], ['sizes', 'Sizes'], ['backgrounds', 'Backgrounds'],
    ['flexbox', 'Flexbox: rows and columns'], ['grid', 'Grid: neat boxes'], ['hover', 'Hover and movement'],
    ['phone-pages', 'Pages that fit a phone']]],
  ['help-design.json', 'design', [
    ['type-scale', 'Big, bigger, biggest'], ['give-room', 'Give things room'], ['easy-to-read', 'Easy to read'],
    ['two-fonts', 'Two fonts that go together'], ['color-jobs', 'Choose your colors'], ['soft-shadows', 'Shadows that look real'],
    ['line-up', 'Line things up'], ['good-buttons', 'Buttons that say what they do'], ['one-star', 'One star per page'],
    ['fits-a-phone', 'Looks good on a phone']]],
  ['help-effects.json', 'effects', [
    ['fade', 'Fade in and out'], ['transitions', 'Slow and smooth changes'], ['hover-effects', 'Hover effects'],
    ['transform', 'Move, turn and grow'], ['keyframes', 'Moving by itself'], ['bounce-shake', 'Bounce, shake and wobble'],
    ['spin-pulse', 'Spin and pulse'], ['glow', 'Glow and neon'], ['rainbow', 'Rainbow and moving colors'],
    ['typewriter', 'Typewriter text'], ['flip-card', '3D flip cards'], ['wipe-reveal', 'Wipe and reveal'],
    ['stagger', 'One after another'], ['blobs', 'Shape-shifting blobs'], ['filters', 'Blur and color filters'],
    ['reduced-motion', 'Less motion for some people']]],
];

const LESSON_KEYS = ['bar', 'code', 'explain', 'files', 'group', 'id', 'insert', 'keywords', 'kind', 'legend', 'more', 'result', 'short', 'title', 'turn'];

// The built-in pictures, and which lessons use which (every other lesson uses none).
const BUILT_IN = ['my-picture.jpg', 'stars.jpg', 'saturn.jpg', 'mars.jpg', 'tree.jpg', 'sun.jpg', 'boat.jpg'];
const PICTURES = {
  pictures: ['saturn.jpg', 'mars.jpg'],
  'web-pictures': ['boat.jpg'],
  backgrounds: ['my-picture.jpg', 'stars.jpg'],
  'fits-a-phone': ['sun.jpg', 'tree.jpg', 'boat.jpg'],
  filters: ['sun.jpg'],
};

// Word look-ups the tests name: the lesson each word must reach, or null for "no lesson may hold it".
const LOOKUPS = [
  ['a', 'links'],
  ['table', 'tables'],
  ['margin', 'give-room'],
  ['highlight', null],
  ['hotpink', null],
  ['xyz', null],
];

// The lessons whose title or keywords hold "color", so that searching it finds 16 topics with the recipes and lists.
const COLOR_LESSONS = ['colors', 'backgrounds', 'color-jobs', 'rainbow', 'filters'];
const COLOR_TOPICS = 16;

const words = (text) => text.toLowerCase().split(/[^a-z0-9-]+/).filter(Boolean);
const searchText = (t) => `${t.title} ${t.keywords ?? ''}`.toLowerCase();
const codeTexts = (t) => [...t.code.map((b) => b.text), t.insert.text];

test('each group holds its lessons in order, with their titles, in its document', () => {
  for (const [doc, group, rows] of GROUPS) {
    const got = DOCS[doc].topics.filter((t) => t.kind === 'lesson' && t.group === group).map((t) => [t.id, t.title]);
    assert.deepEqual(got, rows, group);
  }
  assert.equal(LESSONS.length, 53);
  for (const [doc, d] of Object.entries(DOCS)) {
    const groups = new Set(GROUPS.filter((g) => g[0] === doc).map((g) => g[1]));
    for (const t of d.topics.filter((t) => t.kind === 'lesson')) assert.ok(groups.has(t.group), `${t.id} in ${doc}`);
  }
});

test('the lessons come first in their document, before the lists and recipes', () => {
  for (const [doc, d] of Object.entries(DOCS)) {
    const kinds = d.topics.map((t) => t.kind);
    const lastLesson = kinds.lastIndexOf('lesson');
    assert.ok(kinds.slice(0, lastLesson + 1).every((k) => k === 'lesson'), doc);
  }
});

test('topic ids are unique across the three documents', () => {
  const ids = TOPICS.map((t) => t.id);
  assert.equal(new Set(ids).size, ids.length);
});

test('every lesson has exactly the fifteen lesson keys, with their types', () => {
  for (const t of LESSONS) {
    assert.deepEqual(Object.keys(t).sort(), LESSON_KEYS, t.id);
    for (const key of ['id', 'group', 'title', 'short', 'keywords', 'explain', 'turn', 'bar', 'more']) assert.equal(typeof t[key], 'string', `${t.id} ${key}`);
    assert.ok(t.short.length > 0 && t.explain.length > 0 && t.turn.length > 0, t.id);
    assert.match(t.keywords, /^[a-z0-9.@-]+( [a-z0-9.@-]+)*$/, `${t.id}: keywords are lower-case words with single spaces`);
    assert.match(t.id, /^[a-z0-9]+(-[a-z0-9]+)*$/, t.id);
  }
});

test('one html code block per lesson; style-file has html then css', () => {
  for (const t of LESSONS) {
    const langs = t.code.map((b) => b.lang);
    assert.deepEqual(langs, t.id === 'style-file' ? ['html', 'css'] : ['html'], t.id);
    assert.equal(t.insert.lang, 'html', `${t.id} insert`);
  }
});

test('code texts end without a line feed, file texts with one', () => {
  for (const t of LESSONS) {
    for (const text of codeTexts(t)) {
      assert.ok(text.length > 0, t.id);
      assert.ok(!text.endsWith('\n'), `${t.id}: code ends with a line feed`);
    }
    for (const f of t.files.filter((f) => !f.picture)) assert.ok(f.code.endsWith('\n') && !f.code.endsWith('\n\n'), `${t.id}/${f.name}`);
  }
});

test('the bar is the turn with ** marks, in pairs; explain, turn and meanings have none', () => {
  for (const t of LESSONS) {
    assert.equal(t.bar.replaceAll('**', ''), t.turn, t.id);
    const marks = t.bar.split('**').length - 1;
    assert.ok(marks >= 2 && marks % 2 === 0, `${t.id}: marks come in pairs`);
    for (const text of [t.explain, t.turn, ...t.legend.map((e) => e.means)]) assert.ok(!text.includes('**'), t.id);
  }
});

test('legend entries are tinted a or b and name words of the example', () => {
  for (const t of LESSONS) {
    assert.ok(t.legend.length > 0, t.id);
    for (const e of t.legend) {
      assert.deepEqual(Object.keys(e).sort(), ['means', 'tint', 'word'], t.id);
      assert.ok(e.tint === 'a' || e.tint === 'b', `${t.id} ${e.word}`);
      assert.ok(t.code.some((b) => b.text.includes(e.word)), `${t.id}: legend word ${e.word} is in the example`);
    }
  }
});

test('result frames show files of the practice project, 42 to 424 pixels high', () => {
  for (const t of LESSONS) {
    const names = t.files.map((f) => f.name);
    const want = t.id === 'style-file' ? ['home.html', 'planets.html'] : undefined;
    if (want) assert.deepEqual(t.result.files, want);
    else assert.equal(t.result.files.length, 1, t.id);
    for (const name of t.result.files) assert.ok(names.includes(name) && name.endsWith('.html'), `${t.id}: ${name}`);
    assert.ok(Number.isInteger(t.result.height) && t.result.height >= 42 && t.result.height <= 424, `${t.id}: ${t.result.height}`);
  }
});

test('every practice page is a complete document that says its charset', () => {
  for (const t of LESSONS) {
    const pages = t.files.filter((f) => f.name.endsWith('.html'));
    assert.ok(pages.length > 0, t.id);
    for (const f of pages) {
      assert.ok(f.code.startsWith('<!doctype html>\n'), `${t.id}/${f.name}`);
      assert.ok(f.code.includes('<meta charset="utf-8">'), `${t.id}/${f.name}`);
      for (const tag of ['<html', '<head>', '</head>', '<body>', '</body>', '</html>']) assert.ok(f.code.includes(tag), `${t.id}/${f.name}: ${tag}`);
    }
  }
});

test('pictures are built-in ones, hidden, used where the table says; other files are shown', () => {
  for (const t of LESSONS) {
    const pictures = t.files.filter((f) => f.picture);
    assert.deepEqual(pictures.map((f) => f.name), PICTURES[t.id] ?? [], t.id);
    for (const f of pictures) {
      assert.ok(BUILT_IN.includes(f.name), f.name);
      assert.equal(f.hidden, true, `${t.id}/${f.name}`);
      assert.equal(f.code, undefined, `${t.id}/${f.name}`);
    }
    for (const f of t.files.filter((f) => !f.picture)) {
      assert.equal(f.hidden, false, `${t.id}/${f.name}`);
      assert.equal(f.picture, undefined, `${t.id}/${f.name}`);
      assert.equal(typeof f.code, 'string', `${t.id}/${f.name}`);
    }
    const named = t.files.map((f) => f.name);
    assert.equal(new Set(named).size, named.length, t.id);
    for (const text of t.files.filter((f) => !f.picture).map((f) => f.code)) {
      for (const m of text.matchAll(/(?:src="|url\(")([^"]+)"/g)) assert.ok(named.includes(m[1]), `${t.id}: ${m[1]} is in the project`);
    }
  }
});

// Tags that never have an end tag.
const VOID = new Set(['br', 'img', 'meta', 'link', 'input', 'hr']);

// The first problem with the nesting of a piece of HTML, or null: every start tag closed, in order.
function nestingProblem(html) {
  const open = [];
  for (const [, slash, name] of html.replace(/<!--[\s\S]*?-->/g, '').matchAll(/<(\/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>/g)) {
    const tag = name.toLowerCase();
    if (VOID.has(tag)) continue;
    if (!slash) open.push(tag);
    else if (open.pop() !== tag) return `</${tag}> closes the wrong tag`;
  }
  return open.length ? `<${open.at(-1)}> never closes` : null;
}

function braceProblem(css) {
  let depth = 0;
  for (const c of css) {
    depth += c === '{' ? 1 : c === '}' ? -1 : 0;
    if (depth < 0) return 'a } with no {';
  }
  return depth ? 'a { that never closes' : null;
}

test('examples and practice files are well formed: tags closed in order, braces in pairs', () => {
  for (const t of LESSONS) {
    const htmlTexts = [...t.code.filter((b) => b.lang === 'html').map((b) => b.text), t.insert.text, ...t.files.filter((f) => f.name.endsWith('.html')).map((f) => f.code)];
    for (const text of htmlTexts) {
      assert.equal(nestingProblem(text), null, `${t.id}: ${text.slice(0, 40)}`);
      for (const m of text.matchAll(/<style>([\s\S]*?)<\/style>/g)) assert.equal(braceProblem(m[1]), null, t.id);
      for (const m of text.matchAll(/style="([^"]*)"/g)) assert.ok(!m[1].includes('{'), t.id);
    }
    for (const text of [...t.code.filter((b) => b.lang === 'css').map((b) => b.text), ...t.files.filter((f) => f.name.endsWith('.css')).map((f) => f.code)]) assert.equal(braceProblem(text), null, t.id);
  }
});

test('every lesson reads more at a well-known https address', () => {
  for (const t of LESSONS) assert.match(t.more, /^https:\/\/[a-z0-9.-]+\.[a-z]+\/\S+$/, t.id);
});

test('headings is the lesson the Part gives, word for word', () => {
  const t = lesson('headings');
  assert.equal(t.short, 'Headings');
  assert.equal(t.keywords, 'h1 h2 p text title h3 h4 h5 h6 heading paragraph');
  assert.equal(t.explain, 'A heading is a title for one part of your page. h1 is the biggest heading, h2 is smaller, and so on down to h6. The p tag makes a paragraph, which is a block of text.');
  assert.deepEqual(t.code, [{ lang: 'html', text: '<h1>My pets</h1>\n<h2>My dog</h2>\n<p>She loves long walks.</p>' }]);
  assert.deepEqual(t.legend, [
    { word: 'h1', tint: 'a', means: 'is the biggest heading' },
    { word: 'h2', tint: 'b', means: 'is a smaller heading' },
    { word: '<p>', tint: 'a', means: 'is a paragraph' },
  ]);
  assert.deepEqual(t.result, { files: ['my-page.html'], height: 174 });
  assert.deepEqual(t.files.map((f) => f.name), ['my-page.html']);
  assert.ok(t.files[0].code.includes('  <body>\n    <h1>My pets</h1>\n    <h2>My dog</h2>\n    <p>She loves long walks.</p>\n  </body>\n</html>\n'));
  assert.deepEqual(t.insert, { lang: 'html', text: '<h2>A new heading</h2>\n<p>Write something here.</p>' });
  assert.equal(t.turn, 'change h2 to h1 in both tags. My dog gets bigger.');
  assert.equal(t.bar, 'change **h2** to **h1** in both tags. My dog gets bigger.');
});

test('bones shows the charset line in its first code and its legend', () => {
  const t = lesson('bones');
  assert.ok(t.code[0].text.includes('<meta charset="utf-8">'));
  assert.ok(t.legend.some((e) => e.word.includes('<meta charset="utf-8">')));
});

test('style-file: three shown files, both pages link style.css, and its h1 is purple', () => {
  const t = lesson('style-file');
  assert.deepEqual(t.files.map((f) => f.name), ['home.html', 'planets.html', 'style.css']);
  for (const f of t.files.slice(0, 2)) assert.ok(f.code.includes('<link rel="stylesheet" href="style.css">'), f.name);
  assert.match(t.files[2].code, /^h1 \{\n {2}color: purple;\n\}/);
});

test('word look-ups land where the tests say', () => {
  const firstLesson = (word) =>
    LESSONS.find((t) => words(t.keywords).includes(word)) ?? LESSONS.find((t) => words(searchText(t)).includes(word));
  for (const [word, id] of LOOKUPS) assert.equal(firstLesson(word)?.id ?? null, id, word);
  // The lesson box names margin in its title only, so give-room's keyword wins.
  assert.ok(!words(lesson('box').keywords).includes('margin'));
  // hotpink must fall through to the colour list, past the recipes too.
  for (const t of TOPICS.filter((t) => t.kind === 'recipe')) assert.ok(!words(searchText(t)).includes('hotpink'), t.id);
});

test('searching color finds the colour lessons, and 16 topics once all are written', () => {
  assert.deepEqual(LESSONS.filter((t) => searchText(t).includes('color')).map((t) => t.id), COLOR_LESSONS);
  if (TOPICS.length === 100) assert.equal(TOPICS.filter((t) => searchText(t).includes('color')).length, COLOR_TOPICS);
  assert.ok(LESSONS.some((t) => searchText(t).includes('inline')), 'inline finds a lesson');
});
