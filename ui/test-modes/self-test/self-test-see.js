// The self-test suite of seeing how the code fits the page: folding, bands, the "You are inside" row,
// lit lines, Point, outlines, rule counts, explanations, picture tips, Show the Boxes and the line-up.
import { insideRowText } from '../test-kit.js';

// ---- Pure helpers, also run outside the application ----

const foldedText = (n) => (n === 1 ? '1 line folded' : n + ' lines folded');

function nthIndex(list, name, n) {
  let seen = 0;
  for (let i = 0; i < list.length; i++) {
    if (list[i] === name && ++seen === n) return i;
  }
  return -1;
}

const escapeRe = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

function holdsId(openTag, id) {
  const re = new RegExp('\\sid\\s*=\\s*(?:"' + escapeRe(id) + '"|\'' + escapeRe(id) + '\'|' + escapeRe(id) + '(?=[\\s/>]|$))', 'i');
  return re.test(openTag);
}

const crumbsOf = (names) => names.join(' › ');

function longDoc(n) {
  const lines = [];
  for (let i = 1; i <= n; i++) lines.push('<p>Line ' + i + ' of a long page about planets, stars and comets.</p>');
  return '<!doctype html>\n<html>\n<body>\n' + lines.join('\n') + '\n</body>\n</html>\n';
}

// Problems of a line-up of page elements and code elements, each beginning with where.
function lineUpProblems(where, pageNames, pageIds, codeEls, lineUp, slice, strict) {
  const problems = [];
  const { pageToCode, codeToPage } = lineUp;
  if (pageToCode.length !== pageNames.length || codeToPage.length !== codeEls.length) {
    problems.push(where + ': sizes ' + pageToCode.length + '/' + pageNames.length + ' and ' + codeToPage.length + '/' + codeEls.length);
    return { problems, ids: 0 };
  }
  let last = -1;
  pageToCode.forEach((c, i) => {
    if (c === -1) return;
    if (c >= codeEls.length) {
      problems.push(where + ': page ' + i + ' pairs past the end');
      return;
    }
    if (codeToPage[c] !== i) problems.push(where + ': page ' + i + ' pairs with code ' + c + ', which does not come back');
    if (codeEls[c].name !== pageNames[i]) problems.push(where + ': page ' + i + ' ' + pageNames[i] + ' pairs with ' + codeEls[c].name);
    if (c <= last) problems.push(where + ': pairs cross at page ' + i);
    last = c;
  });
  codeToPage.forEach((p, c) => {
    if (p !== -1 && pageToCode[p] !== c) problems.push(where + ': code ' + c + ' pairs with page ' + p + ', which does not come back');
  });
  let ids = 0;
  pageIds.forEach((id, i) => {
    if (!id) return;
    ids++;
    const c = pageToCode[i];
    if (c === -1 || c === undefined) {
      problems.push(where + ': ' + pageNames[i] + '#' + id + ' has no code');
      return;
    }
    if (!holdsId(slice(codeEls[c].from, codeEls[c].openTo), id)) problems.push(where + ': ' + pageNames[i] + '#' + id + ' pairs with a tag without that id');
  });
  if (strict) {
    codeToPage.forEach((p, c) => {
      if (p === -1 && !['link', 'style', 'script'].includes(codeEls[c].name)) {
        problems.push(where + ': code ' + codeEls[c].name + ' at ' + codeEls[c].from + ' has no page element');
      }
    });
  }
  return { problems, ids };
}

export const __seePure = { foldedText, nthIndex, escapeRe, holdsId, crumbsOf, longDoc, lineUpProblems };

// ---- The suite ----

const FOLD_PAGE = '<html>\n<body>\n<div>\n<p>One</p>\n</div>\n<style>h1 {\n  color: blue;\n}</style>\n</body>\n</html>\n';

const INSIDE_PAGE = '<!doctype html>\n<html>\n<head>\n<style>\nh1 { color: teal; }\n</style>\n</head>\n<body>\n<main>\n'
  + '<p>Some <b>bold</b> words.</p>\n</main>\n</body>\n</html>\n';

const LIST_PAGE = '<!doctype html>\n<html>\n<head>\n<title>List</title>\n</head>\n<body>\n<h1>Things</h1>\n<p>First</p>\n'
  + '<ul>\n  <li>One</li>\n  <li>Two</li>\n</ul>\n<p>Last</p>\n</body>\n</html>\n';

