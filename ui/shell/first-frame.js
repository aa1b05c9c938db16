// The page's first module: what the Welcome screen's first frame needs, the
// window shown, and only then the rest of the page (../app.js) loaded and started.
import { invoke, listen } from './api.js';
import { holdInput } from './early-input.js';
import { installErrorHook } from './error-log.js';
import { drawFirstLook } from './first-look.js';
import { menuStateOf, sendMenuState } from './menu-state.js';
import { browserOnlyKey } from './platform.js';
import { S } from './state.js';

const FONT_WAIT_MS = 200;
// A window whose first frame never comes (hidden, or a stalled paint) still gets the rest.
const FRAME_WAIT_MS = 100;
const START_FAILED = 'Trelvik could not start its page.';

const $ = (id) => document.getElementById(id);

function afterFirstFrame() {
  return new Promise((resolve) => {
    setTimeout(resolve, FRAME_WAIT_MS);
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });
}

function showStartFailure() {
  if ($('start-failed')) return;
  const line = document.createElement('p');
  line.id = 'start-failed';
  line.setAttribute('role', 'alert');
  line.textContent = START_FAILED;
  line.style.cssText =
    'position:fixed;left:0;right:0;bottom:0;z-index:95;margin:0;padding:12px 24px;' +
    'background:var(--panel);color:var(--ink);border-top:1px solid var(--line);font:16px/1.5 var(--font-ui)';
  document.body.append(line);
}

async function firstFrame(sprite, reportError) {
  const marks = (window.__bootMarks = { boot: performance.now() });
  // Asked first, so the native side answers while the sprite goes in.
  const asked = Promise.all([invoke('get_app_config'), invoke('get_prefs'), invoke('get_launch_flags')]);
  asked.catch(() => {}); // a failure is the boot's own, reported once by its caller
  (await sprite)?.();
  const [config, prefs, flags] = await asked;
  marks.invokes = performance.now();

  S.config = config;
  for (const kind of config.kinds) S.kinds.set(kind.id, kind);
  S.kinds.set(config.codeKind.id, config.codeKind);
  S.prefs = prefs;
  S.flags = flags;
  drawFirstLook(document, prefs, flags);
  const release = holdInput({ listen, doc: document, preventNow: browserOnlyKey });
  // Nothing is open yet and nothing is shown in a preview: the menu as the Welcome screen has it.
  sendMenuState(menuStateOf({ boxes: false, pointable: false }));
  marks.wired = performance.now();

  await Promise.race([document.fonts?.ready, new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS))]);
  marks.fonts = performance.now();

  invoke('show_window');
  window.__trelvikFirstPaint = performance.now();
  // Loaded while the first frame is drawn, started after it: a session or a file
  // coming back waits on the frame or the loading, whichever is longer, not on both.
  const rest = import('../app.js');
  rest.catch(() => {}); // awaited below, where a failure is reported

  await afterFirstFrame();
  const app = await rest;
  marks.rest = performance.now();
  await app.bootRest({ release, reportError });
}

function start() {
  const reportError = installErrorHook(window);
  // The sprite is generated at build time; a page without it keeps icons
  // their size and draws nothing in them.
  const sprite = import('../icons.js').then(
    (icons) => icons.installSprite,
    () => null,
  );
  firstFrame(sprite, reportError).catch((error) => {
    reportError('promise', error);
    showStartFailure();
    // Shown once: a window already up stays as it is; one never asked for shows the line.
    invoke('show_window').catch(() => {});
  });
}

// Only the page served from our own scheme boots.
if (import.meta.url.startsWith('trelvik:')) start();
