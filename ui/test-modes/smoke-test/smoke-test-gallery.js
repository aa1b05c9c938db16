// The smoke test's steps through the template gallery, worked as a person would:
// hover every row, try the filters, open the second template, use its menu, change it and save it.
import { invoke } from '../../shell/api.js';
import { nextFrame } from '../test-kit.js';
import { clickOn, hoverOn, must, probe, typeText } from './smoke-kit.js';

const MIN_TEMPLATES = 42;

const loaded = (img) => Boolean(img) && img.complete && img.naturalWidth > 0;
const rowName = (row) => JSON.parse(row.dataset.answer).id.replace(/^template-/, '');

async function markedPage(preview) {
  const answer = await probe(preview, 'a[aria-current="page"]');
  const m = answer.found ? answer.html.match(/<a href="([^"]+)" aria-current="page">/) : null;
  return m ? m[1] : null;
}

export async function gallerySteps({ step, until, assert, eq, S, preview, $, clickAfter, key }) {
  const root = () => $('dialog-root');
  const buttonWith = (text) => [...(root()?.querySelectorAll('button') ?? [])].find((b) => b.textContent.includes(text));
  const gallery = () => root()?.querySelector('.dlg-templates');
  const rows = () => [...(root()?.querySelectorAll('.tpl-row') ?? [])];
  const activeTab = () => S.tabs.find((tab) => tab.path === S.activePath);
  let openedId = null;

  await step('Template gallery shows a preview under the mouse', async () => {
    await clickOn(must($('btn-new'), 'the toolbar New'), 'the toolbar New');
    await until(() => root()?.textContent.includes('What do you want to make?'), 'the New dialog');
    await clickOn(must(buttonWith('Template gallery'), 'the gallery row'), 'the gallery row');
    await until(gallery, 'the template gallery');
    const all = must(root().querySelector('.tpl-chip[data-filter="all"]'), 'the chip all');
    eq(all.getAttribute('aria-pressed'), 'true', 'the chip all is pressed');
    assert(rows().length >= MIN_TEMPLATES, 'only ' + rows().length + ' rows');
    const big = root().querySelector('.tpl-big');
    const name = root().querySelector('.tpl-name');
    for (const row of rows()) {
      row.scrollIntoView({ block: 'nearest' });
      await nextFrame();
      await hoverOn(row, 'the row ' + rowName(row));
      const title = row.querySelector('.row-title').textContent;
      await until(() => loaded(row.querySelector('.tpl-thumb')), 'the thumbnail of ' + rowName(row));
      await until(
        () => name.textContent === title && big.src.endsWith('/previews/' + rowName(row) + '.webp') && loaded(big),
        'the big preview of ' + rowName(row),
      );
    }
    for (const chip of root().querySelectorAll('.tpl-chip')) {
      await clickOn(chip, 'the chip ' + chip.dataset.filter);
      const shown = rows().filter((r) => !r.hidden).length;
      eq(String(shown), chip.querySelector('.tpl-count').textContent, chip.dataset.filter + ' rows');
    }
    await clickOn(all, 'the chip all');
    await hoverOn(rows()[1], 'row 2');
    await until(() => name.textContent === rows()[1].querySelector('.row-title').textContent, 'row 2 in the side');
  });

  await step('Back from the gallery, then a template opens', async () => {
    await clickOn(must(buttonWith('Back'), 'Back'), 'Back');
    await until(() => !gallery() && document.activeElement?.textContent.includes('Template gallery'), 'the focus on the gallery row');
    await clickOn(document.activeElement, 'the gallery row');
    await until(gallery, 'the template gallery again');
    const second = rows()[1];
    openedId = JSON.parse(second.dataset.answer).id;
    second.scrollIntoView({ block: 'nearest' });
    await clickOn(second, 'the second template');
    await until(() => !root()?.children.length && activeTab()?.name === 'index.html', 'index.html of the template');
    eq(await markedPage(preview), 'index.html', 'the marked page');
    await until(async () => ((await probe(preview, 'img')).natural ?? 0) > 0, 'its first picture');
  });

  await step('The template menu opens each page in its tab, and the home link goes back', async () => {
    const project = activeTab().projectId;
    const pages = S.tabs.filter((tab) => tab.projectId === project && /\.html$/.test(tab.name));
    assert(pages.length >= 3, 'only ' + pages.length + ' page tabs');
    eq(pages[0].name, 'index.html', 'the first page tab');
    for (const page of [...pages.slice(1), pages[0]]) {
      await preview.__click(`.menu a[href="${page.name}"]`);
      await until(() => S.activePath === page.path, page.name + ' as the active tab');
      await until(async () => (await markedPage(preview)) === page.name, page.name + ' as the marked page');
    }
  });

  await step('Change the template and save it', async () => {
    const project = activeTab().projectId;
    const style = S.tabs.find((tab) => tab.projectId === project && tab.name === 'style.css');
    const tabEl = [...document.querySelectorAll('[data-path]')].find((el) => el.dataset.path === style.path);
    await clickOn(must(tabEl, 'the style.css tab'), 'the style.css tab');
    await until(() => S.activePath === style.path, 'style.css as the active tab');
    const [, prop, value] = S.ed.view.state.doc.toString().match(/:root\s*\{\s*(--[\w-]+)\s*:\s*([^;]+);/);
    await clickAfter(prop + ': ' + value, 'the first colour');
    for (let i = 0; i < value.length; i++) key('Backspace');
    typeText('#123456');
    await until(async () => (await probe(preview, 'html', prop)).value.trim() === '#123456', 'the new colour on the page');
    const scratch = await invoke('test_temp_folder', { name: 'smoke-template' });
    S.prefs.savePlace = scratch;
    await clickOn(must($('btn-save'), 'the toolbar Save'), 'the toolbar Save');
    await until(() => root()?.textContent.includes('Save your project'), 'the Save dialog');
    const field = must(root().querySelector('input'), 'the name field');
    field.focus();
    field.select();
    typeText('Smoke template');
    await clickOn(must(buttonWith('Save my project'), 'Save my project'), 'Save my project');
    const folder = scratch + '/Smoke template';
    await until(() => S.tabs.filter((tab) => tab.projectId === project).every((tab) => tab.path.startsWith(folder + '/')), 'the tabs in the saved folder', 8000);
    const listed = (await invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name));
    const content = await invoke('open_sample', { id: openedId });
    assert(content?.files?.length, 'no files for ' + openedId);
    for (const file of content.files) assert(listed.includes(file.name), file.name + ' is not in the saved folder');
    await invoke('test_delete_tree', { path: scratch }).catch(() => {});
  });
}

