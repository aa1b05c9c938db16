// Self-test rows of the code editor in the real web view: every language
// module loads from the embedded page, mistake hints show after the pause and
// typing helpers follow their switch.
import { typeAtEnd } from '../test-kit.js';
import { scratchKit } from './self-test-code.js';

// Each row shows its file in a scratch tab of its own and drops it after.

// What every editor row needs: a scratch tab, the hint box, a key press.
function editorKit(h) {
  const withScratch = scratchKit(h);
  const box = (tab) => tab.view.dom.querySelector('.hint-box');
  // A key press as the editor's own key handling sees it: true when a binding took it.
  const press = (view, key, keyCode, mods = {}) => {
    const event = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true, ...mods });
    Object.defineProperty(event, 'keyCode', { value: keyCode });
    return h.E.runScopeHandlers(view, event, 'editor');
  };
  return { withScratch, box, press };
}

// Keys, selections and the language modules.
export async function editorTests(h) {
  const { t, eq, assert, until, invoke } = h;
  const { withScratch, press } = editorKit(h);

  await t('Tab indents and Shift+Tab unindents by two spaces', async () => {
    await withScratch('page.html', 'html', '<p>x</p>\n', async (tab) => {
      tab.view.dispatch({ selection: { anchor: 3 } });
      assert(press(tab.view, 'Tab', 9), 'Tab is taken');
      eq(tab.view.state.doc.toString(), '  <p>x</p>\n', 'after Tab');
      assert(press(tab.view, 'Tab', 9, { shiftKey: true }), 'Shift+Tab is taken');
      eq(tab.view.state.doc.toString(), '<p>x</p>\n', 'after Shift+Tab');
    });
  });

  await t('Cmd+Shift+L is left for the menu, Cmd+/ comments', async () => {
    await withScratch('page.html', 'html', '<p>x</p>\n', async (tab) => {
      tab.view.dispatch({ selection: { anchor: 4, head: 5 } });
      assert(!press(tab.view, 'L', 76, { [h.modKey]: true, shiftKey: true }), 'the editor took the key');
      eq(tab.view.state.selection.ranges.length, 1, 'one selection range');
      assert(press(tab.view, '/', 191, { [h.modKey]: true }), 'the comment key is taken');
      assert(tab.view.state.doc.toString().includes('<!--'), 'commented: ' + JSON.stringify(tab.view.state.doc.toString()));
    });
  });

  await t('a selection on one line can be seen', async () => {
    await withScratch('page.html', 'html', '<p>one two</p>\n', async (tab) => {
      const { view } = tab;
      const background = () => getComputedStyle(view.dom.querySelector('.cm-activeLine')).backgroundColor;
      const clear = 'rgba(0, 0, 0, 0)';
      view.dispatch({ selection: { anchor: 3 } });
      assert(!view.dom.classList.contains('has-selection'), 'no class without a selection');
      const lit = background();
      assert(lit !== clear && lit !== 'transparent', 'the active line is lit: ' + lit);
      view.dispatch({ selection: { anchor: 3, head: 6 } });
      assert(view.dom.classList.contains('has-selection'), 'the class with a selection');
      assert([clear, 'transparent'].includes(background()), 'the active line is clear: ' + background());
      view.dispatch({ selection: { anchor: 3 } });
      assert(!view.dom.classList.contains('has-selection'), 'the class goes');
      eq(background(), lit, 'the active line is lit again');
    });
  });

  await t('every editor language loads its module from the page', async () => {
    const { languages } = await invoke('get_app_config');
    const ids = languages.map((row) => row.id);
    await h.S.ed.loadLanguages(ids);
    const missing = ids.filter((id) => !h.S.ed.languageLoaded(id));
    eq(missing.join(' '), '', 'languages not loaded');
    // A module that failed to load also counts as loaded, as plain text: only a tree shows it arrived.
    const plain = new Set(['csharp', 'kotlin', 'text']);
    const unparsed = ids.filter((id) => !plain.has(id)).filter((id) => {
      const state = h.S.ed.newState('x', id, null, { fileName: `a.${id}` });
      return h.E.ensureSyntaxTree(state, 1, 1000)?.length !== 1;
    });
    eq(unparsed.join(' '), '', 'languages left as plain text');
    await withScratch('game.py', 'python', 'def jump():\n    return 1\n', async (tab) => {
      await until(() => tab.view.dom.querySelector('.c-prop, .c-val, .c-var'), 'coloured Python');
    });
  });

}

