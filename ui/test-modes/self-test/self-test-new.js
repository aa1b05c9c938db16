// Self-test rows of new work: the New dialog with its two ways and samples,
// new projects, files made with +, and Save on work that has no folder yet.
import { folderWith, diskText } from './self-test-flows.js';

const squash = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
const dialogText = (h) => squash(h.dialogRoot?.textContent);
const saveLabel = (h) => h.$('btn-save')?.querySelector('.label')?.textContent ?? '';
const SAMPLES = ['Space poster', 'Space club website', 'My hobby page', 'Pancake recipe', 'Photo gallery'];

// Starts New and answers it by clicking the button that holds `label`.
async function newWork(h, label) {
  const flow = h.flows.newFlow();
  await h.waitDialog('What do you want to make?');
  await h.clickOn(label);
  await flow;
  await h.settle();
  return h.activeProject();
}

// Starts + and waits for its dialog; gives the flow's promise wrapped, so that
// awaiting this does not wait for the flow itself.
async function plus(h) {
  const flow = h.flows.addFileFlow();
  await h.waitDialog('Make a new file');
  return { flow };
}

async function nameHint(h, name, hint) {
  h.setField('#nf-name', name);
  await h.until(
    () => squash(h.dialogRoot.querySelector('.nf-hint')?.textContent) === hint,
    () => 'the hint ' + JSON.stringify(hint) + ', got ' + JSON.stringify(squash(h.dialogRoot?.querySelector('.nf-hint')?.textContent)),
  );
}

function pickChip(h, label) {
  const radio = [...h.dialogRoot.querySelectorAll('input[type="radio"]')].find((r) =>
    squash(r.closest('.nf-chip')?.textContent).startsWith(label),
  );
  if (!radio) throw new Error('no chip ' + label);
  radio.click();
}

// Row 42.
export async function newDialogTests(h) {
  await h.t('New shows both ways and five samples, each with a working page', async () => {
    let flow = h.flows.newFlow();
    await h.waitDialog('What do you want to make?');
    for (const words of ['Style inside the page', 'Style in a separate file', ...SAMPLES]) {
      h.assert(dialogText(h).includes(words), 'the New dialog lacks ' + words);
    }
    h.click('Cancel');
    await flow;
    h.eq(h.S.tabs.length, 0, 'tabs after Cancel');
    for (const title of SAMPLES) {
      const project = await newWork(h, title);
      h.eq(project?.kind, 'sample', title + ': the project kind');
      h.assert((await h.probe('h1')).found, title + ': no h1 on the page');
      if (title === 'Photo gallery') {
        await h.until(async () => (await h.probe('img')).natural > 0, 'a gallery picture to load');
      }
      await h.flows.__closeAllNow();
    }
  });
}

