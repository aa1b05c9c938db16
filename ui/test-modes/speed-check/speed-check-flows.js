// Speed check rows of the dialogs and the file flows: a message dialog, a
// three-file Save and opening three files again.
import { invoke } from '../../shell/api.js';
import { stats, wait } from '../test-kit.js';

// `dialogOpen`: a message shown until painted, 30 times.
export async function dialogOpenRow(dialogs, pace) {
  const times = [];
  for (let i = 0; i < 30; i++) {
    const started = performance.now();
    const answer = dialogs.showMessage({
      title: 'Speed check',
      text: 'A dialog with scrim and shadow.',
      buttons: [{ id: 'ok', label: 'OK', primary: true }],
    });
    times.push((await pace.painted()) - started);
    dialogs.cancelDialog();
    await answer;
    await wait(20);
  }
  return stats(times);
}

// `save3Files`: a comment line at the top of every file, then Save until painted, 10 times.
export async function save3FilesRow(S, flows, project, pace, problem) {
  const times = [];
  for (let pass = 1; pass <= 10; pass++) {
    const own = S.tabs.filter((tab) => tab.projectId === project.id);
    for (const tab of own) {
      const changes = { from: 0, insert: `<!-- pass ${pass} -->\n` };
      if (tab.view) tab.view.dispatch({ changes, userEvent: 'input.type' });
      else tab.state = tab.state.update({ changes }).state;
    }
    const before = own.map((tab) => tab.savedDoc);
    const started = performance.now();
    await flows.saveFlow();
    times.push((await pace.painted()) - started);
    if (own.some((tab, i) => tab.savedDoc === before[i])) problem(`Save ${pass} did not write the files`);
    await wait(30);
  }
  return stats(times);
}

// `open3Files`: the three closed and opened again, until live and painted, 10 times.
export async function open3FilesRow(S, flows, paths, pace, problem, step) {
  if (paths.length < 3) throw new Error('open3Files needs three files, there are ' + paths.length);
  const times = [];
  for (let pass = 1; pass <= 10; pass++) {
    step('open3Files, open ' + pass);
    const three = S.tabs.filter((tab) => paths.includes(tab.path));
    for (const tab of three) tab.savedDoc = tab.state.doc;
    for (const tab of three) await flows.closeTabFlow(tab.path);
    if (S.tabs.some((tab) => paths.includes(tab.path))) problem('a tab did not close before the Open');
    const started = performance.now();
    await flows.__openList(paths);
    await pace.live();
    times.push((await pace.painted()) - started);
    if (!paths.every((path) => S.tabs.some((tab) => tab.path === path)) || !S.activePath) {
      problem('the files did not open and show');
    }
    await pace.done();
  }
  return stats(times);
}

export const saveFolder = () => invoke('test_temp_folder', { name: 'save' });
