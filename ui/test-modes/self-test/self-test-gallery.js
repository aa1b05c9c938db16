// The self-test rows of the template gallery: which templates this engine shows, the gallery
// dialog (hover, filters, Back), and every template opened, used as a site, saved and reopened.
import { invoke } from '../../shell/api.js';
import { until, wait } from '../test-kit.js';
import { cancelDialog } from '../../dialogs/dialog-frame.js';
import { showTemplateDialog, templatePreviewUrl } from '../../dialogs/dialogs.js';

const isPage = (name) => /\.html?$/i.test(name);
const firstCustomProperty = (css) => css.match(/:root\s*\{\s*(--[\w-]+)\s*:\s*([^;]+);/);
const localPictures = (html) => [...html.matchAll(/<img\s[^>]*src="([^":]+)"/g)].map((m) => m[1]);

// The templates this engine shows, as the New dialog gets them.
async function shownTemplates(h) {
  const all = (await invoke('samples')) ?? [];
  return all.filter((s) => s.group === 'template' && h.flows.shownHere(s));
}

// Opens New, then the gallery; gives the gallery's parts and the pending flow.
async function openGallery(h) {
  const flow = h.flows.newFlow();
  await h.waitDialog('What do you want to make?');
  h.click('Template gallery');
  await until(() => h.dialogRoot?.querySelector('.dlg-templates'), 'the template gallery');
  const root = h.dialogRoot;
  return {
    flow,
    root,
    rows: [...root.querySelectorAll('.tpl-row')],
    chips: [...root.querySelectorAll('.tpl-chip')],
    heads: [...root.querySelectorAll('.tpl-cat')],
    name: root.querySelector('.tpl-name'),
    big: root.querySelector('.tpl-big'),
  };
}

const rowId = (row) => JSON.parse(row.dataset.answer).id;
// Shown and within the side's visible box, or in a side the learner can scroll to it.
function readable(item, side) {
  const r = item.getBoundingClientRect();
  const box = side.getBoundingClientRect();
  if (!(r.width > 0 && r.height > 0)) return false;
  if (r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5) return true;
  return /auto|scroll/.test(getComputedStyle(side).overflowY) && side.scrollHeight > side.clientHeight;
}
const loaded = (img) => img.complete && img.naturalWidth > 0;

async function backToNew(h) {
  h.click('Back');
  await until(
    () => h.dialogRoot?.querySelector('.dlg-820:not(.dlg-templates)') && document.activeElement?.textContent.includes('Template gallery'),
    'the New dialog with the focus on the gallery row',
  );
}

async function openTemplate(h, t) {
  const content = await invoke('open_sample', { id: t.id });
  if (!content) throw new Error(t.id + ' did not open');
  await h.flows.__openContent(content, 'sample');
  await h.settle();
  return { content, project: h.activeProject() };
}

// Shows the page of a tab and waits until the page is that page.
async function showTab(h, tab) {
  h.switchTo(tab.path);
  await h.settle();
}

async function picturesLoad(h, where, html) {
  let count = 0;
  for (const src of localPictures(html)) {
    await until(async () => ((await h.probe(`img[src="${src}"]`)).natural ?? 0) > 0, where + ': the picture ' + src);
    count++;
  }
  return count;
}

const markedPage = async (h) => {
  const answer = await h.probe('a[aria-current="page"]');
  if (!answer.found) return null;
  const m = answer.html.match(/<a href="([^"]+)" aria-current="page">/);
  return m ? m[1] : null;
};

