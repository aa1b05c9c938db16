// The rules of opening, saving and closing that need no page: the write
// queue, the session, the close question, the autosave clock, the messages
// and where a Help example goes.
import assert from 'node:assert/strict';
import { test, mock } from 'node:test';
import { queued, allWritten } from '../../ui/files/write-queue.js';
import { sessionFrom } from '../../ui/files/session.js';
import { closeQuestion } from '../../ui/files/close-question.js';
import { autosaveClock } from '../../ui/files/autosave-clock.js';
import { namesList, readFailureMessages, emptyFoldersMessage, writeFailureMessage } from '../../ui/files/file-messages.js';
import { placeForBlock } from '../../ui/files/example-place.js';
import { richPlain } from '../../ui/dialogs/dialog-frame.js';

const tick = () => new Promise((resolve) => setImmediate(resolve));

test('the write queue runs one job at a time, in order, and goes on after a failure', async () => {
  const project = { writing: Promise.resolve() };
  const other = { writing: Promise.resolve() };
  const log = [];
  let release;
  const first = queued(project, () => new Promise((resolve) => (release = resolve)).then(() => log.push('first')));
  const second = queued(project, async () => {
    log.push('second');
    throw new Error('cannot_write');
  });
  const third = queued(project, async () => {
    log.push('third');
    return 'written';
  });
  const elsewhere = queued(other, async () => log.push('other project'));
  await elsewhere;
  await tick();
  assert.deepEqual(log, ['other project'], 'nothing of the project starts before its first job ends');
  release();
  await first;
  await assert.rejects(second, /cannot_write/, 'the caller gets the failure');
  assert.equal(await third, 'written', 'the job after a failure runs and gives its own result');
  assert.deepEqual(log, ['other project', 'first', 'second', 'third']);
});

test('a job that throws at once rejects only its caller', async () => {
  const project = {};
  const bad = queued(project, () => {
    throw new Error('boom');
  });
  await assert.rejects(bad, /boom/);
  assert.equal(await queued(project, () => 7), 7);
});

test('allWritten waits for every queued job, a failing one and one queued meanwhile included', async () => {
  const a = {};
  const b = {};
  let done = false;
  let release;
  const log = [];
  queued(a, () => new Promise((resolve) => (release = resolve))).then(() =>
    queued(a, async () => log.push('queued while waiting')),
  );
  queued(b, async () => {
    throw new Error('x');
  }).catch(() => {});
  const all = allWritten().then(() => (done = true));
  await tick();
  assert.equal(done, false);
  release();
  await all;
  assert.equal(done, true);
  assert.deepEqual(log, ['queued while waiting']);
});

const doc = (text) => ({ text });

test('the session lists the tabs on disk in strip order, null when none is', () => {
  const projects = new Map([
    ['p1', { folder: '/w/site' }],
    ['p2', { folder: null }],
  ]);
  const tabs = [
    { path: '/w/site/b.html', projectId: 'p1', savedDoc: doc('b') },
    { path: '__new/p2/x.html', projectId: 'p2', savedDoc: doc('x') },
    { path: '/w/site/new.css', projectId: 'p1', savedDoc: null },
    { path: '/w/site/a.html', projectId: 'p1', savedDoc: doc('a') },
  ];
  assert.deepEqual(sessionFrom(tabs, projects, '/w/site/a.html', 'hidden'), {
    tabs: ['/w/site/b.html', '/w/site/a.html'],
    active: '/w/site/a.html',
    side: 'hidden',
  });
  assert.equal(sessionFrom(tabs, projects, '__new/p2/x.html', null).active, null, 'an unsaved active tab is not stored');
  assert.equal(sessionFrom([tabs[1], tabs[2]], projects, null, null), null);
  assert.equal(sessionFrom([], projects, null, null), null);
});

test('closing a tab: which question for which tab', () => {
  const cases = [
    [{ changed: true, hasFolder: true, otherTabs: 2 }, { ask: 'save', whole: false }],
    [{ changed: true, hasFolder: false, otherTabs: 0 }, { ask: 'save', whole: false }],
    [{ changed: true, hasFolder: false, otherTabs: 1 }, { ask: 'save', whole: true }],
    [{ changed: false, hasFolder: false, otherTabs: 1 }, { ask: 'take-out', whole: false }],
    [{ changed: false, hasFolder: false, otherTabs: 0 }, { ask: 'none', whole: false }],
    [{ changed: false, hasFolder: true, otherTabs: 3 }, { ask: 'none', whole: false }],
  ];
  for (const [input, want] of cases) assert.deepEqual(closeQuestion(input), want, JSON.stringify(input));
});

