// Boot: ask for the launch flags, then for the window.
import { invoke } from './api.js';

const flags = await invoke('get_launch_flags');
window.__launchFlags = flags;
await invoke('show_window');

// Last: a test page when the launch flags ask for one; the speed check goes first.
const testPage = flags.speedCheck ? 'speed-check' : flags.selfTest != null ? 'self-test' : flags.smokeTest ? 'smoke-test' : null;
if (testPage) import(`./${testPage}.js`).then((page) => page.run({ selfTest: flags.selfTest }));
