// Self-test rows of opening, saving, closing and Save Automatically, on real
// folders made under the scratch folder. Each group runs in its place among
// the own tests.

import * as tabs from '../../files/tabs.js';

const utf8 = (text) => [...new TextEncoder().encode(text)];

// A fresh folder under the scratch folder holding the files ([name, text or bytes]).
export async function folderWith(h, files) {
  const folder = h.parent + '/' + h.freshFolder();
  if (!(await h.invoke('test_make_folder', { path: folder }))) throw new Error(folder + ' was not made');
  for (const [name, content] of files) {
    const bytes = typeof content === 'string' ? utf8(content) : content;
    if (!(await h.invoke('test_write_bytes', { path: folder + '/' + name, bytes }))) throw new Error(name + ' was not written');
  }
  return folder;
}

export async function diskText(h, path) {
  const bytes = await h.invoke('test_read_bytes', { path });
  return bytes == null ? null : new TextDecoder().decode(new Uint8Array(bytes));
}

const tabEl = (h, tab) => [...(h.$('tab-list')?.querySelectorAll('.tab') ?? [])].find((el) => el.dataset.path === tab.path);
const dialogText = (h) => (h.dialogRoot?.textContent ?? '').replace(/\s+/g, ' ');
const saveLabel = (h) => h.$('btn-save')?.querySelector('.label')?.textContent ?? '';

async function openFolderFiles(h, folder, names) {
  await h.flows.__openList(names.map((name) => folder + '/' + name));
  return names.map((name) => h.S.tabs.find((tab) => tab.name === name && tab.path.endsWith('/' + name)));
}

// While `run` waits for a message, reads the message and presses `button`.
async function answering(h, run, button) {
  const running = run();
  await h.waitDialog();
  const text = dialogText(h);
  h.click(button);
  await running;
  return text;
}

const PAGE = '<!doctype html>\n<html>\n<body>\n  <h1>Hello</h1>\n</body>\n</html>\n';

