// The dialog that asks whether the places using a file's old name change with it.
import { button, el, iconEl, openDialog, questionHead } from '../dialogs/dialog-frame.js';
import {
  CAPPED_NOTE,
  dialogLine,
  dialogTitle,
  markedLine,
  tickSmall,
  tickText,
  unreadNote,
  warnText,
} from './rename-rules.js';

function placeRows(places) {
  return el(
    'div.file-list.rn-places',
    null,
    places.map((place) => {
      const [before, old, after] = markedLine(place);
      return el(
        'div.rn-place',
        null,
        el('span.rn-file', null, place.file),
        el('span.rn-line', null, `line ${place.line}`),
        el('span.rn-code', null, before, el('mark.rn-old', null, old), after),
      );
    }),
  );
}

// Answers "keep" or the value `submit` closed it with.
// `unread`: the files the plan could not read, by name.
export function showRenameDialog({ oldName, newName, places, capped, unread = [], saved, extra = [], submit }) {
  const head = el('div.rn-head');
  const body = el('div.rn-body');
  const keep = button('Keep the old name', 'keep');
  const change = button('Change the name', undefined, true);
  const only = el('button.btn.btn-amber', { type: 'button' }, 'Change only the file name');
  let tick = null;
  let warn = null;
  let dlg = null;

  const ticked = () => !tick || tick.checked;

  function paintChoice() {
    const on = ticked();
    if (warn) {
      warn.hidden = on;
      warn.replaceChildren();
      if (!on) {
        warn.append(iconEl('oops-hint-bold', 's22'), el('span', null, el('b', null, 'Are you sure?'), ' ', warnText(places.length, oldName)));
      }
    }
    change.hidden = !on;
    only.hidden = on;
  }

  function draw() {
    const n = places.length;
    head.replaceChildren(
      questionHead('pencil-simple', true, dialogTitle(newName), dialogLine(n, oldName, capped, unread.length > 0)),
    );
    body.replaceChildren();
    tick = null;
    warn = null;
    if (n > 0) body.append(placeRows(places));
    const notes = [...(n > 0 && capped ? [CAPPED_NOTE] : []), ...(unread.length ? [unreadNote(unread, oldName)] : []), ...extra];
    for (const note of notes) body.append(el('p.rn-note', null, note));
    if (n > 0) {
      tick = el('input', { type: 'checkbox', id: 'rn-tick' });
      tick.checked = true;
      tick.addEventListener('change', () => {
        paintChoice();
        tick.focus();
      });
      body.append(
        el(
          'label.rn-tick',
          { for: 'rn-tick' },
          tick,
          el('span', null, el('span.rn-tick-text', null, tickText(n)), el('br'), el('span.rn-tick-small', null, tickSmall(newName, saved))),
        ),
      );
      warn = el('div.rn-warn', { role: 'alert', hidden: true });
      body.append(warn);
    }
    paintChoice();
  }

  function setBusy(on) {
    dlg.busy = on;
    dlg.box.classList.toggle('busy', on);
    for (const node of dlg.box.querySelectorAll('button, input')) node.disabled = on;
  }

  async function press() {
    if (dlg.busy) return;
    setBusy(true);
    let outcome;
    try {
      outcome = await submit(ticked());
    } catch {
      outcome = { value: { fail: 'cannot_write' } };
    }
    if (dlg.closed) return;
    setBusy(false);
    if (outcome?.places) {
      places = outcome.places;
      capped = outcome.capped === true;
      unread = outcome.unread ?? [];
      draw();
      change.focus();
      return;
    }
    dlg.finish(outcome && 'value' in outcome ? outcome.value : 'keep');
  }

  change.addEventListener('click', press);
  only.addEventListener('click', press);

  // A focused button takes its own Enter in the frame; this is Enter on the dialog itself.
  function onEnter() {
    if (ticked()) change.click();
    else keep.click();
  }

  draw();
  const opened = openDialog({
    cls: 'dlg-640 dlg-rename',
    content: [head, body, el('div.dlg-btns', null, keep, only, change)],
    cancel: 'keep',
    onEnter,
    setup: (d) => {
      dlg = d;
    },
    focus: () => change,
  });
  return opened.answer;
}
