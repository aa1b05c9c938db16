// Self-test rows of first saves, later saves, a name already taken, Save a Copy and a lost folder.
import { diskText, folderWith } from './self-test-flows.js';
import * as tabs from '../../files/tabs.js';

const squash = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
const dialogText = (h) => squash(h.dialogRoot?.textContent);
const saveLabel = (h) => h.$('btn-save')?.querySelector('.label')?.textContent ?? '';
const tabEl = (h, tab) => [...(h.$('tab-list')?.querySelectorAll('.tab') ?? [])].find((el) => el.dataset.path === tab.path);
const listed = async (h, folder) =>
  (await h.invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name)).sort();

// Answers the open Save dialog with a name.
async function saveAs(h, name, button = 'Save my project') {
  h.setField('#save-name', name);
  await h.clickOn(button);
  await h.dialogGone();
}

// Row 39.
export async function rescueTests(h) {
  await h.t('moving the folder away keeps the text and offers Save it somewhere new', async () => {
    const project = await h.sample('space-club');
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    const folder = project.folder;
    h.typeAfter('Space is very big', ' indeed');
    h.assert(await h.invoke('test_move', { from: folder, to: folder + '-gone' }), 'the folder did not move');
    const saving = h.runCommand('save');
    await h.waitDialog('Trelvik cannot find your folder.');
    h.click('Save it somewhere new');
    await h.waitDialog('Save your project');
    await saveAs(h, 'Rescued');
    h.eq(await saving, true, 'the Save result');
    h.eq(h.activeProject().name, 'Rescued', 'the project');
    const page = h.activeTab();
    h.assert((await diskText(h, page.path)).includes('Space is very big indeed'), 'the changed text is not in the new folder');
  });

  // Our own rows: work whose files are gone from disk is never taken for saved.
  const PAGE = '<!doctype html>\n<html>\n<body>\n  <h1>Hello</h1>\n</body>\n</html>\n';
  const FILES = [['a.html', PAGE], ['b.css', 'h1 { color: red; }\n'], ['c.js', 'let c = 1;\n']];
  const unsavedEverywhere = (what) => {
    for (const tab of h.S.tabs) {
      h.assert(tabEl(h, tab)?.querySelector('.tab-dot'), what + ': ' + tab.name + ' shows no unsaved dot');
      h.assert(h.S.tabs.includes(tab) && (tab.savedDoc == null || !tab.state.doc.eq(tab.savedDoc)), what + ': ' + tab.name + ' counts as saved');
    }
    h.eq(h.$('status-text').textContent, 'Not saved yet', what + ': the status line');
    h.eq(tabs.menuState?.anyChanged, true, what + ': the menu report');
  };

  await h.t('Save with nothing changed puts back a file deleted outside, and says a gone folder is gone', async () => {
    const folder = await folderWith(h, FILES);
    await h.flows.__openList(FILES.map(([name]) => folder + '/' + name));
    await h.until(() => saveLabel(h) !== 'Saved!', 'the label of an earlier save to go', 2000);
    h.assert(await h.invoke('test_move', { from: folder + '/b.css', to: folder + '-b.css' }), 'b.css did not move');
    h.eq(await h.runCommand('save'), true, 'the Save result with b.css gone');
    h.eq(await diskText(h, folder + '/b.css'), FILES[1][1], 'b.css written again');
    h.eq(await diskText(h, folder + '/a.html'), PAGE, 'a.html untouched');
    await h.until(() => saveLabel(h) !== 'Saved!', 'the label to go', 2500);
    h.assert(await h.invoke('test_move', { from: folder, to: folder + '-gone' }), 'the folder did not move');
    let saidSaved = false;
    const watch = setInterval(() => (saidSaved ||= saveLabel(h) === 'Saved!'), 10);
    try {
      const saving = h.runCommand('save');
      await h.waitDialog('Trelvik cannot find your folder.');
      h.click('Keep working');
      h.eq(await saving, false, 'the Save result with the folder gone');
    } finally {
      clearInterval(watch);
    }
    h.assert(!saidSaved, 'the button said Saved!');
    unsavedEverywhere('after Keep working');
  });

  await h.t('a project whose folder is gone counts every tab as unsaved, and the close question names them', async () => {
    const folder = await folderWith(h, FILES);
    await h.flows.__openList(FILES.map(([name]) => folder + '/' + name));
    h.switchTo(folder + '/a.html');
    h.typeAfter('Hello', ' there');
    h.assert(await h.invoke('test_move', { from: folder, to: folder + '-gone' }), 'the folder did not move');
    const saving = h.runCommand('save');
    await h.waitDialog('Trelvik cannot find your folder.');
    h.click('Save it somewhere new');
    await h.waitDialog('Save your project');
    h.click('Cancel');
    h.eq(await saving, false, 'the Save result');
    unsavedEverywhere('after Cancel');
    const closing = h.flows.onCloseRequested();
    await h.waitDialog('Save your work before closing?');
    const text = dialogText(h);
    h.assert(text.includes('You changed 3 files.'), text);
    const listedNames = [...h.dialogRoot.querySelectorAll('.file-name')].map((el) => el.textContent);
    h.eq(listedNames.join(', '), 'a.html, b.css, c.js', 'the files the question names');
    h.click('Keep working');
    await closing;
    h.eq(h.S.tabs.length, 3, 'tabs after Keep working');
    const closingOne = h.flows.closeTabFlow(h.S.tabs.find((tab) => tab.name === 'c.js').path);
    await h.waitDialog('Save c.js before closing?');
    h.assert(dialogText(h).includes('the whole file will be gone from your project'), dialogText(h));
    h.click('Keep working');
    await closingOne;
    h.eq(h.S.tabs.length, 3, 'tabs after closing one was kept');
  });
}