// Mistake hints in the editor.
export async function hintTests(h) {
  const { t, eq, assert, until } = h;
  const { withScratch, box } = editorKit(h);

  await t('a tag that never closes shows its hint after the pause, and hiding it keeps the underline', async () => {
    await withScratch('page.html', 'html', '<body>\n<div>\n<p>Hello</p>\n</body>\n', async (tab) => {
      eq(box(tab), null, 'no box before the pause');
      await until(() => box(tab), 'the hint box', 3000);
      eq(box(tab).querySelector('.hint-title').textContent, 'Oops, this tag never closes.', 'title');
      eq(box(tab).querySelector('.hint-text').textContent, 'Add </div> where it should end.', 'text');
      eq(box(tab).querySelector('.hint-text code').textContent, '</div>', 'code run');
      eq(box(tab).getAttribute('role'), 'status', 'role');
      const acts = [...box(tab).querySelectorAll('.hint-link')].map((b) => b.dataset.act).join(' ');
      eq(acts, 'learn hide', 'buttons');
      eq(tab.view.dom.querySelector('.cm-mistake')?.textContent, '<div>', 'underlined');
      assert(h.S.ed.hintActive(tab.view.state), 'hintActive');
      box(tab).querySelector('[data-act="hide"]').click();
      await until(() => !box(tab), 'the box to go');
      assert(tab.view.dom.querySelector('.cm-mistake'), 'the underline stays');
      const at = tab.view.state.doc.toString().indexOf('<div>') + 5;
      tab.view.dispatch({ changes: { from: at, insert: '</div>' }, userEvent: 'input.type' });
      await until(() => !h.S.ed.hintActive(tab.view.state), 'the mistake to go once fixed', 3000);
      eq(tab.view.dom.querySelector('.cm-mistake'), null, 'no underline');
    });
  });

  await t('the line numbers stay level with their lines under a hint box', async () => {
    // A real tab, shown on screen: the gutter is measured from the drawn lines.
    await h.openContent('Hint', [['index.html', '<body>\n<div>\n<p>One</p>\n<p>Two</p>\n</body>\n']]);
    const tab = h.activeTab();
    await until(() => box(tab), 'the hint box', 3000);
    const tops = () => {
      const cells = [...tab.view.dom.querySelectorAll('.cm-lineNumbers .cm-gutterElement')];
      return [...tab.view.dom.querySelectorAll('.cm-line')].map((line, i) => {
        const cell = cells.find((c) => c.textContent === String(i + 1));
        return [Math.round(cell?.getBoundingClientRect().top ?? -1), Math.round(line.getBoundingClientRect().top)];
      });
    };
    await until(() => tops().every(([a, b]) => a === b), () => 'number and line tops: ' + JSON.stringify(tops()), 2000);
    assert(tops()[2][1] - tops()[1][1] > box(tab).getBoundingClientRect().height, 'the box sits between lines 2 and 3');
  });

  await t('a long line wraps at the code panel\'s right edge, and no line scrolls sideways', async () => {
    const words = Array.from({ length: 60 }, (_, i) => `word${i}`).join(' ');
    const unbroken = 'x'.repeat(400);
    await h.openContent('Wrap', [['index.html', `<p>short</p>\n<p>${words}</p>\n<p>${unbroken}</p>\n`]]);
    const { view } = h.activeTab();
    await until(() => view.dom.querySelectorAll('.cm-line').length >= 3, 'the lines drawn', 2000);
    const scroller = view.scrollDOM;
    eq(scroller.scrollWidth, scroller.clientWidth, 'the code scrolls sideways');
    // Lines end where the scroller's visible width does, less the content's own padding.
    const content = view.contentDOM;
    const right = scroller.getBoundingClientRect().left + scroller.clientWidth - parseFloat(getComputedStyle(content).paddingRight);
    const gutters = view.dom.querySelector('.cm-gutters').getBoundingClientRect();
    eq(Math.round(content.getBoundingClientRect().left), Math.round(gutters.right), 'the code starts at the gutters');
    const char = view.defaultCharacterWidth;
    const [shortLine, wordsLine, unbrokenLine] = [...view.dom.querySelectorAll('.cm-line')];
    for (const [name, line] of [['short', shortLine], ['words', wordsLine], ['unbroken', unbrokenLine]]) {
      const box = line.getBoundingClientRect();
      assert(Math.abs(box.right - right) < 1, `the ${name} line's box ends at ${box.right}, the panel's text at ${right}`);
    }
    for (const [name, line] of [['words', wordsLine], ['unbroken', unbrokenLine]]) {
      const range = document.createRange();
      range.selectNodeContents(line);
      const rows = [...range.getClientRects()];
      const ends = Math.max(...rows.map((rect) => rect.right));
      assert(line.getBoundingClientRect().height > view.defaultLineHeight * 1.5, `the ${name} line wraps`);
      // A row breaks before the word that would pass the edge: it ends within a word's width of it.
      const slack = (name === 'words' ? 'word59 '.length : 1) * char + 1;
      assert(ends <= right + 0.5 && ends > right - slack, `the ${name} line's rows end at ${ends}, the edge is ${right}`);
    }
  });

  await t('a tag still being typed at the end of a page shows no hint', async () => {
    await withScratch('page.html', 'html', '<p>Hello</p>\n<di', async (tab) => {
      tab.view.dispatch({ selection: { anchor: tab.view.state.doc.length } });
      await h.wait(1200);
      eq(box(tab), null, 'no box');
    });
  });

  await t('a JSON file without a comma shows the code hint without a Learn button', async () => {
    await withScratch('levels.json', 'json', '{\n  "a": 1\n  "b": 2\n}\n', async (tab) => {
      await until(() => box(tab), 'the hint box', 3000);
      eq(box(tab).querySelector('.hint-title').textContent, 'Oops, a comma is missing.', 'title');
      const acts = [...box(tab).querySelectorAll('.hint-link')].map((b) => b.dataset.act).join(' ');
      eq(acts, 'hide', 'buttons');
      eq(tab.view.dom.querySelector('.cm-mistake')?.textContent, '"b"', 'underlined');
    });
  });

}

