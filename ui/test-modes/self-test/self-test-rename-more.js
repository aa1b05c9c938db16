// Own rows of Change Name beyond the suite: references written the ways real
// pages write them, a name beside a case twin, and files too big to read.
import * as rename from '../../rename/rename.js';

const bytesOf = (text) => [...new TextEncoder().encode(text)];
const textOf = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));

// index.html and pages/deep.html and notes.md, with `name` for the picture.
function pages(name, amp) {
  const attr = name.replaceAll('&', amp);
  return {
    index:
      '<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>Cats</title>\n' +
      `<link rel="preload" as="image" imagesrcset="${attr} 1x">\n` +
      `<script type="module">const pic = new URL('./${name}', import.meta.url);</script>\n` +
      '</head>\n<body>\n' +
      `<img src="${name === 'cat.svg' ? 'c&#97;t.svg' : attr}" alt="A cat">\n` +
      '<img src="Cat.svg" alt="Another cat">\n' +
      `<p style="background: image-set(&quot;${attr}&quot; 1x)">Hello</p>\n` +
      '</body>\n</html>\n',
    deep: `<!doctype html>\n<base href="../">\n<img src="${attr}" alt="A cat">\n`,
    notes: `# Cats\n\nSee [the cat][c].\n\n[c]: ${name}\n<!-- [old](cat.svg) -->\n`,
  };
}

export async function renameMoreTests(h) {
  const t = (name, body) =>
    h.t(name, async () => {
      try {
        return await body();
      } finally {
        rename.__reset();
      }
    });
  const toastText = () => (h.$('rename-toast')?.hidden ? null : h.$('rename-toast-text')?.textContent);
  const waitToast = (text) =>
    h.until(() => toastText() === text, () => 'the toast ' + JSON.stringify(text) + ', it says ' + JSON.stringify(toastText()));
  const tabOf = (name) => h.S.tabs.find((tab) => tab.name === name);
  const read = async (path) => textOf(await h.invoke('test_read_bytes', { path }));

  async function askRename(name, newName) {
    const tab = tabOf(name);
    h.switchTo(tab.path);
    h.assert(rename.renameFlow(tab.path), 'the field did not open on ' + name);
    const input = h.S.renaming.input;
    input.value = newName;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    await h.waitDialog('Change the name to ' + newName + '?');
  }

  async function open(folder, names) {
    const paths = names.map((name) => folder + '/' + name);
    await h.flows.__openList(paths);
    await h.until(() => paths.every((p) => h.S.tabs.some((tab) => tab.path === p)), 'the files to open');
  }

  await t('Change Name follows a page\'s character references, image-set, imagesrcset, inline module script and base element, and a Markdown definition, and leaves a case twin alone', async () => {
    const before = pages('cat.svg');
    const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle r="5"/></svg>\n';
    const saved = await h.disk(null, [
      ['index.html', before.index],
      ['notes.md', before.notes],
      ['cat.svg', svg],
    ]);
    const folder = saved.folder;
    h.assert(await h.invoke('test_make_folder', { path: folder + '/pages' }), 'no folder pages');
    await h.invoke('test_write_bytes', { path: folder + '/pages/deep.html', bytes: bytesOf(before.deep) });
    // A second picture whose name differs only in letter case: a different file.
    await h.invoke('test_write_bytes', { path: folder + '/Cat.svg', bytes: bytesOf(svg) });
    await open(folder, ['index.html', 'cat.svg']);
    await askRename('cat.svg', 'dog&cat.svg');
    h.eq(h.dialogRoot.querySelectorAll('.rn-place').length, 6, 'places listed');
    await h.clickOn('Change the name');
    await waitToast('Name changed. 6 places now say dog&cat.svg, in 3 files.');
    const after = pages('dog&cat.svg', '&amp;');
    h.eq(await read(folder + '/index.html'), after.index, 'index.html on disk');
    h.eq(tabOf('index.html').state.doc.toString(), after.index, 'the index tab');
    h.eq(await read(folder + '/pages/deep.html'), after.deep, 'pages/deep.html on disk');
    h.eq(await read(folder + '/notes.md'), after.notes, 'notes.md on disk');
    h.$('rename-undo').click();
    await waitToast('The old name is back.');
    h.eq(await read(folder + '/index.html'), before.index, 'index.html after Undo');
    h.eq(await read(folder + '/pages/deep.html'), before.deep, 'pages/deep.html after Undo');
    h.eq(await read(folder + '/notes.md'), before.notes, 'notes.md after Undo');
  });

  await t('a file too big to read is named in the Change Name dialog as not checked', async () => {
    const saved = await h.disk(null, [
      ['index.html', '<!doctype html>\n<link rel="stylesheet" href="style.css">\n<p>Hi</p>\n'],
      ['style.css', 'p { color: teal }\n'],
    ]);
    h.assert(await h.invoke('test_write_big', { path: saved.folder + '/big.html', size: 5 * 1024 * 1024 + 10 }), 'big.html was not made');
    await open(saved.folder, ['style.css']);
    await askRename('style.css', 'site.css');
    const notes = [...h.dialogRoot.querySelectorAll('.rn-note')].map((n) => n.textContent);
    h.eq(
      JSON.stringify(notes),
      JSON.stringify(['Trelvik could not read big.html, so it was not checked and any place in it still says style.css.']),
      'the notes',
    );
    await h.clickOn('Keep the old name');
    await h.dialogGone();
  });
}
