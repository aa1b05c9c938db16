// Smoke steps of new work, samples, saving and closing, done through the
// window as a person would: clicks at the centre of what shows, typing with
// the web view's own text insertion.
import { invoke } from '../../shell/api.js';
import { byText, clickOn, describe, must, probe, shown, typeText, until } from './smoke-kit.js';
import { assert } from '../test-kit.js';

const $ = (id) => document.getElementById(id);
const root = () => $('dialog-root');
const tabElement = (path) => [...$('tab-list').querySelectorAll('.tab')].find((el) => el.dataset.path === path) ?? null;
const dialogSays = (text) => !root().hidden && root().textContent.replace(/\s+/g, ' ').includes(text);

async function fromNew(label) {
  await clickOn(must($('btn-new'), 'the toolbar New'), 'the toolbar New');
  await until(() => dialogSays('What do you want to make?'), 'the New dialog');
  await clickOn(must(byText(label, root()), label), label);
  await until(() => root().hidden, 'the New dialog to close');
}

// Steps 4 to 8.
export async function newDialogSteps({ step, S, preview, key, clickAfter, lineWith }) {
  await step('Welcome sample button', async () => {
    await clickOn(must($('w-sample'), 'the sample button'), 'the sample button');
    await until(() => dialogSays('Space club website'), 'the New dialog listing Space club website');
    await clickOn(must(byText('Cancel', root()), 'Cancel'), 'Cancel');
    await until(() => root().hidden, 'the dialog to close');
    must($('welcome-start'), 'the Welcome block');
  });

  await step('New dialog', async () => {
    await clickOn(must($('btn-new'), 'the toolbar New'), 'the toolbar New');
    for (const words of ['Style inside the page', 'Style in a separate file', 'Space poster', 'Photo gallery']) {
      await until(() => dialogSays(words), 'the New dialog to show ' + words);
    }
    await clickOn(must(byText('Cancel', root()), 'Cancel'), 'Cancel');
    await until(() => root().hidden, 'the dialog to close');
  });

  await step('Style inside the page opens', async () => {
    await clickOn(must($('w-new'), 'the Welcome New button'), 'the Welcome New button');
    await until(() => dialogSays('What do you want to make?'), 'the New dialog');
    await clickOn(must(byText('Style inside the page', root()), 'Style inside the page'), 'Style inside the page');
    await until(() => root().hidden && S.tabs.length === 1, 'one tab');
    await until(() => must($('code-panel'), 'the code panel'), 'the code panel');
    await until(() => lineWith('<h1'), 'a line with an h1');
    await until(() => must($('page-panel'), 'the page panel'), 'the page panel');
    await until(async () => (await probe(preview, 'h1')).found, 'an h1 on the page');
  });

  await step('Typing changes the page', async () => {
    await clickAfter('teal;">My new page', 'after the heading text');
    typeText(' and more');
    await until(async () => (await probe(preview, 'h1')).text === 'My new page and more', 'the new heading on the page');
    await until(() => tabElement(S.activePath)?.querySelector('.tab-dot'), 'the not-saved dot');
  });

  await step('Mistake hint for an unfinished tag', async () => {
    key('Enter');
    typeText('<h2>Unfinished');
    await until(() => shown(S.ed.view.dom.querySelector('.hint-box')), 'a mistake hint', 4000);
  });
}

// Steps 18 to 23.
export async function projectSteps({ step, S, preview, key, clickAfter, lineWith }) {
  await step('Style in a separate file opens two tabs', async () => {
    const before = S.tabs.length;
    await fromNew('Style in a separate file');
    await until(() => S.tabs.length === before + 2, 'two more tabs');
    await until(async () => (await probe(preview, 'h1', 'color')).value === 'rgb(0, 128, 128)', 'the heading in teal from style.css');
  });

  await step('Editing style.css changes the page', async () => {
    const active = S.tabs.find((t) => t.path === S.activePath);
    const css = S.tabs.find((t) => t.projectId === active?.projectId && t.name === 'style.css');
    const tab = css ? tabElement(css.path) : null;
    await clickOn(must(tab?.querySelector('.tab-main'), 'the style.css tab'), 'the style.css tab');
    await clickAfter('teal', 'after teal');
    for (let i = 0; i < 4; i++) key('Backspace');
    typeText('red');
    await until(async () => (await probe(preview, 'h1', 'color')).value === 'rgb(255, 0, 0)', 'the heading in red');
  });

  await step('A sample opens', async () => {
    await fromNew('Space club website');
    await until(() => S.projects.get(S.tabs.find((t) => t.path === S.activePath)?.projectId)?.kind === 'sample', 'a sample project');
    await until(async () => (await probe(preview, 'h1')).found, 'an h1 on the page');
  });

  await step('Photo gallery shows its pictures', async () => {
    await fromNew('Photo gallery');
    await until(async () => (await probe(preview, 'img')).natural > 0, 'a picture to load', 8000);
  });

  await step('Width buttons', async () => {
    const full = (await probe(preview, 'body')).w;
    await clickOn(must($('w-phone'), 'the phone width button'), 'the phone width button');
    await until(async () => (await probe(preview, 'body')).w < 500, 'the page narrower than 500 px');
    await clickOn(must($('w-full'), 'the full width button'), 'the full width button');
    await until(async () => (await probe(preview, 'body')).w > 550 && (await probe(preview, 'body')).w >= full - 1, 'the page wide again');
  });

  await step('Text size', async () => {
    const view = S.ed.view;
    const size = S.prefs.textSize;
    // What the editor reckons a line is against what a line of it really is.
    const measured = () => {
      const line = lineWith('<body>');
      return line && Math.abs(view.defaultLineHeight - line.getBoundingClientRect().height) <= 1.5;
    };
    await until(measured, 'a <body> line as high as the editor reckons');
    const before = view.defaultLineHeight;
    await clickOn(must($('size-plus'), 'the bigger text button'), 'the bigger text button');
    await until(() => S.prefs.textSize === size + 1, 'the text size ' + (size + 1));
    await until(() => view.defaultLineHeight > before && measured(), 'the editor to measure the higher lines');
    await clickAfter('<body>', 'after <body>');
    await clickOn(must($('size-minus'), 'the smaller text button'), 'the smaller text button');
    await until(() => S.prefs.textSize === size, 'the text size ' + size + ' again');
    await until(() => Math.abs(view.defaultLineHeight - before) <= 1.5 && measured(), 'the lines as high as before');
  });
}

