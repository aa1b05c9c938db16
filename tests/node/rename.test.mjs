// Change Name's rules that need no page: spans, plans, the field's first
// selection, and every sentence of the tip, the dialog and the messages.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  afterChangeText,
  applySpans,
  dialogLine,
  extraNotes,
  failureMessage,
  markedLine,
  namesText,
  placesOf,
  relativeTo,
  samePlans,
  stemEnd,
  stuckNames,
  tickSmall,
  tickText,
  tipFor,
  undoText,
  unreadNote,
  warnText,
} from '../../ui/rename/rename-rules.js';

const span = (from, to, oldText, newText) => ({ from, to, oldText, newText });

test('spans are applied in order of their start, and a moved or overlapping span gives nothing', () => {
  const text = '<a href="a.html">a.html</a> <img src="a.html">';
  const at = (needle, n = 0) => {
    let i = -1;
    for (let k = 0; k <= n; k++) i = text.indexOf(needle, i + 1);
    return i;
  };
  const first = span(at('a.html'), at('a.html') + 6, 'a.html', 'b.html');
  const last = span(at('a.html', 2), at('a.html', 2) + 6, 'a.html', 'b.html');
  assert.equal(applySpans(text, [last, first]), '<a href="b.html">a.html</a> <img src="b.html">');
  assert.equal(applySpans(text, []), text);
  assert.equal(applySpans(text, [span(0, 2, 'xx', 'y')]), null, 'the old text is not there');
  assert.equal(applySpans(text, [first, span(first.from + 1, first.to, 'html', 'x')]), null, 'overlap');
  // UTF-16 positions: the emoji counts two.
  assert.equal(applySpans('😀 a.css', [span(3, 8, 'a.css', 'b.css')]), '😀 b.css');
});

test('two plans are the same only when every file and place of both plans are', () => {
  const plan = (from) => ({
    docPlan: { files: [{ path: '/p/a.html', spans: [{ from, to: from + 5, oldText: 'a.css', line: 1 }] }] },
    savedPlan: { files: [] },
  });
  assert.ok(samePlans(plan(3), plan(3)));
  assert.ok(!samePlans(plan(3), plan(4)));
  const more = plan(3);
  more.savedPlan.files.push({ path: '/p/a.html', spans: [] });
  assert.ok(!samePlans(plan(3), more));
});

test('the field first selects the name up to its last dot', () => {
  for (const [name, end] of [
    ['about.html', 5],
    ['my.page.html', 7],
    ['README', 6],
    ['.env', 4],
  ])
    assert.equal(stemEnd(name), end, name);
});

test('places are named relative to the root, letter case ignored, and the old name is cut out within the line', () => {
  assert.equal(relativeTo('/home/x/Site', '/home/x/site/css/a.css'), 'css/a.css');
  assert.equal(relativeTo('__new/p1', '__new/p1/a.html'), 'a.html');
  const plan = { files: [{ path: '/s/b.html', spans: [{ line: 3, lineText: 'x', lineFrom: 0, lineTo: 1, from: 0, to: 1 }] }] };
  assert.deepEqual(placesOf(plan, '/s'), [{ file: 'b.html', line: 3, lineText: 'x', lineFrom: 0, lineTo: 1 }]);
  assert.deepEqual(markedLine({ lineText: 'href="a.css"', lineFrom: 6, lineTo: 11 }), ['href="', 'a.css', '"']);
  assert.deepEqual(markedLine({ lineText: 'abc', lineFrom: -4, lineTo: 99 }), ['', 'abc', '']);
  assert.deepEqual(markedLine({ lineText: 'abc', lineFrom: 2, lineTo: 1 }), ['ab', '', 'c']);
});

test('lists of names show three and count the rest', () => {
  assert.equal(namesText(['a']), 'a');
  assert.equal(namesText(['a', 'b']), 'a and b');
  assert.equal(namesText(['a', 'b', 'c']), 'a, b and c');
  assert.equal(namesText(['a', 'b', 'c', 'd', 'e']), 'a, b, c and 2 more');
});

test('the tip under the field', () => {
  const problem = (p) => (p.code === 'bad_char' ? ['A name cannot have ', { code: p.char }, ' in it.'] : 'Type a name first.');
  assert.deepEqual(tipFor(null, problem), {
    parts: ['Type a new name. Press ', { b: 'Enter' }, ' to change it, or ', { b: 'Esc' }, ' to stop.'],
    bad: false,
  });
  assert.deepEqual(tipFor({ problem: { code: 'bad_char', char: '/' }, name: 'a/b' }, problem), {
    parts: ['A name cannot have ', { code: '/' }, ' in it.'],
    bad: true,
  });
  assert.deepEqual(tipFor({ problem: { code: 'empty' }, name: '' }, problem), { parts: ['Type a name first.'], bad: true });
  assert.deepEqual(tipFor({ name: 'b.html', taken: true, cleaned: false }, problem).parts, [
    'You already have a file called ',
    { code: 'b.html' },
    '.',
  ]);
  assert.deepEqual(tipFor({ name: 'index.html', taken: false, cleaned: true }, problem).parts, [
    'You will get ',
    { code: 'index.html' },
    '.',
  ]);
  assert.equal(tipFor({ name: 'team.html', taken: false, cleaned: false }, problem).parts[0], 'Type a new name. Press ');
});

