// Self-test suite: the + button's New File dialog, its chips, hints and the
// names it refuses, and the left toolbar at the narrowest window.
import { folderWith, diskText } from './self-test-flows.js';

const PAGE = '<!doctype html>\n<html>\n<head>\n  <title>A</title>\n</head>\n<body>\n  <h1>A</h1>\n</body>\n</html>\n';

const squash = (text) => text.replace(/\s+/g, ' ').trim();

// The dialog's parts while it is open.
function newFileDialog(h) {
  const root = h.dialogRoot;
  const radios = [...root.querySelectorAll('input[type="radio"]')];
  const face = (radio) => squash(radio.closest('.nf-chip')?.querySelector('.nf-face')?.textContent ?? '');
  return {
    radios,
    faces: radios.map(face),
    chosen: () => face(radios.find((r) => r.checked) ?? radios[0]),
    field: root.querySelector('#nf-name'),
    ending: () => {
      const end = root.querySelector('.field-ext');
      return end && !end.hidden ? end.textContent : '';
    },
    hint: () => squash(root.querySelector('.nf-hint')?.textContent ?? ''),
    make: () => [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Make the file'),
    pick(label) {
      const radio = radios.find((r) => face(r).startsWith(label));
      if (!radio) throw new Error('no chip ' + label);
      radio.click();
    },
  };
}

async function openDialog(h) {
  const flow = h.flows.addFileFlow();
  await h.waitDialog('Make a new file');
  return { flow, d: newFileDialog(h) };
}

// Types the name and waits for the hint the dialog gives for it.
async function typeName(h, d, name, hint) {
  h.setField('#nf-name', name);
  await h.until(() => d.hint() === hint, () => 'the hint ' + JSON.stringify(hint) + ' for ' + name + ', got ' + JSON.stringify(d.hint()));
}

async function makeFile(h, flow, name) {
  await h.clickOn('Make the file');
  await flow;
  const tab = h.activeTab();
  h.eq(tab?.name, name, 'the new tab');
  return tab;
}

async function projectWith(h, files, open) {
  const folder = await folderWith(h, files);
  await h.flows.__openList(open.map((name) => folder + '/' + name));
  return { folder, project: h.activeProject() };
}

export async function newFileTests(h) {
  const { t, eq, assert } = h;

  await t('+ makes a page with starter text and an empty .py file with Other', async () => {
    await projectWith(h, [['a.html', PAGE]], ['a.html']);
    const add = h.$('tab-add');
    eq(add.getAttribute('aria-label'), 'Make a new file', 'the + label');
    eq(add.title, 'Make a new file', 'the + title');
    let { flow, d } = await openDialog(h);
    eq(d.radios.length, 5, 'native radio buttons');
    eq(h.dialogRoot.querySelector('[role="radiogroup"]')?.getAttribute('aria-label'), 'Kind of file', 'the group label');
    eq(d.faces.join(' | '), 'Web page .html | Style .css | Script .js | Text .txt | Other', 'the chips');
    eq(d.chosen(), 'Web page .html', 'the first chip in a project with a page');
    const page = await makeFile(h, flow, 'planets.html');
    assert(/<html/i.test(page.state.doc.toString()), 'no starter text: ' + JSON.stringify(page.state.doc.toString()));

    ({ flow, d } = await openDialog(h));
    d.pick('Other');
    await h.until(() => d.hint() === 'Type the whole name with its ending, like notes.md.', () => 'the Other hint, got ' + d.hint());
    eq(d.ending(), '', 'the Other ending');
    eq(d.field.value, '', 'the Other field');
    await typeName(h, d, 'game.py', 'You will get game.py.');
    const game = await makeFile(h, flow, 'game.py');
    eq(game.state.doc.toString(), '', 'game.py text');
    eq(game.kind, 'code', 'game.py kind');
    eq(game.language, 'python', 'game.py language');
  });

  await t('Script with game.js gives game.js, and a project with no page starts on Text', async () => {
    await projectWith(h, [['todo.txt', 'milk\n']], ['todo.txt']);
    const { flow, d } = await openDialog(h);
    eq(d.chosen(), 'Text .txt', 'the first chip');
    await h.until(() => d.field.value === 'notes', () => 'the default name, got ' + JSON.stringify(d.field.value));
    eq(d.ending(), '.txt', 'the ending');
    d.pick('Script');
    await typeName(h, d, 'game.js', 'You will get game.js.');
    const tab = await makeFile(h, flow, 'game.js');
    eq(tab.language, 'javascript', 'game.js language');
  });

  await t('Other with notes.md gives notes.md, and a name with no dot is a text file', async () => {
    await projectWith(h, [['a.html', PAGE]], ['a.html']);
    let { flow, d } = await openDialog(h);
    d.pick('Other');
    await typeName(h, d, 'notes.md', 'You will get notes.md.');
    eq(h.dialogRoot.querySelector('.nf-hint code')?.textContent, 'notes.md', 'the name as code');
    const notes = await makeFile(h, flow, 'notes.md');
    eq(notes.language, 'markdown', 'notes.md language');
    ({ flow, d } = await openDialog(h));
    d.pick('Other');
    await typeName(h, d, 'README', 'You will get README.');
    const readme = await makeFile(h, flow, 'README');
    eq(readme.language, 'text', 'README language');
    eq(readme.state.doc.toString(), '', 'README text');
  });

  await t('a taken name or a bad name blocks the button with the copy-table line', async () => {
    await projectWith(h, [['a.html', PAGE], ['on-disk.txt', 'here\n']], ['a.html']);
    const { flow, d } = await openDialog(h);
    d.pick('Other');
    const cases = [
      ['on-disk.txt', 'You already have a file called on-disk.txt.', false],
      ['ON-DISK.TXT', 'You already have a file called ON-DISK.TXT.', false],
      ['a/b.txt', 'A name cannot have / in it.', false],
      ['notes.', 'A name cannot end with a dot.', false],
      ['a.html', 'You already have a file called a.html.', false],
      ['fine.html', 'You will get fine.html.', true],
    ];
    for (const [name, hint, usable] of cases) {
      await typeName(h, d, name, hint);
      eq(!d.make().disabled, usable, name + ': the button');
    }
    h.click('Cancel');
    await flow;
    eq(h.S.tabs.length, 1, 'tabs after Cancel');
  });

  await t('a file from the + is on disk only after Save, and Save never overwrites one copied in (C4, C9)', async () => {
    const { folder } = await projectWith(h, [['a.html', PAGE]], ['a.html']);
    let { flow, d } = await openDialog(h);
    d.pick('Script');
    await typeName(h, d, 'game', 'You will get game.js.');
    const game = await makeFile(h, flow, 'game.js');
    h.setDoc('let score = 0;\n');
    const listed = async () => (await h.invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name));
    assert(!(await listed()).includes('game.js'), 'game.js is on disk before Save');
    assert(await h.runCommand('save'), 'Save did not succeed');
    eq(await diskText(h, game.path), 'let score = 0;\n', 'game.js on disk');

    ({ flow, d } = await openDialog(h));
    d.pick('Text');
    await typeName(h, d, 'later', 'You will get later.txt.');
    const later = await makeFile(h, flow, 'later.txt');
    h.setDoc('mine\n');
    await h.invoke('test_write_bytes', { path: later.path, bytes: [...new TextEncoder().encode('outside\n')] });
    const saving = h.runCommand('save');
    await h.waitDialog('There is already a file called later.txt');
    h.click('Keep working');
    eq(await saving, false, 'the Save result');
    eq(await diskText(h, later.path), 'outside\n', 'the outside text');
    assert(h.$('tab-list').querySelector(`.tab.dirty[data-path="${CSS.escape(later.path)}"]`), 'later.txt lost its dot');
  });

  await t('at a 960 px window the side button stays inside the left toolbar', async () => {
    const $ = h.$;
    eq($('btn-new').textContent.trim(), 'New project', 'the first toolbar button');
    const state = await h.invoke('test_window_state');
    const before = [state?.width ?? 1280, state?.height ?? 800];
    try {
      await h.invoke('test_set_window_size', { width: 960, height: before[1] });
      await h.until(() => Math.abs(innerWidth - 960) <= 1, () => 'the page 960 px wide (it is ' + innerWidth + ')', 3000);
      const part = document.querySelector('.tb-left').getBoundingClientRect();
      const side = $('btn-side').getBoundingClientRect();
      assert(side.right <= part.right + 0.5, 'the side button ends at ' + side.right + ', the left toolbar at ' + part.right);
      assert(side.left >= $('btn-save').getBoundingClientRect().right, 'the side button is not right of Save');
      for (const id of ['btn-new', 'btn-open', 'btn-save']) {
        const button = $(id);
        assert(button.scrollWidth <= button.clientWidth, id + ' cuts its label');
      }
    } finally {
      await h.invoke('test_set_window_size', { width: before[0], height: before[1] });
    }
  });
}