test('autosave: 2 s after the last edit, restarted by each edit, at once on blur, never when off', () => {
  mock.timers.enable({ apis: ['setTimeout'] });
  try {
    let on = true;
    let runs = 0;
    const clock = autosaveClock({ run: () => runs++, isOn: () => on });
    clock.note();
    mock.timers.tick(1500);
    clock.note();
    mock.timers.tick(1999);
    assert.equal(runs, 0, 'each edit restarts the 2 s');
    mock.timers.tick(1);
    assert.equal(runs, 1);
    assert.equal(clock.pending(), false);
    clock.blurred();
    assert.equal(runs, 1, 'a blur with nothing waiting saves nothing');
    clock.note();
    mock.timers.tick(500);
    clock.blurred();
    assert.equal(runs, 2, 'a blur while waiting saves at once');
    mock.timers.tick(5000);
    assert.equal(runs, 2, 'and the timer is gone');
    clock.note();
    clock.clear();
    mock.timers.tick(5000);
    assert.equal(runs, 2, 'cleared');
    on = false;
    clock.note();
    mock.timers.tick(5000);
    assert.equal(runs, 2, 'off: typing starts nothing');
  } finally {
    mock.timers.reset();
  }
});

test('a names list shows at most three names, as code', () => {
  const plain = (names) => richPlain(namesList(names));
  assert.equal(plain(['a.html']), 'a.html');
  assert.equal(plain(['a.html', 'b.css']), 'a.html and b.css');
  assert.equal(plain(['a', 'b', 'c']), 'a, b and c');
  assert.equal(plain(['a', 'b', 'c', 'd', 'e']), 'a, b, c and 2 more');
  assert.deepEqual(namesList(['x']), [{ code: 'x' }]);
});

test('read failures: one message per error, in order of first appearance', () => {
  const messages = readFailureMessages(
    [
      { name: 'cat.png', error: 'not_text' },
      { name: 'dog.jpg', error: 'not_text' },
      { name: 'big.html', error: 'too_big' },
      { name: 'latin.txt', error: 'other_encoding' },
      { name: 'secret.html', error: 'cannot_read' },
    ],
    'The computer',
  );
  assert.deepEqual(
    messages.map((m) => [richPlain(m.title), richPlain(m.text)]),
    [
      ['Trelvik cannot open these files.', 'cat.png and dog.jpg are pictures or other files that are not text.'],
      ['This file is too big for Trelvik.', 'big.html is bigger than 5 MB.'],
      ['Trelvik cannot read this file.', 'Trelvik can only open text saved as UTF-8 or UTF-16, so it does not open latin.txt.'],
      ['Trelvik cannot open this file.', 'The computer would not let it read secret.html.'],
    ],
  );
  const [one] = readFailureMessages([{ name: 'pic.png', error: 'not_text' }], 'The computer');
  assert.equal(richPlain(one.title), 'Trelvik cannot open this file.');
  assert.equal(richPlain(one.text), 'pic.png is a picture or another file that is not text.');
  const [two] = readFailureMessages([{ name: 'a', error: 'too_big' }, { name: 'b', error: 'too_big' }], 'The computer');
  assert.equal(richPlain(two.text), 'a and b are bigger than 5 MB.');
});

test('empty folders message', () => {
  assert.equal(richPlain(emptyFoldersMessage(['empty']).title), 'empty has no files Trelvik can open.');
  assert.equal(richPlain(emptyFoldersMessage(['a', 'b']).title), 'a and b have no files Trelvik can open.');
  assert.equal(emptyFoldersMessage(['a']).text, 'Trelvik opens web pages and other text files.');
});

test('a failed save: the first rule that applies', () => {
  const gone = writeFailureMessage('My site', [
    { name: 'a.html', error: 'file_exists' },
    { name: 'b.html', error: 'folder_gone' },
  ]);
  assert.equal(gone.rule, 'folder_gone');
  assert.equal(gone.title, 'Trelvik cannot find your folder.');
  assert.equal(gone.text, 'My site was moved or deleted. Your work is still here in Trelvik.');
  assert.deepEqual(gone.buttons.map((b) => b.label), ['Keep working', 'Save it somewhere new']);

  const exists = writeFailureMessage('x', [
    { name: 'a.html', error: 'cannot_write' },
    { name: 'later.txt', error: 'file_exists' },
  ]);
  assert.equal(exists.rule, 'file_exists');
  assert.equal(exists.title, 'Some of your work was not saved.');
  assert.equal(exists.text, 'There is already a file called later.txt in your folder. Your work is still here in Trelvik.');
  assert.deepEqual(exists.buttons, [{ id: 'keep', label: 'Keep working', primary: true }]);

  // Trying again cannot help a file that may not be written: a copy elsewhere can.
  const locked = writeFailureMessage('x', [
    { name: 'a.html', error: 'cannot_write' },
    { name: 'b.css', error: 'read_only' },
    { name: 'c.css', error: 'read_only' },
  ]);
  assert.equal(locked.rule, 'read_only');
  assert.equal(locked.title, 'Some of your work was not saved.');
  assert.equal(richPlain(locked.text), 'b.css and c.css are read-only, so Trelvik may not change them. Your work is still here in Trelvik. Save a copy of your project in another place to keep it.');
  assert.deepEqual(locked.buttons.map((b) => [b.id, b.label, Boolean(b.primary)]), [['keep', 'Keep working', false], ['copy', 'Save a Copy', true]]);
  const lockedOne = writeFailureMessage('x', [{ name: 'a.html', error: 'read_only' }]);
  assert.equal(richPlain(lockedOne.text), 'a.html is read-only, so Trelvik may not change it. Your work is still here in Trelvik. Save a copy of your project in another place to keep it.');

  const other = writeFailureMessage('x', [
    { name: 'a.html', error: 'cannot_write' },
    { name: 'b.css', error: 'cannot_write' },
  ]);
  assert.equal(other.rule, 'other');
  assert.equal(other.text, 'a.html, b.css could not be saved. Your work is still here in Trelvik.');
  assert.deepEqual(other.buttons.map((b) => [b.label, Boolean(b.primary)]), [['Keep working', false], ['Try again', true]]);

  const changed = writeFailureMessage('x', [{ name: 'a.html', error: 'changed_on_disk' }]);
  assert.equal(changed.rule, 'changed_on_disk');
  assert.deepEqual(changed.names, ['a.html']);
  assert.deepEqual(changed.buttons.map((b) => b.id), ['cancel', 'disk', 'mine']);
  assert.match(richPlain(changed.text), /^a\.html was changed by another program/);
});

