// Self-test rows of the page's look: the window's layout over its widths, the
// state classes the sheet keys on, the colour scheme, the sheet as the engine
// read it, the fonts and the icon sprite. Each row puts back what it changed.
import { installSprite } from '../../icons.js';
import { showTopic } from '../../help/help.js';
import { cancelDialog } from '../../dialogs/dialog-frame.js';
import { showMessage } from '../../dialogs/dialogs.js';
import { nextFrame } from '../test-kit.js';

const WIDTHS = [960, 1100, 1101, 1280];
const box = (el) => el.getBoundingClientRect();
const near = (a, b, what) => {
  if (Math.abs(a - b) > 0.6) throw new Error(what + ': got ' + a + ', wanted ' + b);
};

// Every style rule of a sheet's text by its selector, inside at-rules too.
// Declarations never hold braces, so a rule's head runs from the last brace or
// semicolon to its opening brace.
function sourceSelectors(text) {
  const src = text.replace(/\/\*[\s\S]*?\*\//g, '');
  const found = [];
  let start = 0;
  for (let i = 0; i < src.length; i++) {
    const c = src[i];
    if (c === '{') {
      const head = src.slice(start, i).trim();
      if (!head.startsWith('@')) found.push(head);
    }
    if (c === '{' || c === '}' || c === ';') start = i + 1;
  }
  return found;
}

function engineSelectors(rules, out = []) {
  for (const rule of rules) {
    if (rule instanceof CSSStyleRule) out.push(rule.selectorText);
    else if (rule.cssRules) engineSelectors(rule.cssRules, out);
  }
  return out;
}

// The engine writes selectors its own way: compare them without spacing and
// with the universal selector before pseudo-elements left out.
const plain = (selector) => selector.replace(/\s+/g, '').replace(/\*(?=::)/g, '');

export async function lookTests(h) {
  const { t, eq, assert, until, wait, invoke, $ } = h;

  // The page's width is the window's; a menu bar may take some of its height.
  const resizeTo = async (width, height) => {
    await invoke('test_set_window_size', { width, height });
    await until(() => innerWidth === width, () => 'the page ' + width + ' px wide (it is ' + innerWidth + ')');
    await wait(50);
  };

  // tests/blackbox/dialog_scrollbars_test.sh photographs the screen at each mark
  // and compares the strips of the scroll bars with the web view's own picture.
  await t('a dialog over long code, a long page and a long Help topic has no scroll bar drawn above it', async () => {
    const lines = Array.from({ length: 200 }, (_, i) => '<p>Line ' + i + '</p>').join('\n');
    await h.openContent('Long', [
      ['long.html', '<!doctype html>\n<h1>Long</h1>\n' + lines + '\n'],
      ['more.html', '<!doctype html>\n<h1>More</h1>\n' + lines + '\n'],
    ]);
    // A hidden code box scrolled as well: its bar is drawn neither.
    await h.switchTo(h.S.tabs.find((tab) => tab.name === 'more.html').path);
    h.view.scrollDOM.scrollTop = 200;
    await h.switchTo(h.S.tabs.find((tab) => tab.name === 'long.html').path);
    const shownScroller = (selector) => [...document.querySelectorAll(selector)].find((n) => n.offsetParent !== null);
    const phases = [
      ['page', () => h.$('preview')],
      ['help', () => shownScroller('.topic-body')],
    ];
    for (const [index, [side, scroller]] of phases.entries()) {
      h.showRight(side);
      if (side === 'help') await showTopic('keyboard-shortcuts');
      await h.settle();
      const boxes = [h.view.scrollDOM, scroller()];
      h.view.scrollDOM.scrollTop = 400;
      if (side === 'help') boxes[1].scrollTop = 300;
      else h.preview.postToPage({ t: 'scroll', y: 300 });
      await wait(300);
      const pageY = async () => (side === 'page' ? (await h.probe('h1')).y : 0);
      const places = [...boxes.map((box) => box.scrollTop), await pageY()];
      const done = h.flows.newFlow();
      await h.waitDialog();
      await wait(600);
      // The last 14 px inside each box's right edge, where its scroll bar is drawn.
      const strips = boxes.map((box) => {
        const r = box.getBoundingClientRect();
        return [Math.round(r.right) - 14, Math.round(r.top), 14, Math.round(Math.min(r.bottom, innerHeight) - r.top)].join(' ');
      });
      await invoke('write_log_file', { name: 'dialog-scrollbars-' + (index + 1) + '.txt', text: strips.join('\n') + '\n' });
      await wait(1500);
      await invoke('test_snapshot', { name: 'dialog-scrollbars-' + (index + 1) + '.png' });
      cancelDialog();
      await done;
      await h.dialogGone();
      eq([...boxes.map((box) => box.scrollTop), await pageY()].join(' '), places.join(' '), side + ': the scroll places after the dialog');
      if (side === 'page') h.assert(places[2] > 0, 'the page did not scroll');
    }
  });

  // The engine skips a box with an empty clip when it paints; under the clip path
  // alone each paint went through every hidden file's lines, and all of Help behind.
  // A dialog stops the shown code scrolling only: a hidden box draws no bar.
  await t('hidden code boxes and Help behind My page are clipped by their own box, and a dialog leaves them as they are', async () => {
    const lines = Array.from({ length: 120 }, (_, i) => '<p>Line ' + i + '</p>').join('\n');
    await h.openContent('Boxes', [
      ['one.html', '<!doctype html>\n<h1>One</h1>\n' + lines + '\n'],
      ['two.html', '<!doctype html>\n<h1>Two</h1>\n' + lines + '\n'],
      ['style.css', 'h1 { color: teal; }\n'],
    ]);
    for (const tab of h.S.tabs) await h.switchTo(tab.path);
    const boxes = () => [...document.querySelectorAll('#editor-host .editor-box')];
    const looks = () =>
      boxes().map((el) => {
        const scroller = el.querySelector('.cm-scroller');
        return `${el.hidden ? 'hidden' : 'shown'}: ${getComputedStyle(el).clip} ${scroller ? getComputedStyle(scroller).overflowY : '-'}`;
      });
    const wanted = (shownScroll) =>
      boxes().map((el) => (el.hidden ? 'hidden: rect(0px, 0px, 0px, 0px) auto' : 'shown: auto ' + shownScroll));
    assert(boxes().filter((el) => el.hidden).length >= 2, 'fewer than two hidden code boxes');
    eq(looks().join('; '), wanted('auto').join('; '), 'the code boxes');
    const answer = showMessage({ title: 'Boxes', text: 'Over the code.', buttons: [{ id: 'ok', label: 'OK', primary: true }] });
    await h.waitDialog();
    eq(looks().join('; '), wanted('hidden').join('; '), 'the code boxes under a dialog');
    cancelDialog();
    await answer;
    await h.dialogGone();
    eq(looks().join('; '), wanted('auto').join('; '), 'the code boxes after the dialog');
    // Help takes the very place of My page, in front and behind alike.
    const place = (el) => JSON.stringify(['left', 'top', 'width', 'height'].map((k) => Math.round(box(el)[k])));
    const help = $('help-panel');
    const page = $('page-panel');
    for (const side of ['help', 'page']) {
      h.showRight(side);
      await nextFrame();
      eq(place(help), place(page), 'Help\'s place with ' + side + ' in front');
      eq(getComputedStyle(help).clip, side === 'help' ? 'auto' : 'rect(0px, 0px, 0px, 0px)', 'Help\'s clip with ' + side + ' in front');
    }
  });

  await t('in a narrow strip two style.css tabs still show their projects, and the wheel scrolls the strip', async () => {
    const left = $('left');
    const list = $('tab-list');
    try {
      for (const name of ['Space site', 'Blog']) {
        await h.openContent(name, [['index.html', '<!doctype html>\n<h1>' + name + '</h1>\n'], ['style.css', 'h1 { color: teal; }\n']]);
      }
      left.style.flex = '0 0 320px';
      await wait(100);
      const styleTabs = [...list.querySelectorAll('.tab')].filter((tab) => tab.textContent.startsWith('style.css ('));
      eq(styleTabs.length, 2, 'style.css tabs');
      for (const tab of styleTabs) {
        const shown = box(tab.querySelector('.tab-name'));
        const project = tab.querySelector('.tab-project');
        assert(project, tab.textContent + ': no project part in the name');
        // At least the bracket and two letters of the project are in sight.
        const pen = document.createElement('canvas').getContext('2d');
        pen.font = getComputedStyle(project).font;
        const room = Math.min(box(project).right, shown.right) - box(project).left;
        assert(room >= pen.measureText('(Bl').width, tab.textContent + ': only ' + Math.round(room) + ' px of the project show');
      }
      assert(list.scrollWidth > list.clientWidth, 'the strip does not overflow');
      list.scrollLeft = 0;
      list.dispatchEvent(new WheelEvent('wheel', { deltaY: 120, deltaMode: 0, bubbles: true, cancelable: true }));
      await wait(50);
      assert(list.scrollLeft > 0, 'the wheel did not scroll the strip');
      const right = list.scrollLeft;
      list.dispatchEvent(new WheelEvent('wheel', { deltaY: -120, deltaMode: 0, bubbles: true, cancelable: true }));
      await wait(50);
      assert(list.scrollLeft < right, 'the wheel back did not scroll the strip back');
    } finally {
      left.style.flex = '';
    }
  });

  await t('the toolbar and the sides at window widths 960, 1100, 1101 and 1280', async () => {
    const state = await invoke('test_window_state');
    const before = [state?.width ?? 1280, state?.height ?? 800];
    const rows = [];
    try {
      for (const width of WIDTHS) {
        await resizeTo(width, 700);
        const left = box($('left')), right = box($('right'));
        const part = box(document.querySelector('.tb-left')), side = box($('btn-side')), add = box($('btn-new'));
        const pad = parseFloat(getComputedStyle($('btn-new')).paddingLeft);
        near(part.width, width / 2 - 20, width + ': the left toolbar part');
        eq(pad, width <= 1100 ? 8 : 14, width + ': New project\'s side padding');
        eq(parseFloat(getComputedStyle($('btn-side')).paddingLeft), 0, width + ': the side button\'s padding');
        assert(side.right <= part.right + 0.5 && side.left >= box($('btn-save')).right, width + ': the side button stays in the left part after Save');
        near(add.left, 28, width + ': New project from the window\'s edge');
        assert(left.width >= 320 && right.width >= 320, width + ': a side under 320 px');
        near(left.width, right.width, width + ': an even split');
        near(box(document.querySelector('.segs')).left, right.left + 8, width + ': the switch from the right panel');
        rows.push(width + ': ' + Math.round(left.width));
      }
      near(box($('left')).width, 620, '1280: each side');
    } finally {
      await resizeTo(before[0], before[1]);
    }
    return rows.join(', ');
  });

  await t('the window commands answer true only once the window shows the change', async () => {
    const state = await invoke('test_window_state');
    const before = [state?.width ?? 1280, state?.height ?? 800];
    try {
      eq(await invoke('test_set_window_size', { width: 1000, height: 700 }), true, 'a size the window can take');
      const now = await invoke('test_window_state');
      eq(now.width + ' x ' + now.height, '1000 x 700', 'the size right after the answer');
      eq(await invoke('test_set_window_size', { width: 20, height: 20 }), false, 'a size under the window\'s least');
      const minimized = await invoke('test_minimize');
      eq(minimized, (await invoke('test_window_state')).minimized, 'the answer and the window\'s own state');
    } finally {
      await invoke('test_queue_open', { paths: [] }); // brings a minimised window back
      await until(async () => !(await invoke('test_window_state')).minimized, 'the window shown again');
      await resizeTo(before[0], before[1]);
    }
  });

  await t('a hidden side gives the code the whole width and brings the dragged width back', async () => {
    const main = $('main'), toolbar = $('toolbar'), left = $('left');
    const inner = () => main.clientWidth - 24;
    const brandAt = box(document.querySelector('.brand')).left;
    const held = left.style.flex;
    try {
      left.style.flex = '0 0 400px';
      near(box(left).width, 400, 'the dragged width');
      main.classList.add('side-hidden');
      toolbar.classList.add('side-hidden');
      near(box(left).width, inner(), 'the code with the side hidden');
      eq(getComputedStyle($('right')).display, 'none', 'the right side');
      eq(getComputedStyle($('divider')).display, 'none', 'the divider');
      eq(getComputedStyle(document.querySelector('.segs')).visibility, 'hidden', 'the switch');
      near(box(document.querySelector('.brand')).left, brandAt, 'the brand');
      main.classList.remove('side-hidden');
      toolbar.classList.remove('side-hidden');
      near(box(left).width, 400, 'the dragged width again');
    } finally {
      main.classList.remove('side-hidden');
      toolbar.classList.remove('side-hidden');
      left.style.flex = held;
    }
  });

  await t('My page behind Help keeps its full size out of sight and out of reach', async () => {
    const page = $('page-panel'), help = $('help-panel'), how = $('welcome-how');
    const was = [page.hidden, help.hidden, how.hidden, page.className];
    try {
      how.hidden = true;
      page.hidden = false;
      const full = box(page);
      page.classList.add('behind');
      help.hidden = false;
      const now = box(page), side = box($('right'));
      near(now.width, full.width, 'its width');
      near(now.height, full.height, 'its height');
      near(now.left, side.left, 'over the side');
      eq(getComputedStyle(page).clipPath, 'inset(50%)', 'clipped away');
      near(box(help).width, side.width, 'Help fills the side');
      const hit = document.elementFromPoint(now.left + now.width / 2, now.top + now.height / 2);
      assert(hit && !page.contains(hit), 'a press in the middle reaches My page');
    } finally {
      [page.hidden, help.hidden, how.hidden, page.className] = was;
    }
  });

  await t('the blank screen shows two panels 16 px apart, or one across with "one"', async () => {
    const blank = $('blank-panels');
    try {
      blank.hidden = false;
      const [a, gap, b] = blank.children;
      eq(box(blank).top, 60, 'under the toolbar');
      near(box(b).left - box(a).right, 16, 'the gap');
      near(box(a).width, box(b).width, 'an even split');
      blank.classList.add('one');
      eq(getComputedStyle(gap).display, 'none', 'the gap with one');
      eq(getComputedStyle(b).display, 'none', 'the second panel with one');
      near(box(a).width, innerWidth - 24, 'one panel across');
    } finally {
      blank.classList.remove('one');
      blank.hidden = true;
    }
  });

  await t('the colours follow the system scheme, and pages are drawn on white', async () => {
    const dark = matchMedia('(prefers-color-scheme: dark)').matches;
    const colour = (el, prop = 'backgroundColor') => getComputedStyle(el)[prop];
    eq(colour(document.body), dark ? 'rgb(15, 26, 43)' : 'rgb(232, 237, 244)', 'the window');
    eq(colour($('welcome-start')), dark ? 'rgb(22, 36, 58)' : 'rgb(255, 255, 255)', 'a panel');
    eq(colour(document.querySelector('.panel-head')), dark ? 'rgb(27, 42, 66)' : 'rgb(241, 244, 249)', 'a panel head');
    eq(colour($('w-new')), dark ? 'rgb(94, 234, 212)' : 'rgb(11, 110, 105)', 'the primary button');
    eq(colour(document.querySelector('.how-see')), 'rgb(255, 255, 255)', 'the see cell');
    eq(colour($('preview')), 'rgb(255, 255, 255)', 'the preview frame');
    eq(getComputedStyle($('preview')).colorScheme, 'light', 'the preview frame\'s scheme');
    return dark ? 'dark' : 'light';
  });

  await t('the engine keeps every rule of the style sheet, and both fonts load', async () => {
    const text = await (await fetch('style.css')).text();
    const sheet = [...document.styleSheets].find((s) => s.href && s.href.endsWith('/style.css'));
    assert(sheet, 'the style sheet is in the page');
    const read = new Set(engineSelectors(sheet.cssRules).map(plain));
    const wanted = sourceSelectors(text);
    const dropped = wanted.filter((s) => !read.has(plain(s)));
    eq(dropped.join(' | '), '', 'rules the engine dropped');
    eq(engineSelectors(sheet.cssRules).length, wanted.length, 'the number of rules');
    await Promise.race([document.fonts.ready, wait(3000)]);
    const faces = [...document.fonts].map((f) => f.family.replace(/["']/g, '') + ' ' + f.status).sort();
    eq(faces.join(', '), 'Atkinson Hyperlegible Mono loaded, Atkinson Hyperlegible Next loaded', 'the fonts');
    return wanted.length + ' rules';
  });

  // The shadow picture's border needs a box at least 186 px wide and high: a smaller
  // box keeps the engine's own shadow. tests/blackbox/dialog_shadow_test.sh compares
  // the two photographs of the message, with the picture and with the engine's shadow.
  await t('a dialog takes its shadow from the picture, one too small for the picture from the engine', async () => {
    const drawn = (box) =>
      getComputedStyle(box).boxShadow === 'none' && /dialog-shadow\.png/.test(getComputedStyle(box, '::before').borderImageSource);
    const answer = showMessage({ title: 'A message', text: 'With its shadow.', buttons: [{ id: 'ok', label: 'OK', primary: true }] });
    const own = document.createElement('style');
    try {
      const box = h.dialogRoot.querySelector('.dlg');
      await nextFrame();
      await nextFrame();
      assert(drawn(box), 'the message does not draw its shadow from the picture by its first frame');
      box.style.height = '150px';
      await until(() => !drawn(box), 'a box 150 px high to take the engine\'s shadow');
      const token = document.createElement('div');
      token.style.boxShadow = 'var(--dlg-shadow)';
      document.body.append(token);
      const wanted = getComputedStyle(token).boxShadow;
      token.remove();
      eq(getComputedStyle(box).boxShadow, wanted, 'the shadow of a small box');
      box.style.height = '';
      await until(() => drawn(box), 'the box back at its size to take the picture again');
      await wait(600);
      const r = box.getBoundingClientRect();
      await invoke('write_log_file', { name: 'dialog-shadow.txt', text: [r.left, r.top, r.right, r.bottom].map(Math.round).join(' ') + '\n' });
      assert(await invoke('test_snapshot', { name: 'dialog-shadow-picture.png' }), 'no picture with the shadow picture');
      own.textContent = '.dlg.shadow-drawn::before { display: none; } .dlg.shadow-drawn { box-shadow: var(--dlg-shadow); }';
      document.head.append(own);
      await wait(600);
      assert(await invoke('test_snapshot', { name: 'dialog-shadow-engine.png' }), "no picture with the engine's shadow");
    } finally {
      own.remove();
      cancelDialog();
      await answer;
    }
  });

  await t('the icon sprite is in the page once, and a role draws its drawing', async () => {
    installSprite();
    installSprite();
    eq(document.querySelectorAll('#icon-sprite').length, 1, 'sprites');
    eq(document.body.firstElementChild.id, 'icon-sprite', 'the first child of body');
    const drawn = box($('btn-new').querySelector('svg'));
    eq([drawn.width, drawn.height].join(' x '), '24 x 24', 'New project\'s icon');
    const use = $('btn-new').querySelector('use');
    assert(use.getBBox().width > 10, 'the role "new" draws nothing');
  });
}