// Rows 56 to 58, and our own row of the place offered.
export async function firstSaveTests(h) {
  const { t, eq, assert, until } = h;

  await t('first Save makes one folder with all files, and tabs stay', async () => {
    const project = await h.sample('gallery');
    const before = new Map(h.tabsOf(project).map((tab) => [tab.name, tab.state.doc.toString()]));
    const saving = h.runCommand('save');
    await h.waitDialog('Save your project');
    const rows = [...h.dialogRoot.querySelectorAll('.get-file')].map((el) => squash(el.textContent));
    for (const picture of ['sun.jpg', 'tree.jpg', 'boat.jpg']) assert(rows.includes(picture), 'the dialog does not list ' + picture);
    const name = 'My gallery ' + h.freshFolder();
    await saveAs(h, name);
    eq(await saving, true, 'the Save result');
    eq(project.kind, 'saved', 'the project kind');
    eq((await listed(h, project.folder)).join(', '), 'boat.jpg, gallery.html, style.css, sun.jpg, tree.jpg', 'the folder');
    for (const tab of h.tabsOf(project)) {
      eq(tab.state.doc.toString(), before.get(tab.name), tab.name + ' text');
      assert(tab.path.startsWith(project.folder + '/'), tab.name + ' is not in the folder');
    }
    eq(h.$('status-text').textContent, 'Saved', 'the status line');
    await until(async () => (await h.probe('img')).natural > 0, 'the picture from disk');
    assert((await h.probe('img')).url.includes(encodeURIComponent(name)), 'the address does not hold the folder name encoded');
  });

  await t('later Saves write every changed file, without asking', async () => {
    const project = await h.sample('space-club');
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    h.switchTo(h.tabNamed(project, 'planets.html').path);
    h.typeAfter('Saturn is my favorite', '!');
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.replace('color: gold', 'color: orange');
    assert(await h.runCommand('save'), 'Save did not succeed');
    assert(!h.isDialogOpen(), 'Save asked something');
    assert((await diskText(h, project.folder + '/planets.html')).includes('Saturn is my favorite!'), 'planets.html on disk');
    assert((await diskText(h, project.folder + '/style.css')).includes('color: orange'), 'style.css on disk');
  });

  await t('Save where a folder of that name exists asks for another name', async () => {
    const taken = h.parent + '/Taken';
    assert(await h.invoke('test_make_folder', { path: taken }), 'Taken was not made');
    await h.invoke('test_write_bytes', { path: taken + '/mine.txt', bytes: [109, 10] });
    const project = await h.openContent('Taken', [['a.html', '<!doctype html>\n<h1>A</h1>\n']]);
    const saving = h.runCommand('save');
    await h.waitDialog('Save your project');
    h.setField('#save-name', 'Taken');
    await h.clickOn('Save my project');
    await until(() => dialogText(h).includes('You already have a folder called Taken here. Pick another name.'), 'the taken-name sentence');
    h.click('Cancel');
    eq(await saving, false, 'the Save result');
    eq((await listed(h, taken)).join(', '), 'mine.txt', 'the folder');
    eq(project.kind, 'new', 'the project kind');
  });

  // Our own row: with no place stored, a first Save into a folder that is not
  // there could only fail.
  await t('the first Save offers a place that is there, in a home without Documents too', async () => {
    const stored = h.S.prefs.savePlace ?? null;
    await h.invoke('set_prefs', { patch: { savePlace: null } });
    try {
      const { savePlace } = await h.invoke('get_prefs');
      assert(typeof savePlace === 'string', 'no place is offered');
      assert((await h.invoke('folder_stamp', { folder: savePlace })) > 0, savePlace + ' is not a folder that is there');
      h.S.prefs.savePlace = savePlace;
      await h.openContent('Place', [['place.html', '<!doctype html>\n<h1>Place</h1>\n']]);
      const saving = h.runCommand('save');
      await h.waitDialog('Save your project');
      eq(squash(h.dialogRoot.querySelector('.place-name')?.textContent), h.baseName(savePlace), 'the place shown');
      h.click('Cancel');
      eq(await saving, false, 'the Save result');
    } finally {
      h.S.prefs.savePlace = stored;
      await h.invoke('set_prefs', { patch: { savePlace: stored } });
    }
  });
}

