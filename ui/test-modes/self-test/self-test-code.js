// Self-test rows of the editor's Find bar, hint wordings, Typing Helpers and Tidy, in the real web view.
import { typeAtEnd } from '../test-kit.js';

// A scratch tab of the editor's own fields, shown until `body` ends.
export function scratchKit(h) {
  return async (name, language, text, body) => {
    const ed = h.S.ed;
    await ed.loadLanguages([language]);
    const teaching = language === 'html' || language === 'css';
    const tab = { name, language, state: ed.newState(text, language, null, { teaching, fileName: name }), view: null };
    const before = ed.view;
    ed.show(tab);
    try {
      return await body(tab);
    } finally {
      ed.drop(tab);
      if (before?.trelvikTab) ed.show(before.trelvikTab);
    }
  };
}

const typeInto = (input, text) => {
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
};

// Row 7.
export async function findTests(h) {
  const { t, eq, assert, until } = h;

  await t('the Find bar finds, counts, changes one, changes all, and closes on Esc', async () => {
    // A real tab: the Find bar must be able to take the focus.
    await h.openContent('Find', [['index.html', '<p>A cat, a Cat and a CAT.</p>\n']]);
    {
      const { view } = h.activeTab();
      view.focus();
      h.E.runFind(view, 'find');
      const bar = await until(() => view.dom.querySelector('.tv-find'), 'the Find bar');
      assert(!/regexp/i.test(bar.innerHTML), 'the bar offers no regexp');
      const search = bar.querySelector('input[name="search"]');
      const replace = bar.querySelector('input[name="replace"]');
      await until(() => document.activeElement === search, 'the focus in the search field, not in ' + (document.activeElement?.className || document.activeElement?.tagName));
      const count = () => bar.querySelector('.find-count').textContent;
      const press = (name) => bar.querySelector(`button[name="${name}"]`).click();
      typeInto(search, 'cat');
      await until(() => count() === '3 found', 'the count 3 found, not ' + JSON.stringify(count()));
      press('next');
      eq(count(), '1 of 3', 'after Next');
      press('next');
      eq(count(), '2 of 3', 'after a second Next');
      press('prev');
      eq(count(), '1 of 3', 'after Back');
      typeInto(replace, 'fox');
      press('replace');
      eq((view.state.doc.toString().match(/fox/g) ?? []).length, 1, 'Change replaced one');
      press('replaceAll');
      eq(view.state.doc.toString(), '<p>A fox, a fox and a fox.</p>\n', 'Change all replaced the rest');
      eq(count(), 'Not found', 'after Change all');
      h.E.undo(view);
      eq((view.state.doc.toString().match(/fox/g) ?? []).length, 1, 'one undo undoes the whole Change all');
      typeInto(search, 'zebra');
      eq(count(), 'Not found', 'zebra');
      assert(bar.querySelector('.find-count').classList.contains('none'), 'the count is marked none');
      search.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', keyCode: 27, bubbles: true, cancelable: true }));
      await until(() => !view.dom.querySelector('.tv-find'), 'the bar to close on Esc');
    }
  });
}

// Rows 82 and 83: what the page hint says, and pages that need none.
export async function hintWordTests(h) {
  const { t, eq, assert, until, wait } = h;
  const withScratch = scratchKit(h);
  const box = (tab) => tab.view.dom.querySelector('.hint-box');

  await t('E1: unfinished tag and open quote wordings', async () => {
    await withScratch('page.html', 'html', '<p>Hi</p>\n<img src="cat.png"\n<p>More</p>\n', async (tab) => {
      await until(() => box(tab), 'the hint box', 3000);
      eq(box(tab).querySelector('.hint-title').textContent, 'Oops, this tag is not finished.', 'title');
      assert(box(tab).querySelector('.hint-text').textContent.startsWith('A tag ends with'), 'text: '
        + box(tab).querySelector('.hint-text').textContent);
    });
    await withScratch('page.html', 'html', '<p>Hi</p>\n<a href="x.html>Go</a>\n<p>More</p>\n', async (tab) => {
      await until(() => box(tab), 'the hint box for the quote', 3000);
      assert(/quote/.test(box(tab).textContent), 'a hint about the quote: ' + box(tab).textContent);
    });
  });

  await t('E1: fine pages show no hint, including tags that may leave out the close', async () => {
    const pages = [
      '<!doctype html>\n<html>\n<head>\n<title>Fine</title>\n</head>\n<body>\n<h1>Hi</h1>\n</body>\n</html>\n',
      '<p>One\n<p>Two\n<ul>\n<li>a\n<li>b\n</ul>\n',
      '<img src="a.png" alt="">\n<br>\n<hr>\n<input type="text">\n',
      '<table>\n<tr><td>1<td>2\n<tr><td>3<td>4\n</table>\n',
      '<dl>\n<dt>Term\n<dd>Meaning\n</dl>\n<select><option>a<option>b</select>\n',
    ];
    for (const page of pages) {
      await withScratch('page.html', 'html', page, async (tab) => {
        await wait(1100);
        eq(box(tab), null, 'no hint for ' + JSON.stringify(page.slice(0, 40)));
      });
    }
  });
}

// Rows 85 and 86.
export async function tidyTests(h) {
  const { t, eq, assert } = h;
  const withScratch = scratchKit(h);

  await t('E8: with Typing Helpers off, <p> adds no </p>, and undo still works', async () => {
    const wasOn = h.S.prefs.typingHelpers !== false;
    try {
      if (!wasOn) h.runCommand('typing-helpers');
      await h.openContent('Helpers', [['index.html', '']]);
      const tab = h.activeTab();
      eq(typeAtEnd(h.E, tab.view, '<p>'), '<p></p>', 'helpers on');
      h.E.undo(tab.view);
      h.E.undo(tab.view);
      assert(!tab.view.state.doc.toString().includes('</p>'), 'two undos leave no </p>');
      h.runCommand('typing-helpers');
      eq(h.S.prefs.typingHelpers, false, 'the preference is off');
      const typed = typeAtEnd(h.E, h.activeTab().view, '<p>');
      assert(!typed.includes('</p>'), 'no close tag with helpers off: ' + JSON.stringify(typed));
      h.runCommand('typing-helpers');
      eq(h.S.prefs.typingHelpers, true, 'the command turns them back on');
    } finally {
      if (h.S.prefs.typingHelpers !== wasOn) h.runCommand('typing-helpers');
    }
  });

  await t('E9: Tidy fixes indents in one undo step, and leaves <pre> alone', async () => {
    const page = '<body>\n<main>\n<h1>Hi</h1>\n      <p>Text</p>\n<pre>\n  keep  this\nand this\n</pre>\n</main>\n</body>\n';
    const tidied = '<body>\n  <main>\n    <h1>Hi</h1>\n    <p>Text</p>\n    <pre>\n  keep  this\nand this\n</pre>\n  </main>\n</body>\n';
    await withScratch('page.html', 'html', page, async (tab) => {
      const { view } = tab;
      h.E.tidy(view);
      eq(view.state.doc.toString(), tidied, 'after Tidy');
      h.E.tidy(view);
      eq(view.state.doc.toString(), tidied, 'a second Tidy changes nothing');
      h.E.undo(view);
      eq(view.state.doc.toString(), page, 'one undo step takes the whole Tidy back, and the second made none');
    });
  });
}
