// The rename suite: Change Name and its Undo in the real window, mostly on a
// saved copy of the comic template, where story.html is used in 4 places in 3
// files (one of them its own menu link).
import * as rename from '../../rename/rename.js';
import * as tabs from '../../files/tabs.js';
import { isChanged } from '../../shell/state.js';

export const RENAME_TESTS = 18;

const FIRST_TIP = 'Type a new name. Press Enter to change it, or Esc to stop.';

const bytesOf = (text) => [...new TextEncoder().encode(text)];
const textOf = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
const count = (text, needle) => text.split(needle).length - 1;

export async function renameTests(h) {
  const t = (name, body) =>
    h.t(name, async () => {
      try {
        return await body();
      } finally {
        rename.__reset();
      }
    });
  const toast = () => h.$('rename-toast');
  const toastText = () => (toast()?.hidden ? null : h.$('rename-toast-text')?.textContent);

  // Saves the files into a fresh folder and opens the named ones (all by default).
  async function site(files, open = files.map(([name]) => name)) {
    const saved = await h.disk(null, files);
    const paths = open.map((name) => saved.folder + '/' + name);
    await h.flows.__openList(paths);
    await h.until(() => paths.every((p) => h.S.tabs.some((tab) => tab.path === p)), 'the files to open');
    return { folder: saved.folder, project: h.activeProject() };
  }
  const tabOf = (name) => h.S.tabs.find((tab) => tab.name === name);

  // The comic template's files as [name, text], read from the gallery once.
  let comicFiles = null;
  async function comic() {
    if (!comicFiles) {
      const content = await h.invoke('open_sample', { id: 'template-comic' });
      comicFiles = content.files.map((file) => [file.name, file.code]);
    }
    return comicFiles;
  }
  const storyTitle = async () => (await comic()).find(([name]) => name === 'story.html')[1].match(/<h1>([^<]*)<\/h1>/)[1];

  function openField(name) {
    const tab = tabOf(name);
    h.switchTo(tab.path);
    h.assert(rename.renameFlow(tab.path), 'the field did not open on ' + name);
    return h.S.renaming.input;
  }
  function typeName(input, text) {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }
  const press = (el, key) => el.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  const tipText = () => h.$('rename-tip')?.textContent ?? '';

  async function askRename(name, newName) {
    const input = openField(name);
    typeName(input, newName);
    press(input, 'Enter');
    await h.waitDialog('Change the name to ' + newName + '?');
  }
  const waitToast = (text) => h.until(() => toastText() === text, () => 'the toast ' + JSON.stringify(text) + ', it says ' + JSON.stringify(toastText()));
  const listed = async (folder) => h.invoke('test_list_folder', { path: folder });

  await t('Change Name on a comic copy changes story.html and its 4 places, on disk and in the tabs, and My page follows the links', async () => {
    const { folder } = await site(await comic());
    await askRename('story.html', 'tale.html');
    h.eq(h.dialogRoot.querySelectorAll('.rn-place').length, 4, 'places listed');
    await h.clickOn('Change the name');
    await h.dialogGone();
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    h.eq(toast().getAttribute('role'), 'status', 'the toast role');
    h.assert(!h.$('rename-undo').hidden, 'no Undo button');
    const names = await listed(folder);
    h.assert(names.includes('tale.html') && !names.includes('story.html'), 'the folder holds ' + names.join(', '));
    h.eq(count(await h.readDisk(folder + '/index.html'), 'href="tale.html"'), 2, 'links in index.html on disk');
    h.eq(count(await h.readDisk(folder + '/heroes.html'), 'href="tale.html"'), 1, 'link in heroes.html on disk');
    h.eq(count(await h.readDisk(folder + '/tale.html'), 'href="tale.html"'), 1, 'own link on disk');
    h.eq(count(tabOf('index.html').state.doc.toString(), 'tale.html'), 2, 'links in the index tab');
    h.eq(h.activeTab().name, 'tale.html', 'the renamed tab');
    h.switchTo(tabOf('index.html').path);
    await h.settle();
    await h.clickLink('a.button');
    await h.until(() => h.activeTab()?.name === 'tale.html', 'the link to open tale.html');
    h.eq((await h.probe('h1')).text, await storyTitle(), 'the page shown');
  });

  await t('Change Name unticked changes only the file name, with the amber warning and the toast that counts the old places', async () => {
    const { folder } = await site(await comic());
    await askRename('story.html', 'tale.html');
    h.dialogRoot.querySelector('#rn-tick').click();
    const warn = h.dialogRoot.querySelector('.rn-warn');
    h.assert(warn && !warn.hidden, 'no warning');
    h.eq(
      warn.textContent.trim(),
      'Are you sure? The 4 places will still say story.html, so those links will not work any more. You will have to change them yourself.',
      'the warning',
    );
    await h.clickOn('Change only the file name');
    await waitToast('Name changed. 4 places still say story.html.');
    h.eq(count(await h.readDisk(folder + '/index.html'), 'href="story.html"'), 2, 'index.html keeps its links');
    h.assert((await listed(folder)).includes('tale.html'), 'the file was not renamed');
  });

  await t('after Change Name a clean open tab that used the old name shows no unsaved dot', async () => {
    await site(await comic());
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    const index = tabOf('index.html');
    h.assert(index.state.doc.toString().includes('href="tale.html"'), 'the index tab keeps the old name');
    h.assert(!isChanged(index), 'the index tab counts as changed');
    h.assert(!h.$('tab-list').querySelector('.tab.dirty'), 'a tab shows the unsaved dot');
  });

  await t('a changed tab that used the old name keeps its own edit unsaved, and undoing that edit takes its dot away', async () => {
    const { folder } = await site(await comic());
    h.switchTo(tabOf('index.html').path);
    h.typeAfter('<h1', ' title="mine"');
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    const index = tabOf('index.html');
    const text = index.state.doc.toString();
    h.assert(text.includes('title="mine"') && count(text, 'href="tale.html"') === 2, 'the index tab: ' + text);
    const disk = await h.readDisk(folder + '/index.html');
    h.assert(count(disk, 'href="tale.html"') === 2 && !disk.includes('title="mine"'), 'index.html on disk: ' + disk);
    h.switchTo(index.path);
    h.runCommand('undo');
    await h.until(() => !index.state.doc.toString().includes('title="mine"'), 'the undo of the typed part');
    h.eq(count(index.state.doc.toString(), 'href="tale.html"'), 2, 'the new links stay');
    h.assert(!isChanged(index), 'the index tab still counts as changed');
  });

  await t('Cmd+Z in a tab that Change Name changed does not bring back the old name', async () => {
    await site(await comic());
    h.switchTo(tabOf('index.html').path);
    h.typeAfter('<h1>', 'Big ');
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    const index = tabOf('index.html');
    h.switchTo(index.path);
    const undo = () => h.view.contentDOM.dispatchEvent(new KeyboardEvent('keydown', { key: 'z', [h.modKey]: true, bubbles: true, cancelable: true }));
    undo();
    await h.until(() => !index.state.doc.toString().includes('Big '), 'the first undo');
    undo();
    await h.wait(50);
    h.eq(count(index.state.doc.toString(), 'href="tale.html"'), 2, 'both new links after a second undo');
  });

  await t('css/style.css open as its own tab is changed too, and a Save keeps the new name', async () => {
    const saved = await h.disk(null, [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="css/style.css">\n<link rel="stylesheet" href="base.css">\n<h1>Hi</h1>\n'],
      ['base.css', 'body { margin: 0; }\n'],
    ]);
    const folder = saved.folder;
    await h.invoke('test_make_folder', { path: folder + '/css' });
    await h.invoke('test_write_bytes', { path: folder + '/css/style.css', bytes: bytesOf('@import "../base.css";\nh1 { color: teal; }\n') });
    await h.flows.__openList([folder + '/index.html', folder + '/base.css']);
    await h.flows.__openList([folder + '/css/style.css']);
    await h.until(() => tabOf('base.css') && tabOf('style.css'), 'the three tabs');
    await askRename('base.css', 'colors.css');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 2 places now say colors.css, in 2 files.');
    const style = tabOf('style.css');
    h.switchTo(style.path);
    h.typeAfter('teal; }', '\n');
    await h.flows.saveFlow();
    const written = await h.readDisk(folder + '/css/style.css');
    h.assert(written.startsWith('@import "../colors.css";'), 'the saved style: ' + written);
  });

  await t('an open, unchanged tab of a file with mixed line endings is changed too and keeps every ending (C45)', async () => {
    const saved = await h.disk(null, [['cat.css', 'p { color: gray; }\n']]);
    const page = saved.folder + '/a.html';
    await h.invoke('test_write_bytes', { path: page, bytes: bytesOf('<!doctype html>\r\n<link rel="stylesheet" href="cat.css">\n<p>Cat</p>\r\n') });
    await h.flows.__openList([page, saved.folder + '/cat.css']);
    await h.until(() => tabOf('cat.css'), 'the tabs');
    await askRename('cat.css', 'kitty.css');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 1 place now says kitty.css.');
    h.eq(textOf(await h.invoke('test_read_bytes', { path: page })), '<!doctype html>\r\n<link rel="stylesheet" href="kitty.css">\n<p>Cat</p>\r\n', 'the page bytes');
  });

  await t('a changed tab keeps its edits unsaved under its new name, and only the disk copy moves (C9)', async () => {
    const { folder } = await site(await comic(), ['story.html']);
    const title = await storyTitle();
    h.typeAfter('<h1>' + title, ' goes on');
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    const disk = await h.readDisk(folder + '/tale.html');
    h.assert(disk.includes('<h1>' + title + '</h1>') && disk.includes('href="tale.html"'), 'tale.html on disk: ' + disk);
    const tab = h.activeTab();
    h.eq(tab.name, 'tale.html', 'the tab name');
    h.assert(isChanged(tab) && tab.state.doc.toString().includes('goes on'), 'the edit stays unsaved');
    h.eq(count(await h.readDisk(folder + '/index.html'), 'href="tale.html"'), 2, 'index.html on disk');
    await h.flows.saveFlow();
    h.assert((await h.readDisk(folder + '/tale.html')).includes(title + ' goes on'), 'Save wrote the edit');
    h.assert(!(await listed(folder)).includes('story.html'), 'story.html came back');
  });

  await t('+ makes notes.txt, Change Name to todo.txt before Save, and Save writes only todo.txt', async () => {
    const { folder, project } = await site(await comic(), ['index.html']);
    await h.flows.loadLanguagesFor(['notes.txt']);
    const notes = h.flows.addTab(project, 'notes.txt', folder + '/notes.txt', 'Buy milk\n', { onDisk: false });
    tabs.renderStrip();
    h.switchTo(notes.path);
    await askRename('notes.txt', 'todo.txt');
    h.assert(
      h.dialogRoot.textContent.includes('No other file in this project uses the name notes.txt, so nothing else needs to change.'),
      'the dialog line',
    );
    h.assert(!h.dialogRoot.querySelector('#rn-tick') && !h.dialogRoot.querySelector('.rn-warn'), 'a tick or warning with no places');
    press(document.activeElement, 'Enter');
    await waitToast('Name changed.');
    h.eq(h.activeTab().name, 'todo.txt', 'the tab');
    h.assert(!(await listed(folder)).includes('todo.txt'), 'todo.txt is on disk before Save');
    await h.flows.saveFlow();
    const names = await listed(folder);
    h.assert(names.includes('todo.txt') && !names.includes('notes.txt'), 'the folder holds ' + names.join(', '));
  });

  await t('Undo puts the old name back on disk and in every tab', async () => {
    const { folder } = await site(await comic());
    const before = await h.invoke('test_read_bytes', { path: folder + '/index.html' });
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    h.eq(tabs.menuState.undoRename, true, 'the menu offers Undo');
    h.$('rename-undo').click();
    await waitToast('The old name is back.');
    const names = await listed(folder);
    h.assert(names.includes('story.html') && !names.includes('tale.html'), 'the folder holds ' + names.join(', '));
    h.eq(JSON.stringify(await h.invoke('test_read_bytes', { path: folder + '/index.html' })), JSON.stringify(before), 'index.html bytes');
    h.eq(count(await h.readDisk(folder + '/story.html'), 'href="story.html"'), 1, 'the own link is back');
    h.assert(tabOf('story.html') && !tabOf('tale.html'), 'the tab name');
    h.eq(count(tabOf('index.html').state.doc.toString(), 'href="story.html"'), 2, 'the index tab');
    h.assert(!h.S.tabs.some(isChanged), 'a tab counts as changed');
    h.eq(tabs.menuState.undoRename, false, 'the menu still offers Undo');
  });

  await t('Undo is refused after an edit of the user\'s own, and after a file changed on disk', async () => {
    const { folder } = await site(await comic());
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    h.switchTo(tabOf('index.html').path);
    h.typeAfter('<h1>', 'x');
    h.assert(!rename.undoOffered(), 'Undo is still offered after typing');
    h.eq(await rename.undoRename(), false, 'Undo after typing');
    rename.__reset();
    await h.flows.__closeAllNow();
    await h.flows.__openList([folder + '/tale.html', folder + '/index.html']);
    await h.until(() => tabOf('index.html'), 'the tabs');
    await askRename('tale.html', 'saga.html');
    await h.clickOn('Change the name');
    await h.until(() => toastText()?.startsWith('Name changed.'), 'the toast');
    await h.invoke('test_write_bytes', { path: folder + '/heroes.html', bytes: bytesOf('<p>changed by hand</p>\n') });
    h.$('rename-undo').click();
    await waitToast('A file changed after the new name, so the old name cannot come back by itself.');
    const names = await listed(folder);
    h.assert(names.includes('saga.html') && !names.includes('tale.html'), 'the folder holds ' + names.join(', '));
    h.eq(count(await h.readDisk(folder + '/index.html'), 'saga.html'), 2, 'index.html keeps the new name');
  });

  await t('opening a file that Change Name wrote ends Undo, so its tab always shows what is on disk', async () => {
    const { folder } = await site(await comic(), ['index.html', 'story.html']);
    await askRename('story.html', 'tale.html');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 4 places now say tale.html, in 3 files.');
    await h.flows.__openList([folder + '/heroes.html']);
    await h.until(() => tabOf('heroes.html'), 'heroes.html to open');
    await h.until(() => toast().hidden, 'the toast to go');
    h.eq(tabs.menuState.undoRename, false, 'the menu state');
    await h.runCommand('undo-rename');
    h.assert((await listed(folder)).includes('tale.html'), 'undo-rename changed the folder');
  });

  await t('a case-only Change Name, notes.txt to Notes.txt', async () => {
    const { folder } = await site([['notes.txt', 'Buy milk\n']]);
    await askRename('notes.txt', 'Notes.txt');
    press(document.activeElement, 'Enter');
    await waitToast('Name changed.');
    const names = await listed(folder);
    h.assert(names.includes('Notes.txt') && !names.includes('notes.txt'), 'the folder holds ' + names.join(', '));
    h.eq(h.activeTab().name, 'Notes.txt', 'the tab');
    h.eq(await h.readDisk(folder + '/Notes.txt'), 'Buy milk\n', 'the text');
  });

  await t('a practice tab cannot be renamed', async () => {
    await h.flows.__openContent({ id: 'test', name: 'Practice', files: [{ name: 'practice.html', code: '<h1>Hi</h1>\n', hidden: false }] }, 'practice');
    await h.until(() => h.activeTab(), 'the practice tab');
    tabs.syncMenu();
    h.eq(tabs.menuState.renamable, false, 'renamable');
    h.runCommand('rename');
    h.eq(h.S.renaming, null, 'the menu command opened a field');
    await h.wait(600);
    const main = h.$('tab-list').querySelector('.tab.active .tab-name');
    main.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    main.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
    h.eq(h.S.renaming, null, 'a click opened a field');
    const button = h.$('tab-list').querySelector('.tab.active .tab-main');
    button.focus();
    press(button, 'Enter');
    h.eq(h.S.renaming, null, 'Enter opened a field');
  });

  await t('Tab to Keep the old name and Enter changes nothing on disk', async () => {
    const { folder } = await site(await comic(), ['index.html', 'story.html']);
    await askRename('story.html', 'tale.html');
    for (let i = 0; i < 6 && document.activeElement?.textContent.trim() !== 'Keep the old name'; i++) press(document.activeElement ?? document.body, 'Tab');
    h.eq(document.activeElement?.textContent.trim(), 'Keep the old name', 'the focused button');
    press(document.activeElement, 'Enter');
    await h.dialogGone();
    h.assert((await listed(folder)).includes('story.html'), 'story.html was renamed');
    h.eq(h.activeTab().name, 'story.html', 'the tab');
    h.assert(toast().hidden, 'a toast shows');
    await h.until(() => h.view.hasFocus, 'the focus back in the editor');
  });

  await t('the Change Name field stays open through an auto-save that clears a dot', async () => {
    await site(await comic(), ['index.html']);
    h.S.prefs.autosave = true;
    h.typeAfter('<h1>', 'x');
    const input = openField('index.html');
    typeName(input, 'home.html');
    await h.until(() => !isChanged(h.activeTab()), 'the auto-save', 3500);
    h.assert(h.S.renaming?.input.isConnected, 'the field went');
    h.eq(h.S.renaming.input.value, 'home.html', 'the field text');
    h.eq(document.activeElement, h.S.renaming.input, 'the focus');
    press(h.S.renaming.input, 'Escape');
    h.eq(h.S.renaming, null, 'the field after Escape');
    h.eq(h.activeTab().name, 'index.html', 'the name');
    await h.until(() => h.view.hasFocus, 'the focus in the editor');
  });

  await t('the Change Name field gives the copy-table line for a taken or bad name, and Enter then does nothing', async () => {
    await site([
      ['a.html', '<h1>A</h1>\n'],
      ['b.html', '<h1>B</h1>\n'],
    ]);
    const input = openField('a.html');
    await h.until(() => tipText() === FIRST_TIP, 'the first tip');
    const cases = [
      ['b.html', 'You already have a file called b.html.', 'true'],
      ['a/b.txt', 'A name cannot have / in it.', 'true'],
      ['', 'Type a name first.', 'true'],
      ['My Page.html', 'You will get my-page.html.', 'false'],
    ];
    for (const [typed, tip, invalid] of cases) {
      typeName(input, typed);
      await h.until(() => tipText() === tip, () => 'the tip for ' + JSON.stringify(typed) + ': ' + tipText());
      h.eq(input.getAttribute('aria-invalid'), invalid, 'aria-invalid for ' + typed);
      if (invalid === 'true') {
        press(input, 'Enter');
        await h.wait(300);
        h.assert(!h.isDialogOpen() && h.S.renaming, 'Enter did something for ' + typed);
      }
    }
    typeName(input, 'a.html');
    press(input, 'Enter');
    await h.until(() => h.S.renaming === null, 'the field to close');
    h.assert(!h.isDialogOpen(), 'a dialog opened');
    h.eq(h.activeTab().name, 'a.html', 'the name');
  });

  await t('Change Name from app.ts to app.tsx reads TSX, so valid TSX shows no bracket hint', async () => {
    await site([['app.ts', 'const hello = () => <b>hi</b>;\nexport default hello;\n']]);
    const hasJsx = () => {
      let found = false;
      h.S.E.ensureSyntaxTree(h.view.state, h.view.state.doc.length, 1000)?.iterate({
        enter: (node) => {
          if (/^JSX/.test(node.name)) found = true;
        },
      });
      return found;
    };
    h.assert(!hasJsx(), 'the .ts tab reads JSX');
    await askRename('app.ts', 'app.tsx');
    press(document.activeElement, 'Enter');
    await waitToast('Name changed.');
    h.eq(h.activeTab().language, 'typescript', 'the language');
    await h.until(hasJsx, 'a JSX element in the tree');
    await h.wait(1200);
    h.assert(!h.S.ed.hintActive(h.view.state), 'a mistake hint shows');
    h.assert(!h.view.dom.querySelector('.hint-box'), 'a hint box shows');
  });
}
