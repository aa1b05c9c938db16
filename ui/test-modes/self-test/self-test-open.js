// Self-test rows of opening from outside, drops and the Open questions.
import { showMessage } from '../../dialogs/dialogs.js';
import { traceCalls } from '../../shell/api.js';
import { folderWith, diskText } from './self-test-flows.js';

const PAGE = '<!doctype html>\n<html>\n<head>\n  <link rel="stylesheet" href="style.css">\n</head>\n<body>\n  <h1>Hi</h1>\n</body>\n</html>\n';
const dialogText = (h) => (h.dialogRoot?.textContent ?? '').replace(/\s+/g, ' ');
const names = (h) => h.S.tabs.map((tab) => tab.name).join(', ');

// Rows 31 to 33.
export async function outsideOpenTests(h) {
  const { t, eq, assert, until, wait } = h;

  await t('a folder opened from outside opens as a project with its home page shown', async () => {
    const site = await folderWith(h, [['about.html', PAGE], ['index.html', PAGE], ['style.css', 'h1 { color: red; }\n'], ['notes.txt', 'x\n']]);
    await h.invoke('test_queue_open', { paths: [site] });
    await until(() => h.S.tabs.length === 3, () => 'three tabs, got ' + names(h));
    eq(names(h), 'index.html, about.html, style.css', 'the tabs');
    eq(h.activeTab().name, 'index.html', 'the shown tab');
    assert(!h.isDialogOpen(), 'a dialog opened');
    await h.flows.__closeAllNow();
    const texts = await folderWith(h, [['b.txt', 'b\n'], ['a.txt', 'a\n'], ['README.md', '# Hi\n'], ['.secret', 's\n'], ['data.bin', [0, 1, 2, 0]]]);
    await h.invoke('test_queue_open', { paths: [texts] });
    await until(() => h.S.tabs.length === 3, () => 'three tabs, got ' + names(h));
    eq(names(h), 'README.md, a.txt, b.txt', 'the tabs');
    eq(h.activeTab().name, 'README.md', 'the shown tab');
    assert(!h.isDialogOpen(), 'a dialog opened');
  });

  await t('a page opened from outside while a dialog is open waits for the dialog', async () => {
    const folder = await folderWith(h, [['photo.html', [0x3c, 0x70, 0x00, 0xff, 0xfe]]]);
    // Alone in its folder, so that opening it asks nothing.
    const other = await folderWith(h, [['later.html', PAGE]]);
    const opening = h.flows.__openList([folder + '/photo.html']);
    await h.waitDialog('Trelvik cannot open this file.');
    await h.invoke('test_queue_open', { paths: [other + '/later.html'] });
    await wait(300);
    eq(h.S.tabs.length, 0, 'tabs while the dialog is open');
    h.click('OK');
    await opening;
    await until(() => h.S.tabs.some((tab) => tab.name === 'later.html'), 'later.html to open after OK');
  });

  await t('a page opened from outside is planned while the editor loads, and waits for a dialog opened meanwhile', async () => {
    const other = await folderWith(h, [['later.html', PAGE]]);
    // The editor held back, as while the page's start loads it.
    const { whenEditor } = h.flows.flowHooks();
    let editorIn;
    const held = new Promise((resolve) => (editorIn = resolve));
    h.flows.initFlows({ whenEditor: () => held.then(whenEditor) });
    const calls = [];
    traceCalls(calls);
    try {
      await h.invoke('test_queue_open', { paths: [other + '/later.html'] });
      await until(() => calls.some((call) => call.name === 'plan_open' && call.back !== null), 'the open planned before the editor is in');
      const answered = showMessage({ title: 'A message', text: 'Opened while the editor loads.', buttons: [{ id: 'ok', label: 'OK', primary: true }] });
      await h.waitDialog('Opened while the editor loads.');
      editorIn();
      await wait(300);
      assert(!h.S.tabs.some((tab) => tab.name === 'later.html'), 'later.html opened while the dialog is open');
      h.click('OK');
      await answered;
      await until(() => h.S.tabs.some((tab) => tab.name === 'later.html'), 'later.html to open after OK');
    } finally {
      editorIn();
      traceCalls(null);
      h.flows.initFlows({ whenEditor });
      // A failed run leaves nothing of its open to the next row.
      await wait(500);
      await h.invoke('take_open_requests');
    }
  });

  await t('other files and empty folders opened from outside: text opens, the rest gives a message', async () => {
    const parent = await folderWith(h, [['notes.txt', 'hello\n']]);
    assert(await h.invoke('test_make_folder', { path: parent + '/empty' }), 'empty was not made');
    await h.invoke('test_queue_open', { paths: [parent + '/notes.txt', parent + '/empty'] });
    await h.waitDialog('empty has no files Trelvik can open.');
    assert(dialogText(h).includes('Trelvik opens web pages and other text files.'), dialogText(h));
    assert(h.S.tabs.some((tab) => tab.name === 'notes.txt'), 'notes.txt did not open');
    h.click('OK');
    await h.dialogGone();
    // A 1 by 1 PNG.
    const png = [137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 31, 21, 196, 137];
    const pics = await folderWith(h, [['pic.png', png]]);
    await h.invoke('test_queue_open', { paths: [pics] });
    await h.waitDialog(h.baseName(pics) + ' has no files Trelvik can open.');
    h.click('OK');
    await h.dialogGone();
    await h.invoke('test_queue_open', { paths: [pics + '/pic.png'] });
    await h.waitDialog('Trelvik cannot open this file.');
    assert(dialogText(h).includes('pic.png is a picture or another file that is not text.'), dialogText(h));
    h.click('OK');
    await h.dialogGone();
    eq(names(h), 'notes.txt', 'the tabs');
  });
}

