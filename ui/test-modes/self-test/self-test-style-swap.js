// Own rows for the style sheets a page links: the text typed in a style tab takes
// the link's place without changing whether the sheet applies on screen.
const RED = 'rgb(255, 0, 0)';
const BLUE = 'rgb(0, 0, 255)';

// Links whose sheet applies on screen or not; the tab's text is typed over each.
const LINKS = [
  ['a plain link', '<link rel="stylesheet" href="look.css">'],
  ['a print-only sheet', '<link rel="stylesheet" href="look.css" media="print">'],
  ['a sheet for screens', '<link rel="stylesheet" href="look.css" media="screen">'],
  ['a titled sheet', '<link rel="stylesheet" href="look.css" title="Bright">'],
  ['an alternate sheet', '<link rel="alternate stylesheet" href="look.css" title="Bright">'],
  ['a switched-off sheet', '<link rel="stylesheet" href="look.css" disabled>'],
];

export async function styleSwapTests(h) {
  const { t } = h;

  await t('a typed style sheet keeps its link\'s media, title and switch: print-only stays off screen', async () => {
    const wrong = [];
    for (const [label, link] of LINKS) {
      const saved = await h.disk(null, [
        ['index.html', '<!doctype html>\n' + link + '\n<h1>Colours</h1>\n'],
        ['look.css', `h1 { color: ${RED}; }\n`],
      ]);
      await h.flows.__openList([saved.folder + '/index.html', saved.folder + '/look.css']);
      h.switchTo(saved.folder + '/index.html');
      const before = (await h.probe('h1', 'color')).value;
      h.switchTo(saved.folder + '/look.css');
      h.replace(RED, BLUE);
      const after = (await h.probe('h1', 'color')).value;
      const wanted = before === RED ? BLUE : before;
      if (after !== wanted) wrong.push(label + ': ' + after + ' after typing, ' + before + ' before');
      await h.flows.__closeAllNow();
    }
    h.eq(wrong.join('; '), '', 'sheets that changed how they apply');
  });

  await t('an unsaved style typed while its page loads shows on the page, and one left alone is fetched as it was served', async () => {
    const files = [['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Colours</h1>\n'], ['style.css', `h1 { color: ${RED}; }\n`]];
    const content = { id: 'test', name: 'Colours', files: files.map(([name, code]) => ({ name, code, hidden: false })) };
    for (const typed of [false, true]) {
      const project = await h.flows.__openContent(content, 'sample');
      h.eq(h.P.phase, 'loading', 'the page just after the open');
      if (typed) {
        h.switchTo(h.tabNamed(project, 'style.css').path);
        h.replace(RED, BLUE);
        h.switchTo(h.tabNamed(project, 'index.html').path);
      }
      h.eq((await h.probe('h1', 'color')).value, typed ? BLUE : RED, typed ? 'typed while loading' : 'as served');
      await h.flows.__closeAllNow();
    }
  });

  await t('an unsaved style a page fetched at its load leaves the page when its tab closes unsaved', async () => {
    const saved = await h.disk(null, [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<h1>Colours</h1>\n'],
      ['style.css', `h1 { color: ${RED}; }\n`],
    ]);
    const [page, style] = ['index.html', 'style.css'].map((name) => saved.folder + '/' + name);
    await h.flows.__openList([style]);
    h.replace(RED, BLUE);
    await h.flows.__openList([page]);
    h.eq((await h.probe('h1', 'color')).value, BLUE, 'the unsaved style');
    const closing = h.flows.closeTabFlow(style);
    await h.waitDialog('Save style.css before closing?');
    h.click("Don't save");
    await closing;
    h.eq((await h.probe('h1', 'color')).value, RED, 'the style on disk');
  });
}