export async function seeTests(h) {
  const { t, eq, assert, until, wait } = h;
  const view = () => h.S.ed.view;
  const doc = () => view().state.doc.toString();
  const at = (needle, offset = 0) => {
    const i = doc().indexOf(needle);
    if (i < 0) throw new Error(JSON.stringify(needle) + ' not in the code');
    return i + offset;
  };
  const cursor = (needle, offset = 0) => view().dispatch({ selection: { anchor: at(needle, offset) }, scrollIntoView: true });
  const frames = async () => {
    await new Promise((r) => requestAnimationFrame(r));
    await new Promise((r) => requestAnimationFrame(r));
  };
  const lineOf = (el) => {
    const v = view();
    const box = el.getBoundingClientRect();
    const block = v.lineBlockAtHeight(box.top + box.height / 2 - v.documentTop);
    return v.state.doc.lineAt(block.from).number;
  };
  // The gutter's hidden spacer holds a mark too, for its width.
  const marks = () => [...view().dom.querySelectorAll('.cm-foldGutter .fold-mark')]
    .filter((m) => m.closest('.cm-gutterElement')?.style.visibility !== 'hidden');
  const command = async (name) => {
    await h.runCommand(name);
    await wait(0);
  };
  const pills = () => [...view().dom.querySelectorAll('.fold-pill')];
  const linesWith = (cls) => [...view().dom.querySelectorAll('.cm-line.' + cls)];
  // What is lit when a wait ends, read then, and the preview's lost loads so far.
  const litState = () => {
    const lit = linesWith('cm-lit');
    const chip = view().dom.querySelector('.lit-chip-text');
    return lit.length + ' lit lines' + (lit.length ? ' from ' + JSON.stringify(lit[0].textContent) : '')
      + (chip ? ', chip ' + JSON.stringify(chip.textContent) : '') + ', lost loads ' + h.P?.lostLoads;
  };
  const inspect = async () => (await h.probe(null)).inspect;
  const row = () => h.$('inside-line');
  const rowText = () => insideRowText(row());
  const insideIs = (text) => until(() => rowText() === text, 'the row ' + JSON.stringify(text) + ', not ' + JSON.stringify(rowText()));
  const page = (name, code) => h.openContent(name, [['index.html', code]]);
  const pairMarks = () => [...view().dom.querySelectorAll('.cm-matchingBracket')];
  // A CSS colour as the web view computes it, for comparing with a computed style.
  const colorOf = (css) => {
    const probe = document.createElement('span');
    probe.style.background = css;
    document.body.appendChild(probe);
    const value = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return value;
  };

  await t('Fold: an arrow only where a part spans 2 or more lines', async () => {
    await page('Fold', FOLD_PAGE);
    await frames();
    eq(marks().map(lineOf).join(','), '1,2,3,6', 'lines with an arrow');
    for (const mark of marks()) {
      eq(mark.title, 'Fold this part', 'arrow title');
      assert(!mark.classList.contains('folded'), 'no arrow shows folded');
    }
  });

  await t('Fold: Fold This Part shows a pill with the folded line count, and a click on it unfolds', async () => {
    await page('Fold', FOLD_PAGE.replace('<p>One</p>', '<p>One</p>\n<p>Two</p>'));
    cursor('<body>', 2);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    await frames();
    eq(pills()[0].textContent, foldedText(7), 'pill text');
    eq(pills()[0].title, 'Unfold this part', 'pill title');
    const line = pills()[0].closest('.cm-line').textContent;
    assert(line.startsWith('<body>') && line.endsWith('</body>'), 'the folded line: ' + JSON.stringify(line));
    const folded = marks().find((m) => m.classList.contains('folded'));
    assert(folded, 'the arrow shows folded');
    eq(folded.title, 'Unfold this part', 'folded arrow title');
    pills()[0].click();
    await until(() => pills().length === 0, 'the pill to go');
  });

  await t('Fold: one folded line says 1 line folded', async () => {
    await page('Fold', '<div>\n<p>One</p>\n</div>\n');
    cursor('<div>', 1);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    await frames();
    eq(pills()[0].textContent, '1 line folded', 'pill text');
  });

  await t('Fold: Unfold This Part unfolds the part on the cursor line', async () => {
    await page('Fold', FOLD_PAGE);
    cursor('<div>', 1);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    cursor('<div>', 1);
    await command('unfold');
    await until(() => pills().length === 0, 'the part to unfold');
  });

  await t('Fold: Unfold Everything unfolds every part', async () => {
    await page('Fold', FOLD_PAGE);
    cursor('<div>', 1);
    await command('fold');
    cursor('<style>', 1);
    await command('fold');
    await until(() => pills().length === 2, 'two pills');
    await command('unfold-all');
    await until(() => pills().length === 0, 'every part to unfold');
  });

  await t('Fold: a fold stays while the tab is open, across a tab switch', async () => {
    const project = await h.openContent('Fold', [['index.html', FOLD_PAGE], ['style.css', 'p {\n  color: red;\n}\n']]);
    const pageTab = h.tabNamed(project, 'index.html');
    await h.switchTo(pageTab.path);
    cursor('<div>', 1);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.switchTo(pageTab.path);
    await frames();
    eq(pills().length, 1, 'the pill after switching back');
  });

  await t('Fold: a mistake inside a folded part turns the pill Oops, and its click shows the mistake', async () => {
    await page('Fold', '<body>\n<section>\n<div>\n<p>Open</p>\n</section>\n<footer>\n<p>Fine</p>\n</footer>\n</body>\n');
    cursor('<section>', 1);
    await command('fold');
    cursor('<footer>', 1);
    await command('fold');
    await until(() => pills().length === 2, 'two pills');
    await until(() => pills().some((p) => p.classList.contains('oops')), 'an Oops pill', 3000);
    const [oops, fine] = pills();
    assert(oops.classList.contains('oops') && !fine.classList.contains('oops'), 'only the pill over the mistake');
    eq(oops.title, 'Something is wrong in here. Click to see it.', 'Oops title');
    assert(oops.querySelector('use')?.getAttribute('href') === '#i-oops-bold', 'the oops icon');
    oops.click();
    await until(() => view().dom.querySelector('.hint-box'), 'the hint to show', 3000);
  });

  await t('Fold: Find unfolds a part that holds the match', async () => {
    await page('Fold', FOLD_PAGE);
    cursor('<div>', 1);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    h.E.runFind(view(), 'find');
    const bar = await until(() => view().dom.querySelector('.tv-find'), 'the Find bar');
    const search = bar.querySelector('input[name="search"]');
    search.value = 'One';
    search.dispatchEvent(new Event('input', { bubbles: true }));
    bar.querySelector('button[name="next"]').click();
    await until(() => pills().length === 0, 'the part to unfold');
    eq(view().state.sliceDoc(view().state.selection.main.from, view().state.selection.main.to), 'One', 'the match is selected');
  });

  await t('Fold: CSS rules and @media blocks fold inside their braces', async () => {
    const project = await h.openContent('Fold', [['index.html', '<p>x</p>\n'],
      ['style.css', '@media (max-width: 500px) {\n  p {\n    color: red;\n  }\n}\n']]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    cursor('@media', 1);
    await command('fold');
    await until(() => pills().length === 1, 'one pill');
    const line = pills()[0].closest('.cm-line').textContent.replace(pills()[0].textContent, '');
    assert(line.startsWith('@media (max-width: 500px) {') && line.endsWith('}'), 'the folded line: ' + JSON.stringify(line));
  });

  await t('Pair: the cursor on either tag name marks both names', async () => {
    await page('Pair', LIST_PAGE);
    view().focus();
    const pairColor = colorOf('var(--pair)');
    for (const [needle, offset] of [['<ul>', 2], ['</ul>', 3], ['<ul>', 1], ['</ul>', 4], ['<li>Two', 3]]) {
      cursor(needle, offset);
      await frames();
      const marked = pairMarks();
      const where = JSON.stringify(needle) + ' + ' + offset;
      eq(marked.map((m) => m.textContent).join(','), needle.includes('li') ? 'li,li' : 'ul,ul', 'the marked names at ' + where);
      eq(marked.map((m) => view().posAtDOM(m)).join(','),
        needle.includes('li') ? at('<li>Two', 1) + ',' + at('Two</li>', 5) : at('<ul>', 1) + ',' + at('</ul>', 2), 'where the marks sit at ' + where);
      for (const m of marked) eq(getComputedStyle(m).backgroundColor, pairColor, 'the pair colour at ' + where);
    }
    cursor('Things', 2);
    await frames();
    eq(pairMarks().length, 0, 'no mark with the cursor in text');
  });

  await t('Pair: a tag with no partner gets no color, not red', async () => {
    await page('Pair', '<div>\n<p>Open\n<br>\n</div>\n</span>\n<h1>Fine</h1>\n');
    view().focus();
    assert(view().hasFocus, 'the code has the focus');
    // What is drawn at a place of the code: the innermost element there and those around it, up to its line.
    const drawnAt = (pos) => {
      const box = view().coordsAtPos(pos, 1);
      const chain = [];
      for (let n = document.elementFromPoint((box.left + box.right) / 2 + 1, (box.top + box.bottom) / 2);
        n && !n.classList.contains('cm-line'); n = n.parentElement) chain.push(n);
      return chain;
    };
    const tagColor = getComputedStyle(drawnAt(at('h1>Fine'))[0]).color;
    for (const [needle, offset] of [['<p>', 1], ['<p>', 2], ['<br>', 2], ['</span>', 3]]) {
      cursor(needle, offset);
      await frames();
      const where = JSON.stringify(needle) + ' + ' + offset;
      eq(pairMarks().length, 0, 'no partner marked for ' + where);
      const chain = drawnAt(at(needle, needle.startsWith('</') ? 2 : 1));
      assert(chain.length > 0 && chain[0].textContent === needle.replace(/[</>]/g, ''), 'the tag name of ' + where + ' is drawn');
      for (const n of chain) {
        eq(getComputedStyle(n).backgroundColor, 'rgba(0, 0, 0, 0)', 'no background on ' + where + ' (' + n.className + ')');
      }
      eq(getComputedStyle(chain[0]).color, tagColor, 'the colour of every tag name on ' + where);
    }
  });

  await t('Band: the cursor on the tag name of a long element bands its lines', async () => {
    await page('Band', LIST_PAGE);
    cursor('<ul>', 2);
    await until(() => linesWith('cm-band').length === 4, 'four band lines, not ' + linesWith('cm-band').length);
    eq(linesWith('cm-band-first')[0].textContent, '<ul>', 'first band line');
    eq(linesWith('cm-band-last')[0].textContent, '</ul>', 'last band line');
    cursor('<h1>', 2);
    await until(() => linesWith('cm-band').length === 0, 'no band on a one-line element');
    cursor('First', 2);
    await frames();
    eq(linesWith('cm-band').length, 0, 'no band in plain text');
  });

  await t('Band: the mouse on a fold arrow bands its part, and leaving takes it away', async () => {
    await page('Band', LIST_PAGE);
    cursor('First', 2);
    await frames();
    const mark = marks().find((m) => lineOf(m) === view().state.doc.lineAt(at('<ul>')).number);
    assert(mark, 'an arrow on the ul line');
    mark.dispatchEvent(new MouseEvent('mousemove', { bubbles: true }));
    await until(() => linesWith('cm-band').length === 4, 'the band of the ul');
    view().dom.dispatchEvent(new MouseEvent('mouseleave'));
    await until(() => linesWith('cm-band').length === 0, 'the band to go');
  });

  await t('Band: the cursor in a CSS selector bands its rule, in a CSS tab and in <style>', async () => {
    const sheet = 'h1 {\n  color: teal;\n  margin: 0;\n}\n';
    const project = await h.openContent('Band', [['index.html', '<style>\nh2 {\n  color: red;\n}\n</style>\n<h1>x</h1>\n'],
      ['style.css', sheet]]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    cursor('h1', 1);
    await until(() => linesWith('cm-band').length === 4, 'the band of the rule in the CSS tab');
    await h.switchTo(h.tabNamed(project, 'index.html').path);
    cursor('h2', 1);
    await until(() => linesWith('cm-band').length === 3, 'the band of the rule in <style>');
  });

  await t('Inside: the row names the written tags around the cursor', async () => {
    await page('Inside', INSIDE_PAGE);
    const el = row();
    eq(el.previousElementSibling?.id, 'editor-host', 'the row sits under the editor host');
    eq(Math.round(el.getBoundingClientRect().height), 28, 'the row is 28 px high');
    cursor('Some', 2);
    await insideIs('You are inside: html › body › main › p');
    eq(el.querySelectorAll('.inside-sep:not(.inside-more + .inside-sep)').length >= 3, true, 'separators');
    eq([...el.querySelectorAll('.inside-crumbs .inside-sep')].filter((s) => s.textContent === '›').length, 3, 'three separators');
    cursor('bold', 2);
    await insideIs('You are inside: html › body › main › p › b');
    view().dispatch({ selection: { anchor: 0 } });
    await insideIs('You are not inside a tag here.');
  });

  await t('Inside: a page without <html> starts at what was written, and the row empties with no tab', async () => {
    await page('Inside', '<p>Some <em>very</em> nice words.</p>\n');
    cursor('very', 2);
    await insideIs('You are inside: p › em');
    await h.flows.__closeAllNow();
    await until(() => row().textContent === '', 'the row to empty with no tab');
  });

  await t('Inside: in a <style> block the tag names come first', async () => {
    await page('Inside', INSIDE_PAGE);
    cursor('color: teal', 2);
    await insideIs('You are inside: html › head › style › h1');
  });

  await t('Inside: CSS shows the rule with its @media, and outside a rule says so', async () => {
    const long = '.gallery-wall .picture-frame .painting-title';
    const sheet = '@media (min-width: 600px) {\n  .card { padding: 8px; }\n}\n.card { margin: 0; }\n\nh2, h3 { color: teal; }\n'
      + long + ' { color: red; }\n';
    const project = await h.openContent('Inside', [['index.html', '<p>x</p>\n'], ['style.css', sheet]]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    cursor('padding', 2);
    await insideIs('You are inside: @media › .card');
    cursor('margin', 2);
    await insideIs('You are inside: .card');
    cursor('\n\nh2', 1);
    await insideIs('You are not inside a rule here.');
    cursor('color: teal', 2);
    await insideIs('You are inside: h2, h3');
    cursor('color: red', 2);
    await until(() => row().querySelector('.inside-crumb')?.textContent.endsWith('…'), 'one short name for the long selector');
    eq(row().querySelectorAll('.inside-crumb').length, 1, 'one name');
    const name = row().querySelector('.inside-crumb').textContent;
    assert(name.length <= 41 && name.endsWith('…'), 'the long selector: ' + JSON.stringify(name));
  });

  await t('Inside: a click on a name selects that whole element and puts the focus in the code', async () => {
    await page('Inside', INSIDE_PAGE);
    cursor('bold', 2);
    await insideIs('You are inside: html › body › main › p › b');
    const crumbs = [...row().querySelectorAll('.inside-crumb')];
    assert(crumbs.every((c) => c.tagName === 'BUTTON'), 'each name is a button');
    crumbs.find((c) => c.textContent === 'main').click();
    const sel = view().state.selection.main;
    eq(sel.from, at('<main>'), 'the selection starts at <main>');
    eq(sel.to, at('</main>', 7), 'the selection ends after </main>');
    assert(view().hasFocus, 'the code has the focus');
  });

  await t('Inside: too many names give way to … at the front', async () => {
    const open = '<section>'.repeat(40);
    const close = '</section>'.repeat(40);
    await page('Inside', open + '<p>Deep <b>down</b></p>' + close + '\n');
    cursor('down', 2);
    await until(() => row().querySelector('.inside-crumb:last-child, .inside-crumbs > :last-child')?.textContent === 'b', 'the last name b');
    const crumbs = row().querySelector('.inside-crumbs');
    eq(crumbs.firstElementChild.textContent, '…', 'the first child is …');
    assert(crumbs.querySelectorAll('.inside-crumb').length < 41, 'fewer than 41 names');
    const last = crumbs.lastElementChild.getBoundingClientRect();
    const box = row().getBoundingClientRect();
    assert(last.right <= box.right + 0.5 && last.left >= box.left, 'the last name stays inside the row');
  });

  await t('Lit: the mouse on the page lights that element in the code', async () => {
    await page('Lit', LIST_PAGE);
    await h.settle();
    await h.preview.__hover('ul');
    await until(() => linesWith('cm-lit').length === 4, () => 'four lit lines, not ' + litState());
    eq(linesWith('cm-lit-first')[0].textContent, '<ul>', 'first lit line');
    eq(linesWith('cm-lit-last')[0].textContent, '</ul>', 'last lit line');
    eq([...view().dom.querySelectorAll('.cm-lit-tag')].map((m) => m.textContent).join(','), 'ul,ul', 'both tag names');
    await h.preview.__hover('li', 1);
    await until(() => linesWith('cm-lit').length === 1, 'one lit line for the second li');
    eq(linesWith('cm-lit')[0].textContent, '  <li>Two</li>', 'the second li lights its own line');
  });

  await t('Lit: out of step the code does not light, but the page still outlines', async () => {
    await page('Lit', LIST_PAGE);
    await h.settle();
    h.typeAfter('<p>First</p>\n', '<h2');
    await wait(100);
    await h.preview.__hover('ul');
    await wait(300);
    eq(linesWith('cm-lit').length, 0, 'no lit line while out of step');
    const state = (await h.preview.__probe(null)).inspect;
    assert(state.hover >= 0, 'the page reports a hovered element');
  });

  await t('Lit: nothing lights while a CSS tab is active', async () => {
    const project = await h.openContent('Lit', [['index.html', '<link rel="stylesheet" href="style.css">\n<h1>Hi</h1>\n'],
      ['style.css', 'h1 { color: teal; }\n']]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.settle();
    await h.preview.__hover('h1');
    await wait(300);
    eq(linesWith('cm-lit').length, 0, 'no lit line in the style tab');
    eq(view().dom.querySelector('.lit-chip'), null, 'no chip in the style tab');
    await h.switchTo(h.tabNamed(project, 'index.html').path);
    eq(linesWith('cm-lit').length, 0, 'no lit line in the page tab right after switching back');
  });

  await t('Lit: an element the browser adds lights its nearest written parent', async () => {
    await page('Lit', '<html>\n<table>\n<tr><td>1</td></tr>\n</table>\n</html>\n');
    await h.settle();
    await h.preview.__hover('tbody');
    await until(() => linesWith('cm-lit-first')[0]?.textContent === '<table>', () => 'the table lit for tbody, not ' + litState());
    await h.preview.__hover('head');
    await until(() => linesWith('cm-lit-first')[0]?.textContent === '<html>', () => 'the html lit for head, not ' + litState());
  });

  await t('Lit: an opening tag below the code shows a Line chip, and its click selects the tag name', async () => {
    await page('Lit', longDoc(300));
    view().dispatch({ selection: { anchor: 0 }, scrollIntoView: true });
    await h.settle();
    const top = view().scrollDOM.scrollTop;
    await h.preview.__hover('p', 249);
    const chip = await until(() => view().dom.querySelector('.lit-chip.lit-chip-down'), 'a chip at the bottom');
    eq(chip.querySelector('.lit-chip-text').textContent, 'Line 253', 'the chip text');
    eq(view().scrollDOM.scrollTop, top, 'the code did not scroll');
    chip.click();
    const line = view().state.doc.line(253);
    await until(() => view().state.selection.main.from === line.from + 1 && view().state.selection.main.to === line.from + 2,
      'the tag name on line 253 selected');
    await until(() => !view().dom.querySelector('.lit-chip'), 'the chip to go');
  });

  await t('Lit: an opening tag above the code shows the chip at the top', async () => {
    await page('Lit', longDoc(300));
    await h.settle();
    view().dispatch({ selection: { anchor: doc().length }, scrollIntoView: true });
    await frames();
    view().scrollDOM.scrollTop = view().scrollDOM.scrollHeight;
    await frames();
    await h.preview.__hover('p', 0);
    const chip = await until(() => view().dom.querySelector('.lit-chip.lit-chip-up'), () => 'a chip at the top, not ' + litState());
    eq(chip.querySelector('.lit-chip-text').textContent, 'Line 4', 'the chip text (' + litState() + ')');
  });

  await t('Point: the buttons say what they do, and wait for a page', async () => {
    await h.flows.__closeAllNow();
    const point = h.$('btn-point');
    const boxes = h.$('btn-boxes');
    await until(() => point.disabled && boxes.disabled, 'both buttons disabled with no tab');
    eq(point.title, 'Point at your page to find its code', 'the Point title');
    eq(boxes.title, 'Show the boxes on your page', 'the boxes title');
    eq(point.getAttribute('aria-pressed'), 'false', 'Point not pressed');
    eq(boxes.getAttribute('aria-pressed'), 'false', 'boxes not pressed');
    await page('Point', LIST_PAGE);
    await until(() => !point.disabled && !boxes.disabled, 'a page enables them');
  });

  await t('Point: a pick selects the opening tag name, focuses the code and turns Point off', async () => {
    await page('Point', LIST_PAGE);
    h.runCommand('point');
    await until(async () => (await inspect()).point === true, 'the page to report Point on');
    const answer = await h.preview.__pickAt('li', 1);
    assert(answer?.picked, 'the page picked the second li');
    await until(() => view().state.sliceDoc(view().state.selection.main.from, view().state.selection.main.to) === 'li'
      && view().state.selection.main.from === at('<li>Two', 1), 'the li name of the second li to be selected');
    eq(h.$('btn-point').getAttribute('aria-pressed'), 'false', 'Point is off in the app');
    eq((await inspect()).point, false, 'Point is off in the page');
    assert(view().hasFocus, 'the code has the focus');
  });

  await t('Point: a pick from a CSS tab switches to the page tab', async () => {
    const project = await h.openContent('Point', [['index.html', '<link rel="stylesheet" href="style.css">\n<h1>Hi</h1>\n<p>x</p>\n'],
      ['style.css', 'h1 { color: teal; }\n']]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.settle();
    h.runCommand('point');
    await until(async () => (await inspect()).point === true, 'the page to report Point on');
    await h.preview.__pickAt('h1');
    const pageTab = h.tabNamed(project, 'index.html');
    await until(() => h.S.activePath === pageTab.path, 'the page tab to be active');
    await until(() => {
      const sel = view().state.selection.main;
      return view().state.sliceDoc(sel.from, sel.to) === 'h1';
    }, 'the h1 name to be selected');
  });

  await t('Point: Esc in the app turns Point off', async () => {
    await page('Point', LIST_PAGE);
    h.runCommand('point');
    await until(() => h.$('btn-point').getAttribute('aria-pressed') === 'true', 'Point on');
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
    await until(() => h.$('btn-point').getAttribute('aria-pressed') === 'false', 'Esc on the window turns it off');
    h.runCommand('point');
    await until(() => h.$('btn-point').getAttribute('aria-pressed') === 'true', 'Point on again');
    view().contentDOM.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', keyCode: 27, bubbles: true, cancelable: true }));
    await until(() => h.$('btn-point').getAttribute('aria-pressed') === 'false', 'Esc in the code turns it off');
  });

  await t('Point: a second press, Help and another page load turn it off', async () => {
    await page('Point', LIST_PAGE);
    const pressed = () => h.$('btn-point').getAttribute('aria-pressed');
    h.runCommand('point');
    await until(() => pressed() === 'true', 'Point on');
    h.runCommand('point');
    await until(() => pressed() === 'false', 'a second press turns it off');
    h.runCommand('point');
    await until(() => pressed() === 'true', 'Point on again');
    h.runCommand('help');
    await until(() => pressed() === 'false', 'Help turns it off');
    h.runCommand('my-page');
    await h.settle();
    h.runCommand('point');
    await until(() => pressed() === 'true', 'Point on a third time');
    await h.preview.load();
    await h.settle();
    await until(() => pressed() === 'false', 'a new page load turns it off');
    eq((await inspect()).point, false, 'Point is off in the newly loaded page');
  });

  await t('Outline: a cursor move outlines its element after 150 ms, gone after 2 s, and typing does not bring it back', async () => {
    await page('Outline', '<!doctype html>\n<html>\n<body>\n<p>First paragraph</p>\n<p>Second paragraph</p>\n</body>\n</html>\n');
    await h.settle();
    const started = performance.now();
    cursor('Second', 2);
    await until(async () => (await inspect()).markShown, 'the outline', 1500);
    const shownAfter = performance.now() - started;
    assert(shownAfter >= 140, 'the outline came after ' + Math.round(shownAfter) + ' ms');
    const names = (await h.probe(null, null, { names: true })).names;
    eq((await inspect()).mark, nthIndex(names, 'p', 2), 'the second paragraph is outlined');
    await wait(Math.max(0, 1500 - (performance.now() - started)));
    await until(async () => !(await inspect()).markShown, 'the outline to go', 3200);
    h.typeAfter('Second', 'x');
    await wait(400);
    eq((await inspect()).markShown, false, 'typing brings no outline');
    cursor('First', 2);
    await until(async () => {
      const state = await inspect();
      return state.markShown && state.mark === nthIndex(names, 'p', 1);
    }, 'the first paragraph outlined', 1500);
  });

  await t('Morph: forms with a field named id change in place, with no stale copy', async () => {
    await page('Morph', '<!doctype html>\n<html>\n<body>\n<form>\n<input name="id" value="a">\n<p>First</p>\n</form>\n'
      + '<form>\n<input name="id" value="b">\n<p>Second</p>\n</form>\n</body>\n</html>\n');
    await h.settle();
    const loadId = h.P.loadId;
    h.typeAfter('First', ' form');
    await h.settle();
    h.typeAfter('Second', ' form');
    await h.settle();
    const markup = (await h.probe(null)).html;
    eq(markup.match(/<form[\s>]/g)?.length, 2, 'forms in the page');
    eq(markup.match(/<input /g)?.length, 2, 'fields in the page');
    eq((markup.match(/<p>[^<]*<\/p>/g) ?? []).join(''), '<p>First form</p><p>Second form</p>', 'the paragraphs');
    eq(h.P.loadId, loadId, 'the load id');
  });

  await t('Fonts: the look-alike fonts stay after a change, and do not count as the page\'s style', async () => {
    const offMac = !navigator.userAgent.includes('Macintosh');
    const hint = () => h.$('page-hint')?.textContent ?? '';
    const hints = new Set();
    const watch = setInterval(() => hints.add(hint()), 10);
    try {
      await page('Fonts', '<!doctype html>\n<html>\n<head>\n<title>Fonts</title>\n</head>\n<body>\n<h1>Hello</h1>\n'
        + '<p>Plain words.</p>\n</body>\n</html>\n');
      await h.settle();
      const fontStyles = async () => ((await h.probe(null)).html.match(/<style data-tv-fonts/g) ?? []).length;
      eq(await fontStyles(), offMac ? 1 : 0, 'fonts styles in the page');
      const loadId = h.P.loadId;
      h.typeAfter('Plain words.', ' More words.');
      await h.settle();
      eq((await h.probe('p')).text, 'Plain words. More words.', 'the change in the page');
      eq(h.P.loadId, loadId, 'the load id');
      eq(await fontStyles(), offMac ? 1 : 0, 'fonts styles after the change');
      await until(() => hint() === 'Changes as you type', 'the hint Changes as you type, not ' + JSON.stringify(hint()));
    } finally {
      clearInterval(watch);
    }
    assert(!hints.has('The style is inside this page'), 'the hints shown: ' + [...hints].map((x) => JSON.stringify(x)).join(', '));
  });

  await t('Outline: the page scrolls only when the element is out of view', async () => {
    await page('Outline', longDoc(300));
    await h.settle();
    cursor('Line 2 of', 2);
    await until(async () => (await inspect()).markShown, 'the outline of the second paragraph', 1500);
    eq((await h.probe('body')).y, 0, 'the page stays at the top');
    cursor('Line 250 of', 2);
    await until(async () => (await h.probe('body')).y > 1000, 'the page to scroll past y 1000', 3000);
  });

  await t('Rule: the hint counts what the rule styles, and asks to finish a selector', async () => {
    const sheet = 'p { color: teal; }\nh1 { margin: 0; }\nh2 { margin: 0; }\n\n';
    const project = await h.openContent('Rule', [
      ['index.html', '<link rel="stylesheet" href="style.css">\n<h1>Hi</h1>\n<p>One</p>\n<p>Two</p>\n<p>Three</p>\n'],
      ['style.css', sheet]]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.settle();
    const hint = () => h.$('page-hint')?.textContent ?? '';
    const hintIs = (text) => until(() => hint() === text, 'the hint ' + JSON.stringify(text) + ', not ' + JSON.stringify(hint()));
    view().dispatch({ selection: { anchor: doc().length } });
    await hintIs('style.css changes how this page looks');
    cursor('teal', 1);
    await hintIs('This rule styles 3 things on this page');
    const state = await inspect();
    assert(state.ruleShown, 'the rule outlines are on');
    eq(state.ruleCount, 3, 'the page counts 3');
    cursor('h1 {', 6);
    await hintIs('This rule styles 1 thing on this page');
    cursor('h2 {', 6);
    await hintIs('This rule does not style anything on this page yet');
    view().dispatch({ changes: { from: doc().length, insert: 'h1 .x' }, selection: { anchor: doc().length + 5 }, userEvent: 'input.type' });
    await hintIs('Finish this rule to see what it styles.');
  });

  await t('Rule: after a page update the count is asked again, without outlines', async () => {
    await page('Rule', '<style>\np { color: teal; }\n</style>\n<p>One</p>\n<p>Two</p>\n');
    await h.settle();
    const hint = () => h.$('page-hint')?.textContent ?? '';
    cursor('teal', 1);
    await until(() => hint() === 'This rule styles 2 things on this page', 'the count 2, not ' + JSON.stringify(hint()));
    await until(async () => !(await inspect()).ruleShown, 'the rule outlines to go', 3200);
    const end = view().state.doc.length;
    view().dispatch({ changes: { from: end, insert: '<p>Three</p>\n' }, userEvent: 'input.type' });
    await until(() => hint() === 'This rule styles 3 things on this page', 'the count 3, not ' + JSON.stringify(hint()));
    eq((await inspect()).ruleShown, false, 'no outlines after the update');
  });

  await t('Rule: in a CSS tab, a selector finished again by typing is counted again', async () => {
    const project = await h.openContent('Rule', [
      ['index.html', '<link rel="stylesheet" href="style.css">\n<p>One</p>\n<p>Two</p>\n'],
      ['style.css', 'p { color: teal; }\n']]);
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await h.settle();
    const hint = () => h.$('page-hint')?.textContent ?? '';
    cursor('teal', 1);
    await until(() => hint() === 'This rule styles 2 things on this page', 'the count 2, not ' + JSON.stringify(hint()));
    view().dispatch({ changes: { from: 1, insert: ',' }, userEvent: 'input.type' });
    await until(() => hint() === 'Finish this rule to see what it styles.', 'the finish hint, not ' + JSON.stringify(hint()));
    view().dispatch({ changes: { from: 1, to: 2 }, userEvent: 'delete.backward' });
    await until(() => hint() === 'This rule styles 2 things on this page', 'the count again, not ' + JSON.stringify(hint()));
  });

  await t('Explain: a tag name shows its row, and More in Help opens its topic', async () => {
    await page('Explain', '<table>\n<tr><td>1</td></tr>\n</table>\n');
    const tip = await hoverWord(h, view(), at('table', 2));
    eq(tip.querySelector('.explain-code')?.textContent, '<table>', 'the code of the row');
    assert(tip.querySelector('.explain-means')?.textContent.length > 0, 'a meaning');
    const more = tip.querySelector('.explain-more');
    eq(more?.textContent, 'More in Help', 'the button');
    more.click();
    await until(() => h.S.rightView === 'help', 'Help to open');
    const shown = () => [...(document.getElementById('help-panel')?.children ?? [])].find((v) => !v.hidden);
    await until(() => shown()?.dataset.topic === 'tables', 'the topic on tables, not ' + JSON.stringify(shown()?.dataset.topic));
    eq(shown().querySelector('.topic-title')?.textContent, 'Tables', 'the topic title');
  });

  await t('Explain: a CSS word and a color name in style="" show their rows, with a swatch', async () => {
    await page('Explain', '<p style="margin: 8px; color: hotpink">Hi</p>\n');
    const word = await hoverWord(h, view(), at('margin', 2));
    eq(word.querySelector('.explain-code')?.textContent, 'margin', 'the code of the margin row');
    assert(word.querySelector('.explain-means')?.textContent.length > 0, 'a meaning for margin');
    eq(word.querySelector('.explain-swatch'), null, 'no swatch for margin');
    const more = word.querySelector('.explain-more');
    eq(more?.textContent, 'More in Help', 'the button');
    more.click();
    const shownTitle = () => [...(h.$('help-panel')?.children ?? [])].find((v) => !v.hidden)?.querySelector('.topic-title')?.textContent;
    await until(() => h.S.rightView === 'help' && shownTitle() === 'Give things room', 'the topic Give things room, not ' + shownTitle());
    h.runCommand('my-page');
    await until(() => h.S.rightView === 'page', 'My page back');
    await until(() => !document.querySelector('.explain-tip'), 'the margin card to go');
    const color = await hoverWord(h, view(), at('hotpink', 2));
    eq(color.querySelector('.explain-code')?.textContent, 'hotpink', 'the code of the hotpink row');
    assert(color.querySelector('.explain-means')?.textContent.length > 0, 'a meaning for hotpink');
    const swatch = color.querySelector('.explain-swatch');
    assert(swatch, 'a swatch for hotpink');
    eq(getComputedStyle(swatch).backgroundColor, 'rgb(255, 105, 180)', 'the swatch colour');
  });

  await t('Explain: a word with no row shows no tooltip', async () => {
    await page('Explain', '<zibble>x</zibble>\n');
    const v = view();
    const box = v.coordsAtPos(at('zibble', 2));
    v.contentDOM.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: box.left, clientY: (box.top + box.bottom) / 2 }));
    await wait(1000);
    eq(document.querySelector('.explain-tip, .picture-tip'), null, 'no tooltip');
  });

  await t('Picture: src and CSS url() show the picture, at most 160 by 120', async () => {
    const shown = async (tip, name) => {
      const img = tip.querySelector('img.picture-img');
      assert(img, 'a picture in the tip for ' + name);
      await until(() => img.complete && img.naturalWidth > 0, 'the picture ' + name + ' to load');
      assert(img.naturalWidth > 160 || img.naturalHeight > 120, name + ' is smaller than the card: ' + img.naturalWidth + 'x' + img.naturalHeight);
      const box = img.getBoundingClientRect();
      assert(box.width > 0 && box.width <= 160 && box.height > 0 && box.height <= 120,
        name + ' shows at ' + box.width + 'x' + box.height);
      eq(img.alt, '', 'the alternative text of ' + name);
      eq(img.draggable, false, name + ' is draggable');
    };
    const project = await h.sample('gallery');
    await h.switchTo(h.tabNamed(project, 'gallery.html').path);
    await shown(await hoverWord(h, view(), at('tree.jpg', 2), '.picture-tip'), 'tree.jpg');
    await h.switchTo(h.tabNamed(project, 'style.css').path);
    await until(() => !document.querySelector('.picture-tip'), 'the picture card to go');
    const end = doc().length;
    view().dispatch({ changes: { from: end, insert: '\n.gallery {\n  background-image: url("boat.jpg");\n}\n' }, userEvent: 'input.type' });
    await shown(await hoverWord(h, view(), at('url("boat', 1), '.picture-tip'), 'boat.jpg');
  });

  await t('Picture: a missing picture says to save first, then that it is not in the folder', async () => {
    const project = await page('Picture', '<!doctype html>\n<html>\n<body>\n<img src="cat.png" alt="">\n</body>\n</html>\n');
    const message = async () => {
      const tip = await hoverWord(h, view(), at('cat.png', 2), '.picture-tip');
      await until(() => tip.querySelector('.picture-msg'), 'a message in the picture card');
      eq(tip.querySelector('img'), null, 'no picture in the card');
      return tip.querySelector('.picture-msg').textContent;
    };
    eq(await message(), 'Save your project first. Then put cat.png in its folder.', 'before the first save');
    await h.flows.__firstSaveTo(project, h.parent, h.freshFolder());
    await h.settle();
    view().dispatch({ selection: { anchor: 0 } });
    view().contentDOM.dispatchEvent(new MouseEvent('mouseleave', { bubbles: true }));
    await until(() => !document.querySelector('.picture-tip'), 'the card to go');
    eq(await message(), 'Trelvik cannot find cat.png in this folder.', 'after the first save');
  });

  await t('Picture: a picture on the internet is named, not fetched', async () => {
    await page('Picture', '<img src="https://example.com/cat.png" alt="">\n');
    const tip = await hoverWord(h, view(), at('example', 2), '.picture-tip');
    eq(tip.querySelector('.picture-msg')?.textContent, 'This picture is on the internet.', 'the message');
    eq(tip.querySelector('img'), null, 'no image element in the tip');
  });

  await t('Boxes: Show the Boxes outlines every element in body, stays on across changes, and turns off', async () => {
    await page('Boxes', '<!doctype html>\n<html>\n<body>\n<h1>Hi</h1>\n<p>Text</p>\n<ul><li>a</li><li>b</li></ul>\n</body>\n</html>\n');
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxCount === 5, 'five boxes');
    h.typeAfter('Text', 's');
    await h.settle();
    await until(async () => (await inspect()).boxCount === 5, 'still five boxes after typing');
    h.typeAfter('</ul>', '\n<p>More</p>');
    await h.settle();
    await until(async () => (await inspect()).boxCount === 6, 'six boxes after a new paragraph');
    await h.preview.load();
    await h.settle();
    await until(async () => (await inspect()).boxCount === 6, 'six boxes after a full reload');
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxes === false, 'boxes off in the page');
  });

  await t('Boxes: closing the last tab turns Show the Boxes off, and the next page has none', async () => {
    await page('Boxes', LIST_PAGE);
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxes === true, 'boxes on');
    await h.flows.__closeAllNow();
    await until(() => h.$('btn-boxes').getAttribute('aria-pressed') === 'false', 'the button off');
    await page('Boxes', LIST_PAGE);
    eq((await inspect()).boxes, false, 'the next page has no boxes');
  });

  await t('Boxes: no label covers a letter, in a list and in the space sample', async () => {
    await page('Boxes', '<!doctype html>\n<html>\n<body>\n<h1>Things I like</h1>\n<ul>\n<li>Apples and pears</li>\n'
      + '<li>Long walks <b>by the sea</b></li>\n<li>Books about stars</li>\n</ul>\n<p>That is all.</p>\n</body>\n</html>\n');
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxCount === 7, 'seven boxes in the list page');
    let state = await inspect();
    assert(state.boxLabels > 0, 'labels in the list page');
    eq(state.labelsOverText, 0, 'labels over text in the list page (' + state.boxLabels + ' labels)');
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxes === false, 'boxes off');
    await h.sample('space-poster');
    h.runCommand('boxes');
    await until(async () => (await inspect()).boxLabels >= 8, 'at least 8 labels in the space sample');
    state = await inspect();
    eq(state.labelsOverText, 0, 'labels over text in the space sample (' + state.boxLabels + ' labels)');
  });

  await t('Boxes: past 600 the header says it shows the first 600', async () => {
    await page('Boxes', longDoc(700));
    const hint = () => h.$('page-hint')?.textContent ?? '';
    h.runCommand('boxes');
    await until(() => hint() === 'Showing the first 600 boxes', 'the 600 hint, not ' + JSON.stringify(hint()), 6000);
    h.runCommand('boxes');
    await until(() => hint() !== 'Showing the first 600 boxes', 'the hint to change back');
  });

  await t('Line-up: every sample and template page pairs each element with an id with its code', async () => {
    const problems = [];
    let pages = 0;
    let ids = 0;
    const all = (await h.invoke('samples')) ?? [];
    const builtIn = all.filter((s) => s.group !== 'template');
    const templates = all.filter((s) => s.group === 'template');
    for (const sample of [...builtIn, ...templates]) {
      const strict = sample.group !== 'template';
      const project = await h.sample(sample.id);
      for (const tab of h.tabsOf(project).filter((tb) => /\.html?$/i.test(tb.path))) {
        await h.switchTo(tab.path);
        await h.settle();
        const answer = await h.probe(null, null, { names: true });
        const els = h.E.codeElements(tab.state);
        const lineUp = h.E.alignPage(els, answer.names);
        const result = lineUpProblems(project.name + ' ' + tab.name, answer.names, answer.ids, els, lineUp,
          (a, b) => tab.state.sliceDoc(a, b), strict);
        problems.push(...result.problems);
        ids += result.ids;
        pages++;
      }
      await h.flows.__closeAllNow();
    }
    assert(problems.length === 0, problems.length + ' problems in ' + pages + ' pages: ' + problems.slice(0, 20).join('; '));
    assert(ids > 0, 'at least one element with an id was compared (' + pages + ' pages of ' + builtIn.length
      + ' samples and ' + templates.length + ' templates)');
  });
}

// Rests the mouse on a position until a tip shows; answers the tip.
async function hoverWord(h, view, pos, selector = '.explain-tip') {
  const box = view.coordsAtPos(pos);
  if (!box) throw new Error('the word is not in view');
  const x = box.left + 1;
  const y = (box.top + box.bottom) / 2;
  const target = document.elementFromPoint(x, y) ?? view.contentDOM;
  target.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: x, clientY: y }));
  return h.until(() => document.querySelector(selector), 'the tip ' + selector, 3000);
}