// Row 40.
export async function copiedInTests(h) {
  const { t, eq, assert } = h;

  await t('a file copied in after + made the same name is not overwritten', async () => {
    const folder = await folderWith(h, [['a.html', PAGE]]);
    await h.flows.__openList([folder + '/a.html']);
    const flow = h.flows.addFileFlow();
    await h.waitDialog('Make a new file');
    await h.clickOn('Make the file');
    await flow;
    const made = h.activeTab();
    eq(made.name, 'planets.html', 'the new file');
    await h.invoke('test_write_bytes', { path: made.path, bytes: [...new TextEncoder().encode('outside\n')] });
    const saving = h.runCommand('save');
    await h.waitDialog('There is already a file called planets.html');
    h.click('Keep working');
    eq(await saving, false, 'the Save result');
    eq(await diskText(h, made.path), 'outside\n', 'the outside file');
    assert(h.$('tab-list').querySelector(`.tab.dirty[data-path="${CSS.escape(made.path)}"]`), 'the tab lost its dot');
  });
}

// Row 59.
export async function openAskTests(h) {
  const { t, eq, assert } = h;

  await t('Open asks about a project folder, and both answers work', async () => {
    const folder = await folderWith(h, [['a.html', PAGE], ['b.html', PAGE], ['style.css', 'h1 { color: red; }\n']]);
    let opening = h.flows.openPaths([folder + '/b.html']);
    await h.waitDialog('Open all the files in this folder?');
    assert(dialogText(h).includes('You picked this'), dialogText(h));
    h.click('Just this file');
    await opening;
    eq(names(h), 'b.html', 'the tabs after Just this file');
    await h.flows.__closeAllNow();
    opening = h.flows.openPaths([folder + '/b.html']);
    await h.waitDialog('Open all the files in this folder?');
    h.click('Open all 3 files');
    await opening;
    eq(names(h), 'b.html, a.html, style.css', 'the tabs after Open all');
    eq(h.activeTab().name, 'b.html', 'the active tab');
    eq(h.activeProject().kind, 'saved', 'the project kind');
  });
}

// Row 87.
export async function dropTests(h) {
  await h.t('E10: a dropped folder opens its files, a dropped page and a dropped text file open', async () => {
    const site = await folderWith(h, [['page.html', PAGE], ['todo.txt', 'x\n']]);
    await h.flows.droppedFiles([site]);
    h.eq(names(h), 'page.html', 'the dropped folder');
    const loose = await folderWith(h, [['other.html', PAGE], ['list.txt', 'y\n']]);
    await h.flows.droppedFiles([loose + '/other.html', loose + '/list.txt']);
    h.eq(names(h), 'page.html, other.html, list.txt', 'the dropped files');
    h.assert(!h.isDialogOpen(), 'a dialog opened');
  });
}

// Row 61.
export async function linkedCssTests(h) {
  const { t, eq, assert } = h;

  await t('a folder with other kinds asks nothing, and offers linked CSS (E6)', async () => {
    const pages = Array.from({ length: 19 }, (_, i) => ['page' + String(i).padStart(2, '0') + '.html', '<!doctype html>\n<p>' + i + '</p>\n']);
    const folder = await folderWith(h, [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Many</h1>\n'],
      ['style.css', 'h1 { color: rgb(255, 0, 0); }\n'],
      ...pages,
      ['notes.txt', 'x\n'],
    ]);
    let opening = h.flows.openPaths([folder + '/index.html']);
    await h.waitDialog('Open style.css too?');
    assert(!dialogText(h).includes('Open all'), 'it asked to open the whole folder');
    h.click('Just this page');
    await opening;
    eq(names(h), 'index.html', 'the tabs after Just this page');
    eq((await h.probe('h1', 'color')).value, 'rgb(255, 0, 0)', 'the linked style still shows');
    await h.flows.__closeAllNow();
    opening = h.flows.openPaths([folder + '/index.html']);
    await h.waitDialog('Open style.css too?');
    h.click('Open style.css too');
    await opening;
    eq(names(h), 'index.html, style.css', 'the tabs after Open style.css too');
  });
}
