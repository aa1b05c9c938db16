// Self-test rows of the page boot and the shell: what the boot leaves behind
// for a fresh start (run first of all), and the code text size.
import { firstCalls } from '../../shell/api.js';
import { nextFrame } from '../test-kit.js';
import { menuState } from '../../files/tabs.js';

const shown = (el) => Boolean(el) && !el.hidden && el.getBoundingClientRect().width > 0;

export async function bootTests(h) {
  const { t } = h;

  // First of all tests: nothing has touched the window since the boot.
  await t('the boot: marks in order, the menu state before the window, shown, no script errors, the Welcome screen', async () => {
    const marks = window.__bootMarks ?? {};
    const order = [marks.boot, marks.invokes, marks.wired, marks.fonts, window.__trelvikFirstPaint];
    h.assert(order.every((x) => typeof x === 'number'), 'boot marks: ' + JSON.stringify(order));
    h.assert(order.every((x, i) => i === 0 || order[i - 1] <= x), 'boot marks out of order: ' + JSON.stringify(order));
    h.assert(menuState !== null, 'no menu state was made');
    const menu = firstCalls.indexOf('set_menu_state');
    const show = firstCalls.indexOf('show_window');
    h.assert(menu >= 0 && show >= 0 && menu < show, 'the boot sent ' + firstCalls.join(', '));
    h.eq(window.__trelvikEditorReady, true, 'the editor is ready');
    const win = await h.invoke('test_window_state');
    h.eq(win.visible, true, 'the window is shown');
    h.eq((window.__trelvikErrors ?? []).length, 0, 'script errors since the start: ' + JSON.stringify(window.__trelvikErrors));
    h.assert(shown(h.$('welcome-start')) && shown(h.$('welcome-how')), 'the Welcome screen is not shown');
    h.assert(h.$('code-panel').hidden && h.$('blank-panels').hidden, 'the editor screen or the blank screen shows');
    h.assert(!h.$('start-failed'), 'the page says it could not start');
  });

}

export async function textSizeTests(h) {
  const { t } = h;

  await t('text size: buttons, limits, and the code really changes', async () => {
    const lineHeight = async () => {
      await nextFrame();
      return parseFloat(getComputedStyle(h.view.scrollDOM).lineHeight);
    };
    const near = (value, wanted) => h.assert(Math.abs(value - wanted) <= 3, 'line height ' + value + ', wanted about ' + wanted);
    const plus = h.$('size-plus');
    const minus = h.$('size-minus');
    // The code of a tab of its own, shown in the editor while the size changes.
    await h.openContent('Sizes', [['sizes.html', '<!doctype html>\n<h1>Sizes</h1>\n']]);
    try {
      h.runCommand('normal-size');
      near(await lineHeight(), 28);
      for (let i = 0; i < 10; i++) plus.click();
      h.eq(h.S.prefs.textSize, 24, 'the biggest size');
      h.eq(plus.disabled, true, 'plus at 24');
      near(await lineHeight(), 42);
      for (let i = 0; i < 12; i++) minus.click();
      h.eq(h.S.prefs.textSize, 13, 'the smallest size');
      h.eq(minus.disabled, true, 'minus at 13');
      h.eq(plus.disabled, false, 'plus at 13');
      near(await lineHeight(), 23);
    } finally {
      h.runCommand('normal-size');
    }
  });
}