// Rows 25 to 27.
export async function saveTests(h) {
  const { t, eq, assert, until } = h;

  await t('a folder named Minun sivu ä works', async () => {
    const project = await h.openContent('Minun sivu', [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Hei</h1>\n'],
      ['style.css', 'h1 { color: rgb(10, 20, 30); }\n'],
    ]);
    await h.flows.__firstSaveTo(project, h.parent, 'Minun sivu ä');
    eq(h.baseName(project.folder), 'Minun sivu ä', 'the folder name');
    await h.settle();
    eq((await h.probe('h1', 'color')).value, 'rgb(10, 20, 30)', 'the linked style');
  });

  await t('Save writes the file, and the dot clears', async () => {
    const folder = await folderWith(h, [['a.html', PAGE]]);
    const [tab] = await openFolderFiles(h, folder, ['a.html']);
    assert(tab, 'a.html did not open');
    assert(!tabEl(h, tab).classList.contains('dirty'), 'a dot before typing');
    h.typeAfter('Hello', ' there');
    await until(() => tabEl(h, tab)?.classList.contains('dirty'), 'the unsaved dot');
    eq(h.$('status-text').textContent, 'Changes not saved', 'the status line while changed');
    assert(await h.runCommand('save'), 'Save did not succeed');
    eq(await diskText(h, tab.path), PAGE.replace('Hello', 'Hello there'), 'the file on disk');
    assert(!tabEl(h, tab).classList.contains('dirty'), 'the dot stays after Save');
    eq(h.$('status-text').textContent, 'Saved', 'the status line after Save');
    eq(saveLabel(h), 'Saved!', 'the Save button label');
  });

  // Our own row: the marks a save and a key change are drawn in place, as a whole new strip would draw them.
  await t('after keys in three tabs, a Save and one more key, the tab strip is as a fresh drawing of it', async () => {
    const files = [['a.html', PAGE], ['b.css', 'h1 { color: red; }\n'], ['c.html', PAGE.replace('Hello', 'Bye')]];
    const folder = await folderWith(h, files);
    const opened = await openFolderFiles(h, folder, files.map(([name]) => name));
    assert(opened.every(Boolean), 'the three did not open');
    const list = h.$('tab-list');
    // Each tab's markup with its classes in one order: a class toggled in place lands last.
    const drawn = () =>
      [...list.children].map((el) => {
        const copy = el.cloneNode(true);
        copy.className = [...el.classList].sort().join(' ');
        return copy.outerHTML;
      });
    const sameAsFresh = (when) => {
      const inPlace = drawn();
      list.replaceChildren();
      tabs.renderStrip();
      eq(inPlace.join('\n'), drawn().join('\n'), when);
    };
    const typed = [' one', ' two', ' three'];
    const needles = ['Hello', 'red', 'Bye'];
    for (const [i, tab] of opened.entries()) {
      h.switchTo(tab.path);
      h.typeAfter(needles[i], typed[i]);
    }
    await until(() => opened.every((tab) => tabEl(h, tab)?.querySelector('.tab-dot')), 'three unsaved dots');
    sameAsFresh('the strip after the keys');
    assert(await h.runCommand('save'), 'Save did not succeed');
    for (const [i, [name, text]] of files.entries()) {
      eq(await diskText(h, folder + '/' + name), text.replace(needles[i], needles[i] + typed[i]), name + ' on disk');
    }
    assert(opened.every((tab) => !tabEl(h, tab).querySelector('.tab-dot')), 'a dot stays after Save');
    sameAsFresh('the strip after the Save');
    h.typeAfter('Bye three', '!');
    await until(() => tabEl(h, opened[2])?.querySelector('.tab-dot'), 'the dot of the key after the Save');
    sameAsFresh('the strip after one more key');
    h.switchTo(opened[0].path);
    sameAsFresh('the strip after a switch');
  });

  await t('closing a changed tab warns, and Keep working keeps it', async () => {
    const folder = await folderWith(h, [['a.html', PAGE]]);
    const [tab] = await openFolderFiles(h, folder, ['a.html']);
    h.typeAfter('Hello', '!');
    const closing = h.flows.closeTabFlow(tab.path);
    await h.waitDialog('Save a.html before closing?');
    h.assert(dialogText(h).includes('You changed this file. If you do not save it, your new changes will be gone.'), dialogText(h));
    h.click('Keep working');
    await closing;
    assert(h.S.tabs.includes(tab), 'the tab closed');
    assert(tab.state.doc.toString().includes('Hello!'), 'the typed text went');
    eq(await diskText(h, tab.path), PAGE, 'the file on disk');
  });

}

// Row 30.
export async function unreadableTests(h) {
  const { t, eq, assert } = h;

  await t('a binary file and a too big file each give a message and open nothing', async () => {
    const folder = await folderWith(h, [['photo.html', [0x3c, 0x70, 0x00, 0xff, 0xfe]]]);
    assert(await h.invoke('test_write_big', { path: folder + '/big.html', size: 5 * 1024 * 1024 + 10 }), 'big.html was not made');
    const binary = await answering(h, () => h.flows.__openList([folder + '/photo.html']), 'OK');
    assert(binary.includes('Trelvik cannot open this file.'), binary);
    assert(binary.includes('photo.html is a picture or another file that is not text.'), binary);
    const big = await answering(h, () => h.flows.__openList([folder + '/big.html']), 'OK');
    assert(big.includes('This file is too big for Trelvik.'), big);
    assert(big.includes('big.html is bigger than 5 MB.'), big);
    eq(h.S.tabs.length, 0, 'tabs');
  });
}

// Row 60.
export async function openAgainTests(h) {
  await h.t('an open file jumps to its tab with no question', async () => {
    const folder = await folderWith(h, [['a.html', PAGE], ['b.html', PAGE]]);
    const [a, b] = await openFolderFiles(h, folder, ['a.html', 'b.html']);
    h.switchTo(b.path);
    await h.flows.openPaths([a.path]);
    h.assert(!h.isDialogOpen(), 'a question was asked');
    h.eq(h.S.activePath, a.path, 'the active tab');
    h.eq(h.S.tabs.length, 2, 'tabs');
  });
}