// Rows 52 to 55.
export async function newProjectTests(h) {
  const { t, eq, assert, until } = h;

  await t('New project cards work: one file, then two files', async () => {
    let project = await newWork(h, 'Style inside the page');
    eq(h.tabsOf(project).length, 1, 'tabs of one file');
    eq(project.kind, 'new', 'the project kind');
    assert(h.$('tab-list').querySelector('.tab.dirty'), 'no unsaved dot');
    eq(h.$('status-text').textContent, 'Not saved yet', 'the status line');
    await h.flows.__closeAllNow();
    project = await newWork(h, 'Style in a separate file');
    eq(h.tabsOf(project).length, 2, 'tabs of two files');
    eq((await h.probe('h1', 'color')).value, 'rgb(0, 128, 128)', 'the heading colour');
  });

  await t('editing style.css changes both pages', async () => {
    const project = await h.sample('space-club');
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.replace('color: gold', 'color: rgb(1, 2, 3)');
    for (const page of ['my-page.html', 'planets.html']) {
      h.switchTo(h.tabNamed(project, page).path);
      await until(async () => (await h.probe('h1', 'color')).value === 'rgb(1, 2, 3)', page + ': the new colour');
    }
  });

  await t('+ adds a page and a CSS file, and the tick adds a working link', async () => {
    const project = await newWork(h, 'Style in a separate file');
    let { flow } = await plus(h);
    await nameHint(h, 'My Moon', 'You will get my-moon.html.');
    await h.clickOn('Make the file');
    await flow;
    const moon = h.activeTab();
    eq(moon.name, 'my-moon.html', 'the new page');
    assert(/<title>My [Mm]oon<\/title>/.test(moon.state.doc.toString()), 'the title: ' + moon.state.doc.toString().slice(0, 200));
    await h.settle();
    eq(h.baseName(h.P.showing ?? ''), 'my-moon.html', 'the page shown');
    const page = h.pageTabOf(project);
    ({ flow } = await plus(h));
    pickChip(h, 'Style');
    await nameHint(h, 'extra', 'You will get extra.css.');
    await h.clickOn('Make the file');
    await flow;
    eq(h.activeTab().name, 'extra.css', 'the new style file');
    assert(page.state.doc.toString().includes('href="extra.css"'), page.name + ' has no link to extra.css');
    h.setDoc('h1 { color: rgb(4, 5, 6); }\n');
    h.switchTo(page.path);
    await until(async () => (await h.probe('h1', 'color')).value === 'rgb(4, 5, 6)', 'the new style on ' + page.name);
  });

  await t('a taken name is refused with a reason', async () => {
    await h.openContent('Taken', [['a.html', '<!doctype html>\n<h1>A</h1>\n']]);
    const { flow } = await plus(h);
    await nameHint(h, 'a', 'You already have a file called a.html.');
    const make = [...h.dialogRoot.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Make the file');
    assert(make.disabled, 'Make the file is on');
    h.click('Cancel');
    await flow;
  });

  // Our own row: a file that has no tab yet still holds its name.
  await t('the name of a hidden picture is taken for a new file, and the sample still saves', async () => {
    const project = await h.sample('gallery');
    const hidden = project.hiddenFiles.map((file) => file.name).sort().join(', ');
    eq(hidden, 'boat.jpg, sun.jpg, tree.jpg', 'the hidden files');
    const { flow } = await plus(h);
    pickChip(h, 'Other');
    for (const name of ['sun.jpg', 'TREE.jpg']) {
      await nameHint(h, name, 'You already have a file called ' + name + '.');
      const make = [...h.dialogRoot.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Make the file');
      assert(make.disabled, 'Make the file is on for ' + name);
    }
    await nameHint(h, 'sky.jpg', 'You will get sky.jpg.');
    h.click('Cancel');
    await flow;
    const folder = await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    const listed = (await h.invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name)).sort();
    eq(listed.join(', '), 'boat.jpg, gallery.html, style.css, sun.jpg, tree.jpg', 'the saved folder');
  });
}

// Row 64.
export async function untouchedSaveTests(h) {
  await h.t('Save on an untouched sample opens the dialog', async () => {
    await h.until(() => saveLabel(h) !== 'Saved!', 'the label of an earlier save to go', 2000);
    await h.sample('pancakes');
    let saidSaved = false;
    const watch = setInterval(() => (saidSaved ||= saveLabel(h) === 'Saved!'), 10);
    try {
      const saving = h.runCommand('save');
      await h.waitDialog('Save your project');
      h.click('Cancel');
      h.eq(await saving, false, 'the Save result');
      h.assert(!saidSaved, 'the button said Saved!');
    } finally {
      clearInterval(watch);
    }
  });
}

// Row 66.
export async function plusCssTests(h) {
  await h.t('+ CSS with the tick in a saved project styles the page at once', async () => {
    const folder = await folderWith(h, [['a.html', '<!doctype html>\n<html>\n<head>\n  <title>A</title>\n</head>\n<body>\n  <h1>A</h1>\n</body>\n</html>\n']]);
    await h.flows.__openList([folder + '/a.html']);
    await h.settle();
    const page = h.activeTab();
    const { flow } = await plus(h);
    pickChip(h, 'Style');
    await h.until(() => h.dialogRoot.querySelector('#nf-name')?.value === 'more-style', 'the default name');
    await nameHint(h, 'look', 'You will get look.css.');
    h.assert(squash(h.dialogRoot.textContent).includes('Link it to a.html, so the page uses it'), 'no tick sentence');
    await h.clickOn('Make the file');
    await flow;
    const css = h.activeTab();
    h.eq(css.name, 'look.css', 'the new file');
    h.setDoc('h1 { color: rgb(7, 8, 9); }\n');
    await h.until(async () => (await h.probe('h1', 'color')).value === 'rgb(7, 8, 9)', 'the page styled at once');
    const listed = (await h.invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name));
    h.assert(!listed.includes('look.css'), 'look.css is on disk before Save');
    h.assert(await h.runCommand('save'), 'Save did not succeed');
    h.eq(await diskText(h, folder + '/look.css'), 'h1 { color: rgb(7, 8, 9); }\n', 'look.css on disk');
    h.assert((await diskText(h, page.path)).includes('href="look.css"'), 'the page on disk has no link');
  });
}