// The typing helpers and their switch.
export async function typingHelperTests(h) {
  const { t, eq, assert } = h;
  const { withScratch } = editorKit(h);

  await t('typing helpers close a tag in a page and a bracket in a script, and off types only the key', async () => {
    // Each key goes through the editor's input handlers as a keystroke does,
    // and is inserted plainly when none of them takes it.
    try {
      await withScratch('page.html', 'html', '', async (tab) => {
        eq(typeAtEnd(h.E, tab.view, '<p>'), '<p></p>', 'helpers on in a page');
        h.E.undo(tab.view);
        h.E.undo(tab.view);
        assert(!tab.view.state.doc.toString().includes('</p>'), 'two undos leave no </p>');
        h.S.ed.setTypingHelpers(false, [tab]);
        const typed = typeAtEnd(h.E, tab.view, '<b>');
        assert(typed.endsWith('<b>') && !typed.includes('</b>'), 'helpers off in a page: ' + JSON.stringify(typed));
      });
      h.S.ed.setTypingHelpers(true, []);
      await withScratch('game.py', 'python', '', async (tab) => {
        eq(typeAtEnd(h.E, tab.view, 'print('), 'print()', 'helpers on in a script');
        h.S.ed.setTypingHelpers(false, [tab]);
        eq(typeAtEnd(h.E, tab.view, '['), 'print()[', 'helpers off in a script');
      });
    } finally {
      h.S.ed.setTypingHelpers(h.S.prefs.typingHelpers !== false, []);
    }
  });
}
