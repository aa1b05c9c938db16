// The speed check's Help rows: the side switched to Help and back, a lesson
// shown, one more letter in the search, each until painted.
import { invoke } from '../../shell/api.js';
import { stats } from '../test-kit.js';
import * as help from '../../help/help.js';
import { paintedInParts, partStats } from './speed-check-frames.js';

const SWITCHES = 20;
const OPENS = 20;
const SEARCH_KEYS = 30;
const SEARCH_WORDS = 'background color margin padding border flex ';

function typeInto(field, text) {
  field.value = text;
  field.dispatchEvent(new Event('input', { bubbles: true }));
}

export async function helpRows({ ctx, pace, rows, side, step, problem }) {
  step('helpSwitch');
  const switches = [];
  const switchParts = [];
  for (let i = 0; i < SWITCHES; i++) {
    const started = performance.now();
    ctx.showRight(i % 2 ? 'page' : 'help');
    switches.push((await paintedInParts(started, switchParts)) - started);
  }
  rows.helpSwitch = stats(switches);
  side.helpSwitchParts = partStats(switchParts);

  step('helpTopicOpen');
  const index = await invoke('help_index');
  const lessons = (index?.topics ?? []).filter((t) => t.kind === 'lesson');
  ctx.showRight('help');
  const opens = [];
  for (let i = 0; i < OPENS && lessons.length; i++) {
    const started = performance.now();
    await help.showTopic(lessons[i % lessons.length].id);
    opens.push((await pace.painted()) - started);
  }
  rows.helpTopicOpen = stats(opens);

  step('helpSearchKey');
  await help.showHome();
  const field = document.querySelector('#help-panel .help-search-bar input');
  if (!field) problem('Help home has no search field');
  else {
    const keys = [];
    const keyParts = [];
    for (let i = 0; i < SEARCH_KEYS; i++) {
      const started = performance.now();
      typeInto(field, SEARCH_WORDS.slice(0, i + 1));
      keys.push((await paintedInParts(started, keyParts)) - started);
    }
    rows.helpSearchKey = stats(keys);
    side.helpSearchKeyParts = partStats(keyParts);
    typeInto(field, '');
  }
  ctx.showRight('page');
  await pace.rest();
}