// Row 65.
export async function takeOutTests(h) {
  await h.t('closing untouched style.css in an unsaved project asks, Keep it keeps it', async () => {
    const content = {
      id: 'test',
      name: 'Two files',
      files: [
        { name: 'my-page.html', code: '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Hi</h1>\n', hidden: false },
        { name: 'style.css', code: 'h1 { color: teal; }\n', hidden: false },
      ],
    };
    const project = await h.flows.__openContent(content, 'new');
    const style = h.tabNamed(project, 'style.css');
    const closing = h.flows.closeTabFlow(style.path);
    await h.waitDialog('Take style.css out of your project?');
    h.assert(dialogText(h).includes('Pages that use it will not find it any more.'), dialogText(h));
    h.click('Keep it');
    await closing;
    h.assert(h.S.tabs.includes(style), 'style.css was taken out');
    h.eq(h.tabsOf(project).length, 2, 'tabs of the project');
  });
}

// Row 88, and the outside-change question.
export async function autosaveTests(h) {
  const { t, eq, assert, until, wait } = h;

  await t('E12: Save Automatically writes in about 2 s, and a failure gives one message', async () => {
    const folder = await folderWith(h, [['a.html', PAGE]]);
    const [tab] = await openFolderFiles(h, folder, ['a.html']);
    h.S.prefs.autosave = true;
    // A Save of an earlier row may still show its label for a moment.
    await until(() => saveLabel(h) !== 'Saved!', 'the Save label of an earlier save to go', 2000);
    let saidSaved = false;
    const watch = setInterval(() => (saidSaved ||= saveLabel(h) === 'Saved!'), 20);
    try {
      h.typeAfter('Hello', ' auto');
      await wait(1200);
      eq(await diskText(h, tab.path), PAGE, 'on disk after 1,200 ms');
      await until(async () => (await diskText(h, tab.path)) === PAGE.replace('Hello', 'Hello auto'), 'the automatic save', 2500);
      assert(!saidSaved, 'the button said Saved!');
      assert(await h.invoke('test_move', { from: folder, to: folder + '-moved' }), 'the folder did not move');
      h.typeAfter('auto', '!');
      await h.waitDialog('Trelvik cannot find your folder.');
      h.click('Keep working');
      await h.dialogGone();
      h.typeAfter('auto!', '?');
      await wait(2300);
      assert(!h.isDialogOpen(), 'a second message: ' + dialogText(h));
    } finally {
      clearInterval(watch);
    }
  });

  await t('a file changed by another program is not saved over: Load the one on disk, or Keep my version', async () => {
    const folder = await folderWith(h, [['a.html', PAGE]]);
    const [tab] = await openFolderFiles(h, folder, ['a.html']);
    const theirs = PAGE.replace('Hello', 'Theirs');
    h.typeAfter('Hello', ' mine');
    await h.invoke('test_write_bytes', { path: tab.path, bytes: utf8(theirs) });
    let saving = h.runCommand('save');
    await h.waitDialog('This file was changed outside Trelvik.');
    assert(dialogText(h).includes('a.html was changed by another program since you opened it.'), dialogText(h));
    h.click('Load the one on disk');
    eq(await saving, false, 'the save result');
    eq(await diskText(h, tab.path), theirs, 'the outside text on disk');
    eq(h.doc(), theirs, 'the tab holds the outside text');
    assert(!tabEl(h, tab).classList.contains('dirty'), 'the tab shows a dot');

    h.typeAfter('Theirs', ' and mine');
    await h.invoke('test_write_bytes', { path: tab.path, bytes: utf8(PAGE.replace('Hello', 'Later')) });
    saving = h.runCommand('save');
    await h.waitDialog('This file was changed outside Trelvik.');
    h.click('Keep my version');
    eq(await saving, true, 'the save result');
    eq(await diskText(h, tab.path), PAGE.replace('Hello', 'Theirs and mine'), 'my text on disk');
    h.typeAfter('mine', '.');
    eq(await h.runCommand('save'), true, 'a later save asks nothing');
    eq(await diskText(h, tab.path), PAGE.replace('Hello', 'Theirs and mine.'), 'the later save on disk');
  });
}

