// Smoke steps of the side button and of Change Name, with real clicks and keys.
import { invoke } from '../../shell/api.js';

const TIP = 'Type a new name. Press Enter to change it, or Esc to stop.';
const INDEX = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Team</title>\n</head>\n<body>\n<h1>Our club</h1>\n<p><a href="about.html">About us</a></p>\n<p>Read <a href="about.html">more about us</a>.</p>\n</body>\n</html>\n';
const ABOUT = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>About</title>\n</head>\n<body>\n<h1>About us</h1>\n</body>\n</html>\n';
// index.html once about.html is called team.html.
const INDEX_TEAM = '<!doctype html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Team</title>\n</head>\n<body>\n<h1>Our club</h1>\n<p><a href="team.html">About us</a></p>\n<p>Read <a href="team.html">more about us</a>.</p>\n</body>\n</html>\n';

const bytesOf = (text) => [...new TextEncoder().encode(text)];

// 39: the side button, from whatever the earlier steps left open.
export async function sideStep(bag) {
  const { step, clickOn, until, assert, eq, S, $, byText, snapshot } = bag;
  await step('The side button hides My page and brings it back', async () => {
    try {
      if (!S.tabs.length) {
        await clickOn($('w-sample'), 'the sample button');
        await clickOn(await until(() => byText('Space club website', $('dialog-root')), 'Space club website'), 'Space club website');
        await until(() => S.tabs.length && !S.dialogOpen, 'the sample to open');
      }
      const button = $('btn-side');
      eq(button.title, 'Hide the My page side', 'the side button title');
      const place = button.getBoundingClientRect();
      await clickOn(button, 'the side button');
      await until(() => !S.sideShown, 'the side to hide');
      assert($('right').offsetParent === null, 'the right side still shows');
      assert(getComputedStyle(document.querySelector('.segs')).visibility === 'hidden', 'the page/Help switch still shows');
      assert(document.querySelector('.brand').getBoundingClientRect().width > 0, 'the brand went');
      const codeRight = $('left').getBoundingClientRect().right;
      assert(innerWidth - codeRight <= 13, 'the code ends ' + Math.round(innerWidth - codeRight) + ' px from the right edge');
      eq(button.title, 'Show the My page side', 'the side button title while hidden');
      const moved = button.getBoundingClientRect();
      assert(Math.abs(moved.left - place.left) < 0.5 && Math.abs(moved.top - place.top) < 0.5, 'the side button moved');
      await snapshot('side-hidden-by-hand');
      await clickOn(button, 'the side button again');
      await until(() => S.sideShown && $('page-panel').offsetParent !== null, 'the side to come back with the page');
    } finally {
      if (S.tabs.length && !S.sideShown) $('btn-side').click();
    }
  });
}

// 44 to 48: Change Name through the tab, the dialog, the toast and Undo.
export async function renameSteps(bag) {
  const { step, clickOn, key, typeText, until, assert, eq, S, $, byText, scratch, flows } = bag;
  const folder = scratch ? scratch + '/Team' : null;
  const tabEl = (name) => [...$('tab-list').children].find((el) => el.dataset.path === folder + '/' + name);
  const listed = () => invoke('test_list_folder', { path: folder });
  const toastText = () => ($('rename-toast').hidden ? null : $('rename-toast-text').textContent);
  // Each file on disk, byte for byte, and in its tab, against the text written out here.
  const holds = async (files) => {
    for (const [name, text] of files) {
      const bytes = await invoke('test_read_bytes', { path: folder + '/' + name });
      assert(bytes, name + ' cannot be read');
      // Exact UTF-8 with any mark kept, so equal text means equal bytes.
      eq(new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(new Uint8Array(bytes)), text, name + ' on disk');
      const tab = S.tabs.find((t) => t.path === folder + '/' + name);
      assert(tab, 'no ' + name + ' tab');
      eq(tab.state.doc.toString(), text, 'the ' + name + ' tab');
    }
  };

  await step('Change Name: a click on the name of the active tab opens the field', async () => {
    if (!folder) throw new Error('no temp folder for Change Name');
    await invoke('test_make_folder', { path: folder });
    await invoke('test_write_bytes', { path: folder + '/index.html', bytes: bytesOf(INDEX) });
    await invoke('test_write_bytes', { path: folder + '/about.html', bytes: bytesOf(ABOUT) });
    await flows.droppedFiles([folder + '/index.html', folder + '/about.html']);
    await until(() => tabEl('about.html') && tabEl('index.html'), 'the two tabs');
    await clickOn(tabEl('about.html').querySelector('.tab-name'), 'the about.html tab');
    await until(() => S.activePath === folder + '/about.html', 'about.html to be active');
    await new Promise((resolve) => setTimeout(resolve, 700));
    await clickOn(tabEl('about.html').querySelector('.tab-name'), 'the name of the active tab');
    const field = await until(() => S.renaming?.input, 'the name field');
    eq(document.activeElement, field, 'the focus');
    eq(field.value, 'about.html', 'the field value');
    await until(() => $('rename-tip').textContent === TIP, 'the tip');
  });

  await step('Change Name: a new name and Enter show the places that use it', async () => {
    const field = S.renaming?.input;
    assert(field, 'no name field');
    eq(field.selectionStart, 0, 'the selection start');
    eq(field.selectionEnd, 5, 'the selection end');
    typeText('team');
    eq(field.value, 'team.html', 'the field value');
    key('Enter');
    const root = $('dialog-root');
    await until(() => root.textContent.includes('Change the name to team.html?'), 'the dialog');
    eq(root.querySelectorAll('.rn-place').length, 2, 'the places listed');
    assert($('rn-tick')?.checked, 'the tick is off');
    assert(byText('Change the name', root), 'no Change the name button');
  });

  await step('Change Name: unticked, the amber warning and Change only the file name show', async () => {
    const root = $('dialog-root');
    const tick = $('rn-tick');
    await clickOn(tick, 'the tick');
    const warn = root.querySelector('.rn-warn');
    await until(() => !warn.hidden, 'the warning');
    assert(warn.textContent.trim().startsWith('Are you sure? The 2 places will still say about.html'), 'the warning: ' + warn.textContent);
    assert(byText('Change only the file name', root), 'no Change only the file name');
    assert(!byText('Change the name', root), 'the primary button still shows');
    eq(document.activeElement, tick, 'the focus');
  });

  await step('Change Name: Change the name gives the toast with Undo', async () => {
    const root = $('dialog-root');
    await clickOn($('rn-tick'), 'the tick again');
    await clickOn(await until(() => byText('Change the name', root), 'Change the name'), 'Change the name');
    await until(() => toastText() === 'Name changed. 2 places now say team.html, in 1 file.', () => 'the toast, not ' + JSON.stringify(toastText()));
    assert(!$('rename-undo').hidden, 'no Undo button');
    const names = await listed();
    assert(names.includes('team.html') && !names.includes('about.html'), 'the folder holds ' + names.join(', '));
    assert(tabEl('team.html'), 'no team.html tab');
    await holds([['team.html', ABOUT], ['index.html', INDEX_TEAM]]);
  });

  await step('Change Name: Undo puts the old name back', async () => {
    await clickOn($('rename-undo'), 'Undo');
    await until(() => toastText() === 'The old name is back.', () => 'the toast, not ' + JSON.stringify(toastText()));
    const names = await listed();
    assert(names.includes('about.html') && !names.includes('team.html'), 'the folder holds ' + names.join(', '));
    assert(tabEl('about.html'), 'no about.html tab');
    await holds([['about.html', ABOUT], ['index.html', INDEX]]);
  });
}
