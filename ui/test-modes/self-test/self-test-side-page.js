// Own tests of the page the My page side chooses and of its header: coming
// back to the window (19, 20), the browser hint (37) and the mistake hint (81).
import { wait } from '../test-kit.js';
import { isMac } from '../../shell/platform.js';
import { stampArgs } from '../../shell/state.js';

const bytesOf = (text) => [...new TextEncoder().encode(text)];

// A project on disk, opened as tabs.
async function onDisk(h, files) {
  const saved = await h.disk(null, files);
  const paths = files.map(([name]) => saved.folder + '/' + name);
  await h.flows.__openList(paths);
  await h.until(() => paths.every((p) => h.S.tabs.some((tab) => tab.path === p)), 'the files to open');
  h.showRight('page');
  await h.settle();
  return saved.folder;
}

// 19 and 20, after 18.
export async function focusTests(h) {
  const { t } = h;

  await t('window focus with nothing changed does not reload, also right after a Save', async () => {
    await onDisk(h, [['a.html', '<!doctype html>\n<h1>Focus</h1>\n']]);
    const loadId = h.P.loadId;
    await h.preview.onWindowFocused();
    await wait(200);
    h.eq(h.P.loadId, loadId, 'the load id after a focus');
    h.typeAfter('<h1>Focus', ' here');
    await h.settle();
    await h.flows.saveFlow();
    await h.settle();
    const saved = h.P.loadId;
    await h.preview.onWindowFocused();
    await wait(200);
    h.eq(h.P.loadId, saved, 'the load id after a Save and a focus');
    h.eq((await h.probe('h1')).text, 'Focus here', 'the page');
  });

  await t('a picture put in the folder shows when the window comes back', async () => {
    const folder = await onDisk(h, [['a.html', '<!doctype html>\n<h1>Dot</h1>\n<img src="dot.svg" alt="dot">\n']]);
    h.eq((await h.probe('img')).natural, 0, 'the missing picture');
    await wait(1100);
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="teal"/></svg>\n';
    h.assert(await h.invoke('test_write_bytes', { path: folder + '/dot.svg', bytes: bytesOf(svg) }), 'dot.svg was not written');
    const loadId = h.P.loadId;
    await h.preview.onWindowFocused();
    await h.until(() => h.P.loadId > loadId, 'a reload after the focus');
    await h.until(async () => (await h.probe('img')).natural === 40, 'the picture 40 wide');
  });

  // Our own row: the stamp a focus compares with is the folder as the open read
  // it and as the Save left it, in place when either ends.
  await h.t('an open and a Save leave the stamp of the folder as they read and wrote it, and a change outside after a Save shows on focus', async () => {
    const saved = await h.disk(null, [['a.html', '<!doctype html>\n<h1>Stamp</h1>\n<img src="dot.svg" alt="dot">\n']]);
    await h.flows.__openList([saved.folder + '/a.html']);
    const project = h.activeProject();
    const now = () => h.invoke('folder_stamp', stampArgs(project));
    h.assert(project.stamp > 0, 'the open left no stamp');
    h.eq(project.stamp, await now(), 'the stamp as the open ends');
    const opened = project.stamp;
    await wait(1100);
    h.typeAfter('<h1>Stamp', ' kept');
    h.eq(await h.flows.saveFlow(), true, 'the Save');
    h.assert(project.stamp > opened, 'the Save left the stamp it found');
    h.eq(project.stamp, await now(), 'the stamp as the Save ends');
    await h.settle();
    await wait(1100);
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="teal"/></svg>\n';
    h.assert(await h.invoke('test_write_bytes', { path: saved.folder + '/dot.svg', bytes: bytesOf(svg) }), 'dot.svg was not written');
    const loadId = h.P.loadId;
    await h.preview.onWindowFocused();
    await h.until(() => h.P.loadId > loadId, 'a reload after the focus');
    await h.until(async () => (await h.probe('img')).natural === 40, 'the picture 40 wide');
  });
}

