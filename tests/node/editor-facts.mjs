// Prints, as JSON, what the code editor really knows, for the content lint: every key its
// keymaps bind in a teaching page (as CodeMirror names them on Linux) and which of the
// names given as arguments its colour table holds.
import { keymap } from '@codemirror/view';
import { parseNamedColor } from '@replit/codemirror-css-color-picker';
import { stateMaker } from '../../ui-src/editor/states.js';

const keys = new Set();
for (const language of ['html', 'css']) {
  const state = stateMaker().newState('', language, null, { teaching: true });
  for (const bindings of state.facet(keymap)) {
    for (const binding of bindings) {
      const key = binding.linux || binding.key;
      if (!key) continue;
      keys.add(key);
      if (binding.shift) keys.add(`Shift-${key}`);
    }
  }
}
const colors = process.argv.slice(2).filter((name) => parseNamedColor(name) != null);
process.stdout.write(JSON.stringify({ keys: [...keys].sort(), colors }));
