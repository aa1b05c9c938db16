// Own rows for pages kept alive out of sight: a project shown again, or closed
// and opened again, shows its page without a new load, with every change made
// meanwhile; files changed on disk meanwhile, and a style text that is no
// longer open, still give what a fresh load gives.
import { wait } from '../test-kit.js';
import { traceCalls } from '../../shell/api.js';
import { compareWithFresh, stateDifference, withFreshLoads } from './self-test-morph.js';
import { KEPT_FRAMES } from '../../preview/preview-frames.js';

const bytesOf = (text) => [...new TextEncoder().encode(text)];
const GREEN = 'rgb(0, 128, 0)';
const BLUE = 'rgb(0, 0, 255)';
const RED = 'rgb(255, 0, 0)';

const HOME = '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Home</h1>\n<img src="dot.svg" alt="dot">\n';
const dot = (width) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="20"><rect width="${width}" height="20" fill="teal"/></svg>\n`;

// A saved project of a page, its style sheet and a picture, opened as two tabs.
async function openSite(h, heading = 'Home') {
  const saved = await h.disk(null, [
    ['index.html', HOME.replace('Home', heading)],
    ['style.css', `h1 { color: ${GREEN}; }\n`],
    ['dot.svg', dot(40)],
  ]);
  const paths = [saved.folder + '/index.html', saved.folder + '/style.css'];
  await h.flows.__openList(paths);
  h.showRight('page');
  await h.settle();
  return { folder: saved.folder, page: h.S.tabs.find((tab) => tab.path === paths[0]), paths };
}

// A saved project of two pages, both open, the first shown: only the first page
// links extra.css, so taking the second page's document back to the first needs it loaded.
async function openPages(h) {
  const saved = await h.disk(null, [
    ['index.html', HOME.replace('<link', '<link rel="stylesheet" href="extra.css">\n<link') + '<p>Text</p>\n'],
    ['about.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>About</h1>\n'],
    ['style.css', `h1 { color: ${GREEN}; }\n`],
    ['extra.css', `p { color: ${RED}; }\n`],
    ['dot.svg', dot(40)],
  ]);
  const paths = ['index.html', 'about.html', 'style.css'].map((name) => saved.folder + '/' + name);
  await h.flows.__openList(paths);
  h.showRight('page');
  await h.settle();
  return { folder: saved.folder, paths };
}

const inSight = (el) => el.isConnected && getComputedStyle(el).visibility !== 'hidden';

// The address the page's document was loaded at: a new load gives a new one.
const address = async (h) => (await h.probe(null)).url;

// A text change made to a tab that is not shown, as a rename's rewrite makes it.
function changeText(tab, from, to) {
  const text = tab.state.doc.toString();
  const at = text.indexOf(from);
  if (at < 0) throw new Error(from + ' is not in ' + tab.name);
  const changes = { from: at, to: at + from.length, insert: to };
  if (tab.view) tab.view.dispatch({ changes });
  else tab.state = tab.state.update({ changes }).state;
}

const frameCount = (h) => h.$('page-frame-wrap').querySelectorAll('iframe').length;

export async function keptPageTests(h) {
  const { t } = h;

  await t('a page of another project comes back as it was left, with the changes made meanwhile, and no new load', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openSite(h);
      const first = await address(h);
      const style = h.S.tabs.find((tab) => tab.path === site.paths[1]);
      await openSite(h, 'Other');
      h.eq((await h.probe('h1')).text, 'Other', 'the other project shows');
      changeText(site.page, 'Home', 'Home again');
      changeText(style, GREEN, BLUE);
      h.switchTo(site.page.path);
      h.eq(await address(h), first, 'the address of the page shown again');
      h.eq((await h.probe('h1')).text, 'Home again', 'the heading changed meanwhile');
      h.eq((await h.probe('h1', 'color')).value, BLUE, 'the style changed meanwhile');
      const problem = await compareWithFresh(h, fresh, site.page);
      if (problem) throw new Error(problem);
    }));

  await t('a kept page of another project shown again is named in the header at once', async () => {
    await h.openContent('Moon club', [['moon.html', '<!doctype html>\n<h1>Moon</h1>\n']]);
    const moon = h.S.tabs.find((tab) => tab.name === 'moon.html');
    await h.openContent('Sun club', [['sun.html', '<!doctype html>\n<h1>Sun</h1>\n']]);
    h.eq((await h.probe('h1')).text, 'Sun', 'the other project shows');
    changeText(moon, 'Moon', 'Moon again');
    h.switchTo(moon.path);
    h.assert(h.P.out !== null, 'the text changed meanwhile is on its way to the kept page');
    h.eq(h.$('page-label').textContent, 'Showing moon.html', 'the header right after the switch');
    h.eq((await h.probe('h1')).text, 'Moon again', 'the heading changed meanwhile');
    h.eq(h.$('page-label').textContent, 'Showing moon.html', 'the header once the page answered');
  });

  await t('a template opened as a project is on its way to its page before its tabs are drawn, and shows what a fresh load shows', () =>
    withFreshLoads(h, async (fresh) => {
      await h.openContent('Moon club', [['moon.html', '<!doctype html>\n<h1>Moon</h1>\n']]);
      const templates = ((await h.invoke('samples')) ?? []).filter((s) => s.group === 'template');
      h.assert(templates.length > 0, 'no templates');
      const content = await h.invoke('open_sample', { id: templates[0].id });
      // The addresses of the frames as the strip is first drawn for the new project.
      let atDrawn = null;
      const strip = new MutationObserver(() => {
        atDrawn ??= [...h.$('page-frame-wrap').querySelectorAll('iframe')].map((el) => el.getAttribute('src') ?? '');
      });
      strip.observe(h.$('tab-list'), { childList: true, subtree: true });
      let project;
      try {
        project = await h.flows.__openContent(content, 'sample');
      } finally {
        strip.disconnect();
      }
      const page = h.pageTabOf(project);
      const wanted = h.preview.urlFor(page.path, 0).split('?')[0];
      h.eq(atDrawn?.some((src) => src.split('?')[0] === wanted), true, 'the page asked for as the tabs were drawn (' + atDrawn + ')');
      const problem = await compareWithFresh(h, fresh, page);
      if (problem) throw new Error(problem);
    }));

  await t("a page served from its project's own texts is live as its frame's load ends, and shows what a fresh load shows", () =>
    withFreshLoads(h, async (fresh) => {
      await h.openContent('Moon club', [['moon.html', '<!doctype html>\n<h1>Moon</h1>\n']]);
      const files = [
        ['star.html', '<!doctype html>\n<link rel="stylesheet" href="star.css">\n<h1>Star</h1>\n'],
        ['star.css', `h1 { color: ${GREEN}; }\n`],
      ];
      const content = { id: 'test', name: 'Star club', files: files.map(([name, code]) => ({ name, code, hidden: false })) };
      const project = await h.flows.__openContent(content, 'new');
      const page = h.pageTabOf(project);
      const wanted = h.preview.urlFor(page.path, 0).split('?')[0];
      const el = [...h.$('page-frame-wrap').querySelectorAll('iframe')].find((f) => (f.getAttribute('src') ?? '').split('?')[0] === wanted);
      h.assert(el, 'no frame on its way to ' + wanted);
      // Runs after the preview's own listener of the same event.
      const atLoad = new Promise((resolve) => el.addEventListener('load', () => resolve(h.P.phase), { once: true }));
      h.eq(await atLoad, 'live', 'the preview as the load ends');
      h.eq((await h.probe('h1', 'color')).value, GREEN, 'the style of the page');
      const problem = await compareWithFresh(h, fresh, page);
      if (problem) throw new Error(problem);
    }));

  await t('a page kept out of sight loads afresh when a file of its folder changed on disk meanwhile', async () => {
    const site = await openSite(h);
    await h.until(async () => (await h.probe('img')).natural === 40, 'the picture at first, 40 wide');
    const first = await address(h);
    await openSite(h, 'Other');
    await wait(1100);
    h.assert(await h.invoke('test_write_bytes', { path: site.folder + '/dot.svg', bytes: bytesOf(dot(60)) }), 'dot.svg was not written');
    h.switchTo(site.page.path);
    await h.until(async () => (await h.probe('img')).natural === 60, 'the new picture, 60 wide');
    h.assert((await address(h)) !== first, 'the page was not loaded again');
  });

  await t('a page kept out of sight whose folder changed while the window was away loads afresh, and never shows the old files', async () => {
    const site = await openSite(h);
    const first = await address(h);
    await openSite(h, 'Other');
    await wait(1100);
    h.assert(await h.invoke('test_write_bytes', { path: site.folder + '/dot.svg', bytes: bytesOf(dot(60)) }), 'dot.svg was not written');
    await h.preview.onWindowFocused();
    h.switchTo(site.page.path);
    h.eq(h.P.phase, 'loading', 'the page at once after the switch');
    await h.settle();
    h.eq((await h.probe('img')).natural, 60, 'the new picture');
    h.assert((await address(h)) !== first, 'the page was not loaded again');
  });

  await t('a page kept out of sight comes back with no new load after the window was away, its folder unchanged', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openSite(h);
      const first = await address(h);
      await openSite(h, 'Other');
      await h.preview.onWindowFocused();
      h.switchTo(site.page.path);
      await h.settle();
      h.eq(await address(h), first, 'the address of the page shown again');
      h.eq((await h.probe('img')).natural, 40, 'the picture');
      const problem = await compareWithFresh(h, fresh, site.page);
      if (problem) throw new Error(problem);
    }));

  await t('a page kept out of sight takes no pointer and no focus, and assistive tools skip it', async () => {
    await openSite(h);
    h.$('preview').focus();
    await openSite(h, 'Other');
    const shown = h.$('preview');
    const kept = [...h.$('page-frame-wrap').querySelectorAll('iframe')].filter((el) => el !== shown);
    h.assert(kept.length > 0, 'no page was kept');
    for (const el of kept) {
      const look = getComputedStyle(el);
      const seen = JSON.stringify([look.visibility, look.pointerEvents, el.getAttribute('aria-hidden'), el.tabIndex]);
      h.eq(seen, JSON.stringify(['hidden', 'none', 'true', -1]), 'a kept frame: visibility, pointer, aria-hidden, tab index');
      h.assert(document.activeElement !== el, 'the focus is in a kept frame');
    }
    const box = shown.getBoundingClientRect();
    h.eq(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2), shown, 'the element under the pointer');
  });

  await t('a style tab closed unsaved while its page is out of sight leaves the page its style on disk', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openSite(h);
      h.switchTo(site.paths[1]);
      h.replace(GREEN, RED);
      h.switchTo(site.page.path);
      h.eq((await h.probe('h1', 'color')).value, RED, 'the unsaved style');
      await openSite(h, 'Other');
      const closing = h.flows.closeTabFlow(site.paths[1]);
      await h.waitDialog('Save style.css before closing?');
      h.click("Don't save");
      await closing;
      h.switchTo(site.page.path);
      h.eq((await h.probe('h1', 'color')).value, GREEN, 'the style on disk');
      const problem = await compareWithFresh(h, fresh, site.page);
      if (problem) throw new Error(problem);
    }));

  await t('a saved project closed and opened again shows its page as it was, with no new load', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openSite(h);
      await openSite(h, 'Other');
      h.switchTo(site.page.path);
      await h.settle();
      const first = await address(h);
      for (const path of site.paths) await h.flows.closeTabFlow(path);
      h.assert(!h.S.tabs.some((tab) => site.paths.includes(tab.path)), 'a tab of the site is still open');
      await h.flows.__openList(site.paths);
      h.eq(h.activeTab()?.path, site.page.path, 'the page opened again');
      h.eq(await address(h), first, 'the address of the page opened again');
      h.eq((await h.probe('h1', 'color')).value, GREEN, 'the style');
      const problem = await compareWithFresh(h, fresh, h.activeTab());
      if (problem) throw new Error(problem);
    }));

  // The same page, and a page of two whose frame went to the other page as the first closed.
  for (const [what, open] of [['a saved project', openSite], ['a saved project of two pages', openPages]]) {
    await t(`${what} closed and opened again is live on its kept page in the step that shows its tabs, asking nothing after`, () =>
      withFreshLoads(h, async (fresh) => {
        const site = await open(h);
        await openSite(h, 'Other');
        h.switchTo(site.paths[0]);
        await h.settle();
        const first = await address(h);
        for (const path of site.paths) await h.flows.closeTabFlow(path);
        await h.settle();
        // What the preview shows once the step that draws the new tabs is over.
        let atShown = null;
        const calls = [];
        const strip = new MutationObserver(() => {
          const page = h.S.tabs.find((tab) => tab.path === site.paths[0]);
          if (atShown || !page) return;
          atShown = { phase: h.P.phase, project: h.P.projectId, ownText: h.P.shownDoc === page.state.doc, out: h.P.out, calls: calls.length };
        });
        strip.observe(h.$('tab-list'), { childList: true, subtree: true });
        traceCalls(calls);
        try {
          await h.flows.__openList(site.paths);
          await h.settle();
        } finally {
          traceCalls(null);
          strip.disconnect();
        }
        const wanted = { phase: 'live', project: h.activeTab().projectId, ownText: true, out: null };
        h.eq(JSON.stringify({ ...atShown, calls: undefined }), JSON.stringify(wanted), 'the preview as the tabs were shown');
        const after = calls.slice(atShown.calls).map((call) => call.name).filter((name) => ['add_root', 'folder_stamp', 'set_buffers'].includes(name));
        h.eq(after.join(' '), '', 'asked after the tabs were shown');
        h.eq(await address(h), first, 'the address of the page opened again');
        const problem = await compareWithFresh(h, fresh, h.activeTab());
        if (problem) throw new Error(problem);
      }));
  }

  await t('a saved project whose style was changed and saved, closed and opened again, shows its page as it was, with no new load', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openSite(h);
      h.switchTo(site.paths[1]);
      h.replace(GREEN, BLUE);
      h.switchTo(site.page.path);
      h.eq((await h.probe('h1', 'color')).value, BLUE, 'the style typed');
      h.eq(await h.flows.saveFlow(), true, 'the Save');
      const first = await address(h);
      for (const path of site.paths) await h.flows.closeTabFlow(path);
      await h.flows.__openList(site.paths);
      h.eq(await address(h), first, 'the address of the page opened again');
      h.eq((await h.probe('h1', 'color')).value, BLUE, 'the style');
      // The page holds the style as sent, the text of the file on disk.
      const style = h.S.tabs.find((tab) => tab.path === site.paths[1]).state.doc.toString();
      const live = await h.preview.__probe(null, null, { state: true });
      const problem = stateDifference(live?.state, await fresh.state(site.page.path, h.activeTab().state.doc.toString(), (name) => (name === 'style.css' ? style : null)));
      if (problem) throw new Error(problem);
    }));

  await t('a saved project of two pages closed page by page and opened again shows its first page with no new load, never the other page', () =>
    withFreshLoads(h, async (fresh) => {
      const site = await openPages(h);
      const first = await address(h);
      const el = h.$('preview');
      for (const path of site.paths) await h.flows.closeTabFlow(path);
      // From the open on, the kept frame is in sight only with the page's own text in it.
      const seen = [];
      let watching = true;
      const look = () => {
        if (!watching) return;
        if (inSight(el) && h.P.shownDoc !== h.activeTab()?.state.doc) seen.push(h.P.phase + ' ' + (h.P.outKind ?? 'nothing') + ' out');
        requestAnimationFrame(look);
      };
      look();
      try {
        await h.flows.__openList(site.paths);
        await h.settle();
      } finally {
        watching = false;
      }
      h.eq(seen.join(', '), '', 'the kept frame in sight before its text was in');
      h.eq(await address(h), first, 'the address of the page opened again');
      h.eq((await h.probe('h1')).text, 'Home', 'the heading');
      h.eq((await h.probe('p', 'color')).value, RED, 'the style of the sheet only the first page links');
      const problem = await compareWithFresh(h, fresh, h.activeTab());
      if (problem) throw new Error(problem);
    }));

  await t('a saved project of two pages whose style changed on disk while it was closed opens again with the style on disk', async () => {
    const site = await openPages(h);
    const first = await address(h);
    for (const path of site.paths) await h.flows.closeTabFlow(path);
    await wait(1100);
    h.assert(await h.invoke('test_write_bytes', { path: site.folder + '/style.css', bytes: bytesOf(`h1 { color: ${BLUE}; }\n`) }), 'style.css was not written');
    await h.flows.__openList(site.paths);
    h.eq((await h.probe('h1', 'color')).value, BLUE, 'the style on disk');
    h.assert((await address(h)) !== first, 'the page was not loaded again');
  });

  await t('a saved project opened again with a file that cannot be read shows the style on disk once the message is answered', async () => {
    const saved = await h.disk(null, [['index.html', HOME], ['style.css', `h1 { color: ${GREEN}; }\n`], ['dot.svg', dot(40)]]);
    // "café" and a line feed in Latin-1, there from the start.
    h.assert(await h.invoke('test_write_bytes', { path: saved.folder + '/latin.txt', bytes: [0x63, 0x61, 0x66, 0xe9, 0x0a] }), 'latin.txt was not written');
    const site = { folder: saved.folder, paths: ['index.html', 'style.css'].map((name) => saved.folder + '/' + name) };
    await h.flows.__openList(site.paths);
    h.showRight('page');
    await h.settle();
    site.page = h.S.tabs.find((tab) => tab.path === site.paths[0]);
    await openSite(h, 'Other');
    h.switchTo(site.page.path);
    await h.settle();
    const first = await address(h);
    for (const path of site.paths) await h.flows.closeTabFlow(path);
    await h.settle();
    const opening = h.flows.__openList([...site.paths, site.folder + '/latin.txt']);
    await h.waitDialog('Trelvik cannot read this file.');
    // The style changes while the message waits for its answer.
    await wait(1100);
    h.assert(await h.invoke('test_write_bytes', { path: site.folder + '/style.css', bytes: bytesOf(`h1 { color: ${BLUE}; }\n`) }), 'style.css was not written');
    // The kept page, with the old style, never comes back: the preview loads as the tabs are shown.
    let atShown = null;
    const strip = new MutationObserver(() => {
      if (atShown === null && h.S.tabs.some((tab) => tab.path === site.page.path)) atShown = h.P.phase;
    });
    strip.observe(h.$('tab-list'), { childList: true, subtree: true });
    try {
      h.click('OK');
      await opening;
      await h.settle();
    } finally {
      strip.disconnect();
    }
    h.eq(atShown, 'loading', 'the preview as the tabs were shown');
    h.eq((await h.probe('h1', 'color')).value, BLUE, 'the style on disk');
    h.assert((await address(h)) !== first, 'the page was not loaded again');
  });

  await t('the page of a project without a folder is let go when the project closes: nothing can bring it back', async () => {
    const site = await openSite(h);
    const unsaved = await h.flows.__openContent({ id: 'test', name: 'Unsaved', files: [{ name: 'index.html', code: '<h1>Unsaved</h1>\n', hidden: false }] }, 'sample');
    h.showRight('page');
    await h.settle();
    h.eq((await h.probe('h1')).text, 'Unsaved', 'the unsaved page shows');
    const gone = h.$('preview');
    for (const tab of h.S.tabs.filter((tab) => tab.projectId === unsaved.id)) await h.flows.closeTabFlow(tab.path);
    h.eq(h.activeTab()?.projectId, site.page.projectId, 'the project shown after');
    await h.settle();
    h.eq((await h.probe('h1')).text, 'Home', 'the page shown after');
    h.assert(!gone.isConnected, 'the closed project\'s page is still in the document');
  });

  await t('only a few pages are kept alive, however many projects were shown', async () => {
    for (let i = 0; i < KEPT_FRAMES + 3; i++) await openSite(h, 'Page ' + i);
    await h.settle();
    // The shown frame and the kept ones.
    h.assert(frameCount(h) <= 1 + KEPT_FRAMES, frameCount(h) + ' frames for ' + (KEPT_FRAMES + 3) + ' projects shown');
  });
}
