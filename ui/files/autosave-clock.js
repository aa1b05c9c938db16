// Save Automatically's clock: one timer that each typing edit restarts, run
// at once when the window loses the focus while it waits.

export const AUTOSAVE_MS = 2000;

// run: the automatic save; isOn: whether the preference is on.
export function autosaveClock({ run, isOn, delay = AUTOSAVE_MS, timers = globalThis }) {
  let timer = 0;
  const clear = () => {
    if (timer) timers.clearTimeout(timer);
    timer = 0;
  };
  return {
    note() {
      if (!isOn()) return;
      clear();
      timer = timers.setTimeout(() => {
        timer = 0;
        run();
      }, delay);
    },
    blurred() {
      if (isOn() && timer) {
        clear();
        run();
      }
    },
    clear,
    pending: () => timer !== 0,
  };
}