// Row 92.
export async function reopenTests(h) {
  await h.t('a saved 3-file project closed and opened again 5 times shows its page live each time', async () => {
    const folder = await folderWith(h, [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Home</h1>\n<a href="more.html">More</a>\n'],
      ['more.html', '<!doctype html>\n<h1>More</h1>\n'],
      ['style.css', 'h1 { color: rgb(0, 128, 0); }\n'],
    ]);
    const paths = ['index.html', 'more.html', 'style.css'].map((name) => folder + '/' + name);
    for (let pass = 1; pass <= 5; pass++) {
      for (const tab of [...h.S.tabs]) await h.flows.closeTabFlow(tab.path);
      h.eq(h.S.tabs.length, 0, 'pass ' + pass + ': tabs left after closing');
      await h.flows.__openList(paths);
      h.eq(h.activeTab()?.name, 'index.html', 'pass ' + pass + ': the shown tab');
      h.typeAfter('<h1>Home', String(pass));
      h.eq((await h.probe('h1')).text, 'Home' + pass, 'pass ' + pass + ': the live page');
      h.eq((await h.probe('h1', 'color')).value, 'rgb(0, 128, 0)', 'pass ' + pass + ': the style');
      h.activeTab().savedDoc = h.activeTab().state.doc;
    }
  });

  // A tab holds a few icons, each a copy of its picture: redrawing every tab
  // when a few come or go made an open style and lay out the whole strip.
  await h.t('the tab strip redraws only the tabs that changed, and draws what a whole redraw draws', async () => {
    const canonical = (markup) => {
      const box = document.createElement('template');
      box.innerHTML = markup;
      for (const el of box.content.querySelectorAll('[class]')) el.setAttribute('class', [...el.classList].sort().join(' '));
      return box.innerHTML;
    };
    const list = h.$('tab-list');
    const drawn = () => new Map([...list.children].map((el) => [el.dataset.path, el]));
    const same = (when) => h.eq(canonical(list.innerHTML), canonical(h.stripMarkup()), when + ': the strip against a whole redraw');
    const one = await folderWith(h, [['a.html', '<!doctype html>\n<h1>A</h1>\n'], ['b.html', '<p>B</p>\n']]);
    const two = await folderWith(h, [['a.html', '<p>Other A</p>\n'], ['c.html', '<p>C</p>\n']]);
    await h.flows.__openList([one + '/a.html', one + '/b.html']);
    const [a, b] = ['a.html', 'b.html'].map((name) => h.S.tabs.find((tab) => tab.path === one + '/' + name));
    const before = drawn();
    await h.flows.__openList([two + '/a.html', two + '/c.html']);
    same('two projects with an a.html each');
    let now = drawn();
    h.eq(now.get(b.path) === before.get(b.path), true, 'b.html kept its tab when two tabs came');
    h.eq(now.get(a.path) === before.get(a.path), false, 'a.html drawn again with its project in its name');
    h.eq(list.querySelector(`[data-path="${CSS.escape(a.path)}"] .tab-project`)?.textContent, `(${h.baseName(one)})`, 'a.html names its project');
    const kept = now;
    await h.switchTo(b.path);
    h.typeAfter('<p>B', '!');
    h.renderStrip();
    same('b.html changed');
    for (const tab of h.S.tabs.filter((t) => t.path.startsWith(two + '/'))) await h.flows.closeTabFlow(tab.path);
    same('the second project closed');
    now = drawn();
    h.eq(now.get(b.path) === kept.get(b.path), true, 'b.html kept its tab when two tabs went');
    h.eq([...now.keys()].join(' '), h.S.tabs.map((tab) => tab.path).join(' '), 'the tabs in their order');
    b.savedDoc = b.state.doc;
  });
}