test('the dialog words by the number of places', () => {
  const plain = (parts) => parts.map((p) => (typeof p === 'string' ? p : p.code)).join('');
  assert.equal(
    plain(dialogLine(4, 'story.html', false)),
    '4 places in this project use the old name story.html. If they keep the old name, those links stop working.',
  );
  assert.equal(
    plain(dialogLine(1, 'a.css', false)),
    '1 place in this project uses the old name a.css. If it keeps the old name, that link stops working.',
  );
  assert.equal(plain(dialogLine(0, 'a.css', true)), 'Trelvik did not find a.css in the first 2,000 files. Other files may still use it.');
  assert.equal(
    plain(dialogLine(0, 'notes.txt', false)),
    'No other file in this project uses the name notes.txt, so nothing else needs to change.',
  );
  // Files that could not be read were not checked: the line does not claim that no file uses the name.
  assert.equal(plain(dialogLine(0, 'cat.png', false, true)), 'Trelvik did not find cat.png in the files it could read.');
  assert.equal(plain(dialogLine(0, 'cat.png', true, true)), 'Trelvik did not find cat.png in the first 2,000 files. Other files may still use it.');
  assert.equal(
    unreadNote(['big.html'], 'cat.png'),
    'Trelvik could not read big.html, so it was not checked and any place in it still says cat.png.',
  );
  assert.equal(
    unreadNote(['a.html', 'b.md', 'c.css', 'd.svg'], 'cat.png'),
    'Trelvik could not read a.html, b.md, c.css and 1 more, so they were not checked and any place in them still says cat.png.',
  );
  assert.equal(tickText(2), 'Change these 2 places too');
  assert.equal(tickText(1), 'Change this place too');
  assert.equal(tickSmall('team.html', true), 'Trelvik writes team.html in each of them and saves those files.');
  assert.equal(tickSmall('team.html', false), 'Trelvik writes team.html in each of them.');
  assert.equal(
    warnText(4, 'story.html'),
    'The 4 places will still say story.html, so those links will not work any more. You will have to change them yourself.',
  );
  assert.equal(
    warnText(1, 'a.css'),
    'That place will still say a.css, so that link will not work any more. You will have to change it yourself.',
  );
  assert.deepEqual(extraNotes({ oldType: 'HTML', newType: 'Markdown', wasPage: true, staysPage: false, newName: 'a.md' }), [
    'The file type changes from HTML to Markdown.',
    'a.md will not be a web page any more, so My page will not show it.',
  ]);
  assert.deepEqual(extraNotes({ oldType: 'HTML', newType: 'HTML', wasPage: true, staysPage: true, newName: 'b.html' }), []);
});

test('the failure messages, and a file left under its hidden name says where it is', () => {
  const plain = (v) => (v == null ? null : [].concat(v).map((p) => (typeof p === 'string' ? p : p.code)).join(''));
  const cases = [
    ['file_exists', 'You already have a file called b.html.', 'The name did not change.'],
    ['not_found', 'Trelvik cannot find a.html any more, so the name did not change.', null],
    ['cannot_write', 'Trelvik could not change the name.', 'a.html keeps its old name.'],
    ['folder_gone', 'Trelvik could not change the name.', 'a.html keeps its old name.'],
    ['stranded:/s/.a.html.trelvik-rename', 'Trelvik could not change the name.', 'Your file a.html is now at /s/.a.html.trelvik-rename.'],
    // A rollback that could not put every file back names the ones that now point at the new name.
    ['cannot_write', 'Trelvik could not change the name.', 'a.html keeps its old name. These files still say b.html: x.html and css/y.css.', ['x.html', 'css/y.css']],
  ];
  for (const [code, title, text, stuck] of cases) {
    const message = failureMessage(code, 'a.html', 'b.html', stuck);
    assert.equal(plain(message.title), title, code);
    assert.equal(plain(message.text), text, code);
  }
});

test('a rollback names every written file it could not put back, the renamed file by its old name', () => {
  const written = [{ path: '/s/a.html' }, { path: '/s/css/b.css' }, { path: '/s/tale.html' }];
  const paths = { root: '/s', oldPath: '/s/story.html', newPath: '/s/tale.html' };
  assert.deepEqual(stuckNames(written, [{ ok: true }, { ok: false }, { ok: false }], paths), ['css/b.css', 'story.html']);
  assert.deepEqual(stuckNames(written, [{ ok: true }, { ok: true }, { ok: true }], paths), []);
  assert.deepEqual(stuckNames(written, null, paths), ['a.html', 'css/b.css', 'story.html'], 'a refused call puts nothing back');
});

test('the message after a change and after Undo', () => {
  const base = { oldName: 'story.html', newName: 'tale.html', total: 4, places: 4, files: 3, failed: [] };
  const cases = [
    [{ ticked: false, total: 0 }, 'Name changed.'],
    [{ ticked: false, total: 1 }, 'Name changed. 1 place still says story.html.'],
    [{ ticked: false }, 'Name changed. 4 places still say story.html.'],
    [{ ticked: true }, 'Name changed. 4 places now say tale.html, in 3 files.'],
    [{ ticked: true, places: 2, files: 1 }, 'Name changed. 2 places now say tale.html, in 1 file.'],
    [{ ticked: true, places: 1, files: 1 }, 'Name changed. 1 place now says tale.html.'],
    [{ ticked: true, places: 0 }, 'Name changed.'],
    [{ ticked: true, failed: ['a', 'b', 'c', 'd', 'e'] }, 'Name changed. These files still say story.html: a, b, c and 2 more.'],
  ];
  for (const [given, text] of cases) assert.equal(afterChangeText({ ...base, ...given }), text, JSON.stringify(given));
  assert.equal(undoText({ refused: true }), 'A file changed after the new name, so the old name cannot come back by itself.');
  assert.equal(undoText({ refused: false, failed: [], newName: 'b.css' }), 'The old name is back.');
  assert.equal(undoText({ refused: false, failed: ['x.html'], newName: 'b.css' }), 'The old name is back. These files still say b.css: x.html.');
});