// Steps 28 and 29.
export async function newFileSteps({ step, S, snapshot }) {
  await step('Make a new file from the +', async () => {
    await fromNew('Style inside the page');
    await clickOn(must($('tab-add'), 'the + button'), 'the + button');
    await until(() => dialogSays('Make a new file'), 'the New File dialog');
    const field = must(root().querySelector('#nf-name'), 'the name field');
    field.focus();
    field.select();
    typeText('about');
    await until(() => dialogSays('You will get about.html.'), 'the hint for about.html');
    await snapshot('make-a-new-file-dialog');
    await clickOn(must(byText('Make the file', root()), 'Make the file'), 'Make the file');
    await until(() => S.tabs.some((tab) => tab.path === S.activePath && tab.name === 'about.html'), 'about.html to open');
  });

  await step('Many tabs stay readable', async () => {
    const tabs = [...$('tab-list').querySelectorAll('.tab')];
    assert(tabs.length >= 5, 'only ' + tabs.length + ' tabs');
    const strip = $('tab-list').getBoundingClientRect();
    const inside = (box) => box.left >= strip.left - 0.5 && box.right <= strip.right + 0.5;
    const active = must(tabElement(S.activePath), 'the active tab');
    assert(inside(active.getBoundingClientRect()), 'the active tab is cut off by the edge of the strip');
    for (const tab of tabs) {
      if (!inside(tab.getBoundingClientRect())) continue;
      const name = tab.querySelector('.tab-name');
      const width = name ? name.getBoundingClientRect().width : 0;
      assert(width >= 40, 'the tab ' + describe(tab) + ' shows only ' + Math.round(width) + ' px of its name');
    }
  });
}

// Steps 30 and 31.
export async function saveSteps({ step, S, scratch, clickAfter }) {
  await step('Save the project', async () => {
    if (!scratch) throw new Error('no temp folder for the save');
    S.prefs.savePlace = scratch;
    await clickOn(must($('btn-save'), 'the toolbar Save'), 'the toolbar Save');
    await until(() => dialogSays('Save your project'), 'the Save dialog');
    const field = must(root().querySelector('#save-name'), 'the name field');
    field.focus();
    field.select();
    typeText('Smoke club');
    await until(() => !byText('Save my project', root())?.disabled, 'the Save button to be on');
    await clickOn(must(byText('Save my project', root()), 'Save my project'), 'Save my project');
    await until(() => root().hidden, 'the Save dialog to close', 8000);
    const listed = await invoke('test_list_folder', { path: scratch + '/Smoke club' });
    if (!listed.map((e) => (typeof e === 'string' ? e : e.name)).includes('about.html')) throw new Error('about.html is not in the folder');
  });

  await step('Closing a changed tab asks first', async () => {
    const active = S.tabs.find((t) => t.path === S.activePath);
    const page = S.tabs.find((t) => t.projectId === active?.projectId && t.name === 'my-page.html');
    await clickOn(must(page ? tabElement(page.path)?.querySelector('.tab-main') : null, 'the my-page.html tab'), 'the my-page.html tab');
    await clickAfter('</h1>', 'after </h1>');
    typeText(' ');
    // The strip is drawn again once the unsaved dot shows.
    await until(() => tabElement(S.activePath)?.classList.contains('dirty'), 'the unsaved dot');
    await new Promise((resolve) => requestAnimationFrame(resolve));
    await clickOn(must(tabElement(S.activePath)?.querySelector('.tab-close'), 'the close button'), 'the close button');
    await until(() => dialogSays('before closing?'), 'the save question');
    await clickOn(must(byText('Keep working', root()), 'Keep working'), 'Keep working');
    await until(() => root().hidden, 'the question to close');
    if (!S.tabs.some((t) => t.path === S.activePath)) throw new Error('the tab closed');
  });
}