// `least` holds the runner's MIN_TEMPLATES.
export async function galleryTests(h, least) {
  const { MIN_TEMPLATES } = least;
  const { t } = h;

  await t('a template that needs CSS this Mac lacks stays out of the gallery (D11)', async () => {
    const shown = h.flows.shownHere;
    h.eq(shown({ id: 'a' }), true, 'no needs');
    h.eq(shown({ id: 'b', needs: [] }), true, 'empty needs');
    h.eq(shown({ id: 'c', needs: ['display: grid', 'gap: 16px'] }), true, 'supported needs');
    h.eq(shown({ id: 'd', needs: ['display: grid', 'display: wobbly-boxes'] }), false, 'an unsupported condition');
    h.eq(shown({ id: 'e', needs: ['display: ((grid'] }), false, 'a malformed condition');
    const all = (await invoke('samples')).filter((s) => s.group === 'template');
    h.assert(all.length >= MIN_TEMPLATES, 'only ' + all.length + ' templates ship');
    const hidden = all.filter((s) => !shown(s)).map((s) => s.id);
    h.eq(hidden.join(' '), '', 'templates this engine hides');
  });

  await t('the template gallery: hover shows each preview fast, Back returns to New', async () => {
    const templates = await shownTemplates(h);
    const g = await openGallery(h);
    h.assert(g.rows.length >= MIN_TEMPLATES, 'only ' + g.rows.length + ' rows');
    h.eq(g.rows.length, templates.length, 'rows for the shown templates');
    const byId = new Map(templates.map((x) => [x.id, x]));
    let slowest = 0;
    let slowestId = '';
    for (const row of [...g.rows].reverse()) {
      const tpl = byId.get(rowId(row));
      row.scrollIntoView({ block: 'nearest' });
      const thumb = row.querySelector('.tpl-thumb');
      await until(() => loaded(thumb), 'the thumbnail of ' + tpl.id);
      const started = performance.now();
      row.dispatchEvent(new MouseEvent('mouseenter'));
      const url = templatePreviewUrl(tpl, 'previews');
      await until(() => g.name.textContent === tpl.title && g.big.src === url && loaded(g.big), 'the big preview of ' + tpl.id);
      const ms = performance.now() - started;
      if (ms > slowest) [slowest, slowestId] = [ms, tpl.id];
      h.eq(g.root.querySelector('.tpl-layout').textContent, tpl.layout, tpl.id + ' layout');
      const lines = [...g.root.querySelectorAll('.tpl-shows li')];
      h.eq(lines.map((li) => li.textContent).join('|'), tpl.shows.join('|'), tpl.id + ' shows');
      const side = g.root.querySelector('.tpl-side');
      const cut = [g.root.querySelector('.tpl-what'), ...lines].filter((item) => !readable(item, side));
      h.eq(cut.map((item) => item.textContent).join('|'), '', tpl.id + ': lines of the side that cannot be read');
      h.eq(g.rows.filter((r) => r.tabIndex === 0).length, 1, tpl.id + ': tab stops');
      h.eq(row.tabIndex, 0, tpl.id + ' is the tab stop');
    }
    h.assert(slowest < 400, 'the slowest preview, ' + slowestId + ', took ' + Math.round(slowest) + ' ms');
    await backToNew(h);
    cancelDialog();
    await g.flow;
    h.eq(h.S.tabs.length, 0, 'tabs after Cancel');
  });

  await t('the template gallery filters by kind, and keeps the filter after Back', async () => {
    const templates = await shownTemplates(h);
    const category = new Map(templates.map((x) => [x.id, x.category]));
    let g = await openGallery(h);
    try {
      h.eq(g.chips[0].dataset.filter, 'all', 'the first chip');
      h.eq(g.chips[0].querySelector('.tpl-count').textContent, String(g.rows.length), 'the count on all');
      for (const chip of g.chips) {
        const id = chip.dataset.filter;
        chip.click();
        const shown = g.rows.filter((r) => !r.hidden);
        h.eq(String(shown.length), chip.querySelector('.tpl-count').textContent, id + ' count');
        if (id !== 'all') h.assert(shown.every((r) => category.get(rowId(r)) === id), id + ' shows another kind');
        h.eq(g.chips.filter((c) => c.getAttribute('aria-pressed') === 'true').map((c) => c.dataset.filter).join(' '), id, 'pressed chips');
        h.eq(g.heads.some((head) => !head.hidden), id === 'all', id + ': category headings shown');
        h.eq(shown[0].tabIndex, 0, id + ': the first row is the tab stop');
        h.eq(g.name.textContent, templates.find((x) => x.id === rowId(shown[0])).title, id + ': the side');
      }
      const picked = g.chips[g.chips.length - 1];
      picked.click();
      const firstId = rowId(g.rows.find((r) => !r.hidden));
      await backToNew(h);
      h.click('Template gallery');
      await until(() => h.dialogRoot?.querySelector('.dlg-templates'), 'the gallery again');
      g = { ...g, root: h.dialogRoot, chips: [...h.dialogRoot.querySelectorAll('.tpl-chip')] };
      h.eq(g.chips.find((c) => c.getAttribute('aria-pressed') === 'true')?.dataset.filter, picked.dataset.filter, 'the kept filter');
      await until(() => document.activeElement?.classList.contains('tpl-row'), 'the focus on a row');
      h.eq(rowId(document.activeElement), firstId, 'the focused row');
    } finally {
      h.dialogRoot?.querySelector('.tpl-chip[data-filter="all"]')?.click();
      cancelDialog();
      await g.flow;
    }
  });

  // Our own row: the gallery's shadow is a picture; photographed with it and with the
  // engine's own shadow in its place, for tests/blackbox/gallery_shadow_test.sh to compare.
  await t('the gallery draws its shadow as a picture of the dialogs\' own shadow', async () => {
    const templates = await shownTemplates(h);
    const answer = showTemplateDialog(templates);
    const own = document.createElement('style');
    try {
      const box = h.dialogRoot.querySelector('.dlg-templates');
      await until(() => loaded(box.querySelector('.tpl-big')), 'the first big preview');
      h.eq(getComputedStyle(box).boxShadow, 'none', 'the engine draws no shadow');
      h.assert(/dialog-shadow\.png/.test(getComputedStyle(box, '::before').borderImageSource), 'the shadow picture is not used');
      await wait(600);
      const r = box.getBoundingClientRect();
      await invoke('write_log_file', { name: 'gallery-shadow.txt', text: [r.left, r.top, r.right, r.bottom].map(Math.round).join(' ') + '\n' });
      h.assert(await invoke('test_snapshot', { name: 'gallery-shadow-picture.png' }), 'no picture with the shadow picture');
      own.textContent = '.dlg-templates::before { display: none; } .dlg.dlg-templates { box-shadow: var(--dlg-shadow); }';
      document.head.append(own);
      await wait(600);
      h.assert(await invoke('test_snapshot', { name: 'gallery-shadow-engine.png' }), "no picture with the engine's shadow");
    } finally {
      own.remove();
      cancelDialog();
      await answer;
    }
  });

  await t('every template opens, and all its pages, pictures and style load', async () => {
    let pictures = 0;
    for (const tpl of await shownTemplates(h)) {
      const { content, project } = await openTemplate(h, tpl);
      h.eq(h.baseName(h.activeTab().path), 'index.html', tpl.id + ' opens on');
      const css = content.files.find((f) => f.name === 'style.css').code;
      const [, prop, value] = firstCustomProperty(css);
      for (const file of content.files.filter((f) => isPage(f.name))) {
        const where = tpl.id + '/' + file.name;
        await showTab(h, h.tabNamed(project, file.name));
        h.eq(await markedPage(h), file.name, where + ': the marked page');
        h.eq((await h.probe('html', prop)).value.trim(), value.trim(), where + ': ' + prop);
        pictures += await picturesLoad(h, where, file.code);
      }
      await h.flows.__closeAllNow();
    }
    h.assert(pictures >= 1, 'no template showed a picture');
  });

  await t('every template works as a site: each page is a tab, its menu goes there and home again, and each page takes the typing', async () => {
    for (const tpl of await shownTemplates(h)) {
      const { content, project } = await openTemplate(h, tpl);
      const texts = content.files.filter((f) => !f.hidden);
      h.eq(h.tabsOf(project).map((tab) => h.baseName(tab.path)).join(' '), texts.map((f) => f.name).join(' '), tpl.id + ' tabs');
      const pages = texts.filter((f) => isPage(f.name)).map((f) => f.name);
      for (const page of pages.slice(1)) {
        await h.clickLink(`.menu a[href="${page}"]`);
        await until(() => h.baseName(h.activeTab().path) === page, tpl.id + ': the tab of ' + page);
        h.eq(await markedPage(h), page, tpl.id + ': the page shown');
        h.typeAfter('<h1>', 'Zq ');
        await until(async () => (await h.probe('h1')).text.startsWith('Zq '), tpl.id + '/' + page + ': the typing');
        await h.clickLink('.menu a[href="index.html"]');
        await until(() => h.baseName(h.activeTab().path) === 'index.html', tpl.id + ': home from ' + page);
      }
      const style = h.tabNamed(project, 'style.css');
      await showTab(h, style);
      for (const page of [...pages.slice(1), pages[0]]) {
        await h.clickLink(`.menu a[href="${page}"]`);
        await until(async () => (await markedPage(h)) === page, tpl.id + ': ' + page + ' behind style.css');
        h.eq(h.activeTab().path, style.path, tpl.id + ': the active tab');
      }
      await h.flows.__closeAllNow();
    }
  });

  await t('a saved site opened by one page: a link opens the next page as a tab, and home again', async () => {
    const tpl = (await shownTemplates(h)).find((x) => x.id === 'template-comic');
    h.assert(tpl, 'no template-comic');
    const { project } = await openTemplate(h, tpl);
    const folder = await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    await h.flows.__closeAllNow();
    await h.flows.__openList([folder + '/index.html']);
    await h.settle();
    h.eq(h.S.tabs.length, 1, 'tabs after opening one page');
    await h.clickLink('.menu a[href="story.html"]');
    await until(() => h.baseName(h.activeTab().path) === 'story.html', 'story.html as a tab');
    h.eq(h.S.tabs.length, 2, 'tabs after the link');
    await h.clickLink('.menu a[href="index.html"]');
    await until(() => h.baseName(h.activeTab().path) === 'index.html', 'home again');
  });

  await t('a link to a place on another page opens that page and goes to the place', async () => {
    const tpl = (await shownTemplates(h)).find((x) => x.id === 'template-treasure-hunt');
    h.assert(tpl, 'no template-treasure-hunt');
    await openTemplate(h, tpl);
    await h.clickLink('a[href="clues.html#far"]');
    await until(() => h.baseName(h.activeTab().path) === 'clues.html', 'the clues page');
    await until(async () => (await h.probe('#far')).url.endsWith('#far'), 'the address to end in #far');
  });

  await t('every template can be changed and saved, and opens again from its folder with its pictures', async () => {
    let most = null;
    for (const tpl of await shownTemplates(h)) {
      const { content, project } = await openTemplate(h, tpl);
      const style = h.tabNamed(project, 'style.css');
      await showTab(h, style);
      const css = content.files.find((f) => f.name === 'style.css').code;
      const [whole, prop, value] = firstCustomProperty(css);
      h.replace(whole, whole.replace(value, '#123456'));
      for (const file of content.files.filter((f) => isPage(f.name))) {
        await showTab(h, h.tabNamed(project, file.name));
        await until(async () => (await h.probe('html', prop)).value.trim() === '#123456', tpl.id + '/' + file.name + ': the new colour');
      }
      const folder = await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
      const listed = (await invoke('test_list_folder', { path: folder })).map((e) => (typeof e === 'string' ? e : e.name));
      for (const file of content.files) h.assert(listed.includes(file.name), tpl.id + ': ' + file.name + ' is not in the folder');
      h.assert((await h.readDisk(folder + '/style.css')).includes(prop + ': #123456;'), tpl.id + ': the saved style');
      const pictures = content.files.filter((f) => f.picture).length;
      if (!most || pictures > most.pictures) most = { tpl, folder, pictures, content };
      await h.flows.__closeAllNow();
    }
    const pages = most.content.files.filter((f) => isPage(f.name));
    await h.flows.__openList(pages.map((f) => most.folder + '/' + f.name));
    await h.settle();
    let count = 0;
    for (const file of pages) {
      const tab = h.S.tabs.find((x) => x.path === most.folder + '/' + file.name);
      await showTab(h, tab);
      count += await picturesLoad(h, most.tpl.id + '/' + file.name + ' from disk', file.code);
    }
    h.eq(count, most.pictures, 'pictures loaded from disk');
  });
}