const cursor0 = { from: 0, to: 0 };
const place = (doc, example, lang, sel = cursor0) => {
  const spot = placeForBlock(doc, sel, example, lang);
  return spot && doc.slice(0, spot.at) + spot.text + doc.slice(spot.at);
};

test('placeForBlock: where an example goes with the cursor at the start', () => {
  const page = '<!doctype html>\n<html>\n  <head>\n    <title>A</title>\n  </head>\n  <body>\n    <h1>A</h1>\n  </body>\n</html>\n';
  assert.equal(
    place(page, '<meta charset="utf-8">', 'html'),
    page.replace('  </head>', '    <meta charset="utf-8">\n  </head>'),
    'a head example above </head>, two more spaces in',
  );
  assert.equal(
    place(page, '<p>One</p>\n\n<p>Two</p>', 'html'),
    page.replace('  </body>', '    <p>One</p>\n    <p>Two</p>\n  </body>'),
    'other examples above the last </body>, empty lines dropped',
  );
  const noHead = '<!DOCTYPE html>\n<html lang="en">\n<p>x</p>\n</html>';
  assert.equal(place(noHead, '<title>T</title>', 'html'), '<!DOCTYPE html>\n<html lang="en">\n  <title>T</title>\n<p>x</p>\n</html>');
  assert.equal(place('<html>', '<title>T</title>', 'html'), '<html>\n  <title>T</title>\n', 'after a last line html tag');
  assert.equal(place('h1 { color: red; }', 'p { margin: 0; }', 'css'), 'h1 { color: red; }\n\np { margin: 0; }\n');
  assert.equal(place('h1 {}\n', 'p {}', 'css'), 'h1 {}\n\np {}\n');
  assert.equal(place('h1 {}\n\n', 'p {}', 'css'), 'h1 {}\n\np {}\n');
});

test('placeForBlock: letters whose lower case is longer do not shift the place', () => {
  // "İ" lower-cases to two code units, "ẞ" to one but "K" (the Kelvin sign)
  // to an ASCII k: none of them may move the example or match a tag.
  for (const title of ['İstanbul İİİ', 'Straẞe', 'K', 'ǅ']) {
    const page = `<!doctype html>\n<html>\n  <head>\n    <title>${title}</title>\n  </head>\n  <body>\n    <h1>${title}</h1>\n  </body>\n</html>\n`;
    assert.equal(
      place(page, '<meta charset="utf-8">', 'html'),
      page.replace('  </head>', '    <meta charset="utf-8">\n  </head>'),
      'a head example above </head> after ' + title,
    );
    assert.equal(place(page, '<p>x</p>', 'html'), page.replace('  </body>', '    <p>x</p>\n  </body>'), 'a body example after ' + title);
  }
  assert.equal(
    place('<!doctype html>\n<HTML>\n<HEAD>\n<title>İ</title>\n</HEAD>\n<BODY>\n</BODY>\n</HTML>\n', '<p>x</p>', 'html'),
    '<!doctype html>\n<HTML>\n<HEAD>\n<title>İ</title>\n</HEAD>\n<BODY>\n  <p>x</p>\n</BODY>\n</HTML>\n',
    'capital tags',
  );
});

test('placeForBlock: null means at the cursor', () => {
  const page = '<!doctype html>\n<body>\n</body>\n';
  assert.equal(placeForBlock(page, { from: 3, to: 3 }, '<p>x</p>', 'html'), null, 'a placed cursor');
  assert.equal(placeForBlock(page, { from: 0, to: 5 }, '<p>x</p>', 'html'), null, 'a selection');
  assert.equal(placeForBlock('  \n', cursor0, '<p>x</p>', 'html'), null, 'a blank document');
  assert.equal(placeForBlock('<p>a fragment</p>\n', cursor0, '<b>x</b>', 'html'), null, 'a fragment page');
  assert.equal(placeForBlock('<!doctype html>\n<p>x</p>\n', cursor0, '<title>x</title>', 'html'), null, 'no head, no html tag');
  assert.equal(placeForBlock('<html>\n<p>x</p>\n', cursor0, '<p>y</p>', 'html'), null, 'no body end for a body example');
});