// 37, after 36.
export async function browserHintTests(h) {
  const { t } = h;

  await t('a page with a script says to open it in the browser, and the words open it there', async () => {
    const folder = await onDisk(h, [['game.html', '<!doctype html>\n<h1>Game</h1>\n<script>let score = 0;</script>\n']]);
    const hint = h.$('page-hint');
    await h.until(() => hint.title === h.preview.SCRIPT_HINT, () => 'the script hint, not ' + JSON.stringify(hint.title));
    const browser = isMac ? 'Safari' : 'your browser';
    h.assert(h.preview.SCRIPT_HINT.endsWith('Open in ' + browser + ' to see them work.'), 'the hint: ' + h.preview.SCRIPT_HINT);
    h.eq(hint.textContent, h.preview.SCRIPT_HINT, 'the hint text');
    const uncovered = () => {
      const button = h.$('hint-browser');
      h.assert(button, 'no hint-browser button');
      h.eq(button.textContent, 'Open in ' + browser, 'the button words');
      const box = button.getBoundingClientRect();
      const there = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      const rect = (el) => { const r = el.getBoundingClientRect(); return Math.round(r.left) + '-' + Math.round(r.right); };
      h.assert(there === button || button.contains(there), 'the button (' + rect(button) + ') is covered by ' + (there?.id || there?.className || there?.tagName) +
        ' in a header ' + rect(header) + ' with the title ' + rect(header.querySelector('.page-title')) + ' and the hint ' + rect(hint));
      h.assert(box.right <= hint.parentElement.getBoundingClientRect().right + 0.5, 'the button sticks out of the header');
    };
    const left = h.$('left');
    const header = hint.parentElement;
    uncovered();
    try {
      for (let i = 0; i < 4; i++) {
        const room = header.getBoundingClientRect().width - 460;
        if (Math.abs(room) < 1) break;
        left.style.flex = '0 0 ' + (left.getBoundingClientRect().width + room) + 'px';
        await wait(50);
      }
      uncovered();
    } finally {
      left.style.flex = '';
    }
    await h.invoke('test_browser_opened'); // each call takes the list
    h.$('hint-browser').click();
    let opened = [];
    await h.until(async () => (opened = await h.invoke('test_browser_opened')).length > 0, 'the page to open in the browser');
    h.eq(JSON.stringify(opened), JSON.stringify([folder + '/game.html']), 'the paths opened');
    h.replace('<script>let score = 0;</script>\n', '');
    await h.settle();
    await h.until(() => !h.$('hint-browser'), 'the button to go');
  });
}

// 81, after 80.
export async function mistakeHintTests(h) {
  const { t } = h;

  await t('E1: a mistake shows a hint, Hide this hint keeps the underline', async () => {
    await h.openContent('Oops', [['oops.html', '<!doctype html>\n<h1>Hello<h1>\n<p>Text</p>\n']]);
    const box = await h.until(() => h.view.dom.querySelector('.hint-box'), 'the hint box');
    h.eq(box.querySelector('.hint-title').textContent, 'Oops, this tag never closes.', 'the hint title');
    h.assert(box.querySelector('.hint-text').textContent.includes('A closing tag needs a slash.'), 'the hint text: ' + box.textContent);
    const marked = h.view.dom.querySelector('.cm-mistake');
    h.assert(marked, 'no underline');
    const at = h.view.posAtDOM(marked);
    h.eq(at, h.doc().indexOf('<h1>', h.doc().indexOf('<h1>') + 1), 'the underline is on the second tag');
    await h.settle();
    h.preview.updateHeader();
    h.eq(h.$('page-hint').textContent, 'The mistake changes your page too', 'the page hint');
    box.querySelector('[data-act="hide"]').click();
    await h.until(() => !h.view.dom.querySelector('.hint-box'), 'the hint box to go');
    h.assert(h.view.dom.querySelector('.cm-mistake'), 'the underline went with the box');
  });
}