// Row 63.
export async function sampleCopyTests(h) {
  await h.t('editing and saving a sample leaves the one in the app unchanged', async () => {
    const original = await h.invoke('open_sample', { id: 'space-club' });
    const project = await h.sample('space-club');
    h.typeAfter('Space is very big', ' and mine');
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    h.assert(await h.runCommand('save'), 'Save did not succeed');
    const again = await h.invoke('open_sample', { id: 'space-club' });
    h.eq(JSON.stringify(again.files), JSON.stringify(original.files), 'the sample in the app');
  });
}

// Row 89.
export async function copyTests(h) {
  await h.t('E14: Save a Copy makes a new folder, pictures too, and the old one stays', async () => {
    const project = await h.sample('gallery');
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    const old = project.folder;
    const page = h.tabNamed(project, 'gallery.html');
    h.switchTo(page.path);
    const oldText = page.state.doc.toString();
    h.setDoc(oldText.replace('</h1>', ' copy</h1>'));
    const copying = h.runCommand('save-copy');
    await h.waitDialog('Save a copy of your project');
    h.assert(dialogText(h).includes('and everything else in your folder'), dialogText(h));
    await saveAs(h, 'Copy ' + h.freshFolder(), 'Save the copy');
    await copying;
    h.assert(project.folder !== old, 'the project did not move to the copy');
    h.assert(page.path.startsWith(project.folder + '/'), 'the tab does not point into the copy');
    h.assert((await diskText(h, page.path)).includes(' copy</h1>'), 'the copy lacks the change');
    h.assert((await listed(h, project.folder)).includes('sun.jpg'), 'the copy lacks the picture');
    h.eq(await diskText(h, old + '/gallery.html'), oldText, 'the old file');
    h.eq(h.$('status-text').textContent, 'Saved', 'the status line');
  });

  // Our own row: the moved tabs carry what the folder commands wrote, so the
  // next Save notices another program's change like any file opened from disk.
  const PAGE = '<!doctype html>\n<html>\n<body>\n  <h1>Mine</h1>\n</body>\n</html>\n';
  const OUTSIDE = '<!doctype html>\n<h1>Written by another program</h1>\n';
  await h.t('after a first save and after Save a Copy, a file changed outside is not saved over', async () => {
    const project = await h.openContent('Guarded', [['index.html', PAGE]]);
    const roads = [
      ['save', 'Save your project', 'Save my project'],
      ['save-copy', 'Save a copy of your project', 'Save the copy'],
    ];
    for (const [command, heading, button] of roads) {
      const saving = h.runCommand(command);
      await h.waitDialog(heading);
      await saveAs(h, 'Guarded ' + h.freshFolder(), button);
      await saving;
      const tab = h.activeTab();
      h.assert(tab.path.startsWith(project.folder + '/'), command + ': the tab is not in the folder');
      h.assert(await h.invoke('test_write_bytes', { path: tab.path, bytes: [...new TextEncoder().encode(OUTSIDE)] }), 'the outside write');
      h.typeAfter('<h1>Mine', ' and more');
      const again = h.runCommand('save');
      await h.waitDialog('This file was changed outside Trelvik.');
      h.click('Keep working');
      h.eq(await again, false, command + ': the Save result');
      h.eq(await diskText(h, tab.path), OUTSIDE, command + ': the file on disk');
      h.setDoc(PAGE);
      tab.savedDoc = tab.state.doc;
    }
  });
}
