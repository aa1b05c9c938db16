// The side's panel behind, under the real Tab key: with Help in front and with
// My page in front, Tab goes round the whole window and Shift+Tab round the other
// way; after every press the focused element must be one the learner can see,
// and each round must reach both ends of the window's Tab order.
// Run inside a display: node side_focus_cases.mjs BINARY LOG_DIR SITE_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { App } from './real_keys_drive.mjs';

const [binary, logDir, site] = process.argv.slice(2);
const PAGE = '<!doctype html>\n<html>\n<body>\n<h1>Round</h1>\n<p><a href="#top">A link on my page</a></p>\n</body>\n</html>\n';
const CASES = [
  { front: 'help', name: 'Help in front, My page behind' },
  { front: 'page', name: 'My page in front, Help behind' },
];
const ROUNDS = [
  { key: 'Tab', name: 'Tab' },
  { key: 'shift+Tab', name: 'Shift+Tab' },
];
// A press reaches the page through the X server and the web view; then the focus has moved.
const SETTLE_MS = 150;

let failed = 0;
const report = (ok, what) => {
  console.log(`${ok ? 'PASS' : 'FAIL'} ${what}`);
  if (!ok) failed++;
};

// One round of presses from the editor; the first press that lands out of sight, and the ends reached.
async function round(app, key, presses) {
  app.click(320, 420);
  await app.pause(300);
  const seen = new Set();
  let at = await app.ask('focus');
  for (let i = 1; i <= presses; i++) {
    // Tab in the editor indents: Escape first, the editor's way out by keys.
    if (at.editor) app.key('Escape');
    app.key(key);
    await app.pause(SETTLE_MS);
    at = await app.ask('focus');
    seen.add(at.focus);
    if (at.unseen) return { lost: `press ${i} put the focus on ${at.focus}, ${at.unseen}`, at, seen };
  }
  return { lost: '', at, seen };
}

const app = new App(binary, logDir);
await app.start();
try {
  const folder = join(site, 'round');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, 'index.html');
  writeFileSync(path, PAGE);
  await app.ask('open', { path }, 30000);
  for (const c of CASES) {
    const before = await app.ask('side', { front: c.front });
    if (before.front !== c.front) {
      report(false, `${c.name}: the side shows ${before.front}`);
      continue;
    }
    // Every stop once, and a few more to pass the window's ends.
    const presses = before.stops + 4;
    for (const r of ROUNDS) {
      const { lost, at, seen } = await round(app, r.key, presses);
      const ends = [at.first, at.last].filter((end) => !seen.has(end));
      report(!lost, `${c.name}: ${r.name} ${presses} times keeps the focus in sight${lost ? ': ' + lost : ''}`);
      if (!lost) {
        report(ends.length === 0, `${c.name}: ${r.name} goes round the window (${at.first} to ${at.last})` +
          (ends.length ? `: never reached ${ends.join(', ')}; reached ${[...seen].join(', ')}` : ''));
      }
    }
  }
} catch (e) {
  report(false, `the run: ${e.message}; keys sent: ${app.keysSent()}`);
}
const code = await app.quit();
report(code === 0, `the application quit with status ${code}`);
process.exit(failed ? 1 : 0);
