// The side suite: hiding and showing the My page side, by hand and by
// itself, what a hidden side sends, and the page shown for other files.
import { nextFrame, wait } from '../test-kit.js';

export const SIDE_TESTS = 12;

const HIDE = 'Hide the My page side';
const SHOW = 'Show the My page side';
const NO_PAGE = 'This file has no page to show.';
const NO_PAGE_LINE = 'game.py is not a web page. My page shows web pages made with HTML, and this folder has none.';

const PAGE = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Frog</title>\n</head>\n<body>\n<h1>Frog Jump</h1>\n<script src="game.js"></script>\n</body>\n</html>\n';
const GAME_PY = 'class Player:\n    def jump(self):\n        if self.ready:\n            self.y += 1\n';

export async function sideTests(h) {
  const { t } = h;
  const button = () => h.$('btn-side');
  const rectOf = (el) => el.getBoundingClientRect();
  const sameRect = (a, b) => ['left', 'top', 'width', 'height'].every((k) => Math.abs(a[k] - b[k]) < 0.5);
  const shownEl = (el) => Boolean(el) && el.offsetParent !== null && getComputedStyle(el).visibility !== 'hidden';
  const tabOf = (name) => h.S.tabs.find((tab) => tab.name === name);
  const twoFiles = () =>
    h.openContent('Frog', [
      ['index.html', PAGE],
      ['game.py', GAME_PY],
    ]);
  // A project of one Python file: no page to settle on.
  const openOther = async () => {
    await h.flows.__openContent({ id: 'test', name: 'Py', files: [{ name: 'game.py', code: GAME_PY, hidden: false }] }, 'new');
    h.showRight('page');
  };
  const sideIs = async (shown, what) => {
    await h.until(() => h.S.sideShown === shown, what + ': the side is ' + (h.S.sideShown ? 'shown' : 'hidden'));
    await nextFrame();
  };

  await t('the side button and View > My Page Side hide and show My page, and the button stays put', async () => {
    await h.sample('space-club');
    const b = button();
    h.eq(b.getAttribute('aria-pressed'), 'true', 'pressed while shown');
    h.eq(b.title, HIDE, 'title while shown');
    h.eq(b.getAttribute('aria-label'), HIDE, 'label while shown');
    const place = rectOf(b);
    b.click();
    await sideIs(false, 'after a click');
    h.eq(h.S.sideManual, 'hidden', 'the manual choice');
    h.eq(b.getAttribute('aria-pressed'), 'false', 'pressed while hidden');
    h.eq(b.title, SHOW, 'title while hidden');
    h.eq(b.getAttribute('aria-label'), SHOW, 'label while hidden');
    const main = rectOf(h.$('main'));
    h.assert(main.right - rectOf(h.$('left')).right < 14, 'the code does not take the whole width');
    h.assert(!shownEl(h.$('right')), 'the right side still shows');
    h.assert(!shownEl(document.querySelector('.segs')), 'the page/Help switch still shows');
    h.assert(shownEl(document.querySelector('.brand')), 'the brand went');
    h.assert(sameRect(place, rectOf(b)), 'the button moved');
    b.click();
    await sideIs(true, 'after a second click');
    h.eq(h.S.sideManual, null, 'the manual choice after the second click');
    h.assert(shownEl(h.$('right')) && shownEl(document.querySelector('.segs')), 'the side or the switch did not come back');
    h.runCommand('toggle-side');
    await sideIs(false, 'after the menu command');
    h.eq(h.S.sideManual, 'hidden', 'the manual choice from the menu');
    h.runCommand('toggle-side');
    await sideIs(true, 'after the menu command again');
    h.eq(h.S.sideManual, null, 'the manual choice after the menu command again');
    h.assert(sameRect(place, rectOf(b)), 'the button moved');
  });

  await t('a Python tab hides the side by itself, and an HTML tab shows it again', async () => {
    await twoFiles();
    h.switchTo(tabOf('game.py').path);
    await sideIs(false, 'on game.py');
    h.eq(h.S.sideManual, null, 'a manual choice was made');
    h.switchTo(tabOf('index.html').path);
    await sideIs(true, 'on index.html');
  });

  await t('a hide by hand wins over a switch to an HTML tab, and clears when it matches the automatic choice', async () => {
    await h.openContent('Frog', [
      ['index.html', PAGE],
      ['about.html', '<!doctype html>\n<h1>About</h1>\n'],
      ['game.py', GAME_PY],
    ]);
    h.switchTo(tabOf('index.html').path);
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden by hand');
    h.switchTo(tabOf('about.html').path);
    await wait(50);
    h.eq(h.S.sideShown, false, 'the side after a switch to another page');
    h.switchTo(tabOf('game.py').path);
    h.eq(h.S.sideShown, false, 'the side on game.py');
    h.runCommand('toggle-side');
    await sideIs(true, 'shown by hand on game.py');
    h.eq(h.S.sideManual, 'shown', 'the manual choice');
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden again on game.py');
    h.eq(h.S.sideManual, null, 'the manual choice that matches the automatic one');
  });

  await t('Help, Help on This Word, Start here, Cmd+? and View > My Page bring a hidden side back', async () => {
    await h.sample('space-club');
    const hide = async () => {
      h.showRight('page');
      if (h.S.sideShown) h.runCommand('toggle-side');
      await sideIs(false, 'hidden by hand');
    };
    const ways = [
      ['Help', () => h.runCommand('help')],
      [
        'Help on This Word',
        () => {
          h.view.focus();
          h.view.dispatch({ selection: { anchor: h.doc().indexOf('<h1>') + 2 } });
          h.runCommand('help-word');
        },
      ],
      ['Start here', () => h.runCommand('help-start')],
      ['Cmd+?', () => document.dispatchEvent(new KeyboardEvent('keydown', { key: '?', [h.modKey]: true, bubbles: true, cancelable: true }))],
      ['View > My Page', () => h.runCommand('my-page')],
    ];
    for (const [label, way] of ways) {
      await hide();
      await way();
      await sideIs(true, label);
    }
  });

  await t('hide, close all tabs, New project: the side is shown each time', async () => {
    await h.sample('space-club');
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden by hand');
    await h.flows.__closeAllNow();
    h.showRight('page');
    await sideIs(true, 'with no tabs');
    await h.openContent('New one', [['index.html', '<!doctype html>\n<h1>New</h1>\n']]);
    await sideIs(true, 'a new project');
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden by hand again');
    await h.openContent('New two', [['index.html', '<!doctype html>\n<h1>Two</h1>\n']]);
    await sideIs(true, 'another new project');
  });

  await t('C46: a hidden side sends nothing and loads nothing, then catches up with one load', async () => {
    const project = await h.sample('space-club');
    await h.settle();
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden by hand');
    const posted = h.P.posted;
    const loadId = h.P.loadId;
    const src = h.$('preview').src;
    h.switchTo(h.tabNamed(project, 'my-page.html').path);
    h.replace('Welcome to space!', 'Welcome to space and Zebra!');
    h.switchTo(h.tabNamed(project, 'style.css').path);
    h.replace('color: gold', 'color: goldenrod');
    for (const name of ['planets.html', 'my-page.html', 'style.css', 'my-page.html']) h.switchTo(h.tabNamed(project, name).path);
    await wait(300);
    h.eq(h.P.posted, posted, 'messages posted while hidden');
    h.eq(h.P.loadId, loadId, 'loads while hidden');
    h.eq(h.$('preview').src, src, 'the frame address');
    h.eq(h.preview.inSync(), false, 'in step while hidden');
    h.eq(h.preview.showingPageTab(), false, 'a page tab showing while hidden');
    h.runCommand('toggle-side');
    await sideIs(true, 'shown again');
    await h.settle();
    // The page that stayed live catches up by one update; it never loads twice.
    h.assert(h.P.loadId <= loadId + 1, 'loads after showing the side: ' + (h.P.loadId - loadId));
    h.eq((await h.probe('h1')).text, 'Welcome to space and Zebra!', 'the typed heading');
    h.eq((await h.probe('h1', 'color')).value, 'rgb(218, 165, 32)', 'the typed colour');
  });

  await t('C46: a load already running when the side hides sends nothing, and the side comes back with the boxes on', async () => {
    await h.sample('space-club');
    await h.settle();
    const boxesOn = () => h.$('btn-boxes').getAttribute('aria-pressed') === 'true';
    h.runCommand('boxes');
    try {
      h.eq(boxesOn(), true, 'the boxes button after Show the Boxes');
      await h.until(async () => (await h.preview.__probe(null))?.inspect?.boxes === true, 'the boxes in the page');
      const frame = h.$('preview');
      let src = frame.src;
      const loading = h.preview.load();
      h.runCommand('toggle-side');
      await loading;
      await wait(100);
      h.eq(frame.src, src, 'an address was set while hidden');
      h.eq(h.P.loadWanted, true, 'the load is wanted');
      let loadId = h.P.loadId;
      h.runCommand('toggle-side');
      await sideIs(true, 'shown after the first hide');
      await h.settle();
      h.eq(h.P.loadId, loadId + 1, 'one load after showing');
      src = frame.src;
      h.preview.load();
      await h.until(() => frame.src !== src, 'the new address');
      h.runCommand('toggle-side');
      const posted = h.P.posted;
      loadId = h.P.loadId;
      await wait(600);
      h.eq(h.P.posted, posted, 'messages posted after the page said ready while hidden');
      h.eq(h.P.loadId, loadId, 'loads while hidden');
      h.assert(h.P.phase !== 'live', 'the pane went live while hidden');
      h.runCommand('toggle-side');
      await sideIs(true, 'shown after the second hide');
      await h.settle();
      h.eq(h.P.loadId, loadId + 1, 'one fresh load');
      h.eq(boxesOn(), true, 'the boxes button after the fresh load');
      await h.until(async () => (await h.preview.__probe(null))?.inspect?.boxes === true, 'the boxes in the fresh page');
    } finally {
      if (boxesOn()) h.runCommand('boxes');
    }
  });

  await t('a divider drag width is ignored while the side is hidden and comes back after', async () => {
    await h.sample('space-club');
    const left = h.$('left');
    try {
      const bar = rectOf(h.$('divider'));
      h.divider.start();
      h.divider.move(bar.left + bar.width / 2 - 80);
      h.divider.end();
      await nextFrame();
      const dragged = rectOf(left).width;
      h.runCommand('toggle-side');
      await sideIs(false, 'hidden by hand');
      const main = rectOf(h.$('main'));
      h.assert(main.right - rectOf(left).right < 14, 'the code does not take the whole width while hidden');
      h.divider.start();
      h.divider.move(300);
      h.divider.end();
      await nextFrame();
      h.assert(main.right - rectOf(left).right < 14, 'a drag while hidden changed the width');
      h.runCommand('toggle-side');
      await sideIs(true, 'shown again');
      h.eq(Math.round(rectOf(left).width), Math.round(dragged), 'the dragged width');
    } finally {
      left.style.flex = '';
    }
  });

  await t('a script file shows the open page that uses it, with the script note (WP3 step 6a)', async () => {
    await h.openContent('Frog', [
      ['index.html', PAGE],
      ['game.js', 'let jumps = 0;\n'],
    ]);
    h.switchTo(tabOf('game.js').path);
    await sideIs(false, 'on game.js');
    h.runCommand('toggle-side');
    await sideIs(true, 'shown by hand');
    await h.until(() => h.$('page-label').textContent === 'Showing index.html, which uses game.js', () => 'the label: ' + h.$('page-label').textContent, 6000);
    await h.until(() => h.$('page-hint').title === h.preview.SCRIPT_HINT, () => 'the hint: ' + h.$('page-hint').title);
    h.eq((await h.probe('h1')).text, 'Frog Jump', 'the page');
  });

  await t('a text file shows a page from its folder with the hint (WP3 step 6c)', async () => {
    await h.openContent('Notes', [
      ['index.html', '<!doctype html>\n<h1>Notes page</h1>\n'],
      ['notes.txt', 'Buy milk\n'],
    ]);
    h.switchTo(tabOf('notes.txt').path);
    h.runCommand('toggle-side');
    await sideIs(true, 'shown by hand');
    await h.until(() => h.$('page-hint').textContent === 'A page from this folder', () => 'the hint: ' + h.$('page-hint').textContent);
    h.eq(h.$('page-label').textContent, 'Showing index.html', 'the label');
    h.eq((await h.probe('h1')).text, 'Notes page', 'the page');
  });

  await t('a file with no page anywhere shows the no-page side, and its button and link work (WP3 step 6d)', async () => {
    await openOther();
    await sideIs(false, 'on game.py');
    h.runCommand('toggle-side');
    await sideIs(true, 'shown by hand');
    const none = h.$('page-none');
    await h.until(() => !none.hidden, 'the no-page side');
    h.eq(none.querySelector('.none-title').textContent, NO_PAGE, 'the title');
    h.eq(h.$('page-none-line').textContent, NO_PAGE_LINE, 'the line');
    h.eq(h.$('btn-hide-side').textContent.trim(), 'Hide this side', 'the button');
    h.eq(h.$('page-none-help').textContent.trim(), 'Open Help', 'the link');
    h.$('page-none-help').click();
    await h.until(() => h.S.rightView === 'help', 'Help to show');
    h.showRight('page');
    h.$('btn-hide-side').click();
    await sideIs(false, 'after Hide this side');
    button().click();
    await sideIs(true, 'the side button');
    await h.until(() => !none.hidden, 'the no-page side again');
  });

  await t('Hide this side gives the focus to the side button, and View > My Page Side from the switch gives it to the code', async () => {
    await openOther();
    h.runCommand('toggle-side');
    await sideIs(true, 'shown by hand');
    await h.until(() => !h.$('page-none').hidden, 'the no-page side');
    h.$('btn-hide-side').focus();
    h.$('btn-hide-side').click();
    await sideIs(false, 'after Hide this side');
    h.eq(document.activeElement, button(), 'the focus after Hide this side');
    button().click();
    await sideIs(true, 'shown again');
    h.$('seg-page').focus();
    h.runCommand('toggle-side');
    await sideIs(false, 'hidden from the menu');
    await h.until(() => h.view.hasFocus, 'the focus in the code');
  });
}
