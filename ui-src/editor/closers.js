// The closers the typing helpers put in (a closing tag, the other half of a
// bracket or a quote) stay the editor's until the learner types them: typing
// their characters types over them, and a closer the learner types in full
// takes the place of the editor's one waiting after it. So what the learner
// types by hand is never doubled, and nothing the learner typed is removed.
import { Annotation, MapMode, Prec, StateEffect, StateField } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { invertedEffects } from '@codemirror/commands';

// A closer is doc[start, end). Ahead of the cursor, the learner has typed
// over doc[start, at) and the cursor stands at `at`. Behind the cursor (a name
// the editor completed after "</"), the cursor stands at `end` and the next
// keys that spell doc[at, end) are taken as typed.
const closer = (start, end, behind = false) => ({ start, at: start, end, behind });

const PAIRS = new Set(['()', '[]', '{}', '""', "''", '``']);
const CLOSE_TAG = /^<\/[^\s<>/]+>$/;
const COMPLETED_NAME = /^[^\s<>/]+>$/;
const HAND_CLOSE_TAG = /<\/([A-Za-z][^\s<>/]*)$/;

// Our own edits say how the list changes (`list`, a function of the list and
// the transaction) and which closer they used up.
const ownEdit = Annotation.define();
// Undo brings back the closer an edit of ours used up.
const restoreCloser = StateEffect.define({
  map(c, mapping) {
    const start = mapping.mapPos(c.start, 1, MapMode.TrackDel);
    const end = mapping.mapPos(c.end, -1, MapMode.TrackDel);
    return start == null || end == null || start >= end ? undefined : closer(start, end, c.behind);
  },
});

// Whether a change lands inside the closer (an insertion at either edge leaves it whole).
function touches(changes, c) {
  let hit = false;
  changes.iterChangedRanges((from, to) => {
    if ((from < c.end && to > c.start) || (from === to && from > c.start && from < c.end)) hit = true;
  });
  return hit;
}

function mapList(list, changes) {
  return list.filter((c) => !touches(changes, c)).map((c) => ({
    start: changes.mapPos(c.start, 1),
    at: changes.mapPos(c.at, 1),
    end: changes.mapPos(c.end, -1),
    behind: c.behind,
  }));
}

// The closers a helper just put in: a closing tag ahead of the cursor, a tag
// name completed behind it, or the second half of a bracket or quote pair.
function newClosers(tr) {
  const found = [];
  const { main, ranges } = tr.state.selection;
  if (ranges.length > 1 || !main.empty) return found;
  const head = main.head;
  const inserts = [];
  tr.changes.iterChanges((fromA, toA, fromB, toB, text) => inserts.push({ fromA, toA, fromB, toB, text: text.toString() }));
  if (tr.isUserEvent('input.complete')) {
    for (const { fromB, toB, text } of inserts) {
      if (CLOSE_TAG.test(text) && head === fromB) found.push(closer(fromB, toB));
      else if (COMPLETED_NAME.test(text) && head === toB && tr.state.sliceDoc(fromB - 2, fromB) === '</') {
        found.push(closer(fromB, toB, true));
      }
    }
  } else if (tr.isUserEvent('input.type') && inserts.length === 1) {
    const [{ fromA, toA, fromB, text }] = inserts;
    if (fromA === toA && PAIRS.has(text) && head === fromB + 1) found.push(closer(fromB + 1, fromB + 2));
  }
  return found;
}

const closers = StateField.define({
  create: () => [],
  update(list, tr) {
    const own = tr.annotation(ownEdit);
    if (own) return own.list(list, tr);
    if (tr.docChanged) list = mapList(list, tr.changes);
    if (tr.docChanged || tr.selection) {
      // A closer completed behind the cursor is taken as typed only by the very
      // next keys; one typed over in part is left as it stands once the cursor leaves it.
      const head = tr.state.selection.main.head;
      list = list.filter((c) => !c.behind && (c.at === c.start || c.at === head));
    }
    for (const e of tr.effects) {
      if (e.is(restoreCloser)) list = [...list.filter((c) => c.end <= e.value.start || c.start >= e.value.end), e.value];
    }
    if (tr.docChanged) list = [...list, ...newClosers(tr)];
    return list;
  },
});

const without = (list, c) => list.filter((x) => x !== c);
const replaced = (list, c, next) => list.map((x) => (x === c ? next : x));

// One edit of ours: the list it leaves, and the closer (as it stood before
// the edit) that Undo brings back.
function dispatchOwn(view, spec, nextList, usedUp) {
  view.dispatch({
    ...spec,
    annotations: ownEdit.of({
      list: typeof nextList === 'function' ? nextList : () => nextList,
      usedUp: usedUp && closer(usedUp.start, usedUp.end, usedUp.behind),
    }),
    scrollIntoView: true,
  });
}

// The learner's part of a closer typed over in part becomes their own text,
// and the whole closer stands after it again, with the cursor in front.
function makeOwn(view, c) {
  const { state } = view;
  const typed = state.sliceDoc(c.start, c.at);
  const changes = state.changes({ from: c.start, insert: typed });
  const others = mapList(without(state.field(closers, false) ?? [], c), changes);
  dispatchOwn(view, { changes, selection: { anchor: c.at }, userEvent: 'input.type', filter: false },
    [...others, closer(c.at, c.end + typed.length)], c);
}

// The editor's closer that waits after a closer the learner is finishing by
// hand with this key: same text, only white space between.
function waitingCloser(state, list, pos, key) {
  let want;
  if (key === '>') {
    const line = state.doc.lineAt(pos);
    const m = HAND_CLOSE_TAG.exec(state.sliceDoc(line.from, pos));
    if (!m) return null;
    want = `</${m[1]}>`.toLowerCase();
  } else if (')]}'.includes(key)) {
    want = key;
  } else {
    return null;
  }
  const next = list.filter((c) => !c.behind && c.at === c.start && c.start >= pos).sort((a, b) => a.start - b.start)[0];
  if (!next || /\S/.test(state.sliceDoc(pos, next.start))) return null;
  return state.sliceDoc(next.start, next.end).toLowerCase() === want ? next : null;
}

const typing = EditorView.inputHandler.of((view, from, to, text) => {
  const { state } = view;
  const { main, ranges } = state.selection;
  if (from !== to || text.length !== 1 || ranges.length > 1 || !main.empty || main.head !== from) return false;
  const list = state.field(closers, false) ?? [];
  const ahead = list.find((c) => !c.behind && c.at === from);
  if (ahead && state.sliceDoc(from, from + 1) === text) {
    // Typed over: the editor's character is put back by the learner's, and the
    // cursor steps past it. A change, not a move, so that Undo takes it back
    // with the typing around it.
    const done = from + 1 === ahead.end;
    const next = done ? without(list, ahead) : replaced(list, ahead, { ...ahead, at: from + 1 });
    dispatchOwn(view, {
      changes: { from, to: from + 1, insert: text },
      selection: { anchor: from + 1 },
      userEvent: 'input.type',
      filter: false,
    }, next, ahead);
    return true;
  }
  if (ahead && ahead.at > ahead.start) {
    // A different key: what was typed over is the learner's, the closer goes after it.
    const typed = state.sliceDoc(ahead.start, ahead.at) + text;
    const changes = state.changes({ from: ahead.start, insert: typed });
    dispatchOwn(view, { changes, selection: { anchor: from + 1 }, userEvent: 'input.type', filter: false },
      [...mapList(without(list, ahead), changes), closer(from + 1, ahead.end + typed.length)], ahead);
    return true;
  }
  const behind = list.find((c) => c.behind && c.end === from && c.at < c.end);
  if (behind && state.sliceDoc(behind.at, behind.at + 1) === text) {
    const next = behind.at + 1 === behind.end ? without(list, behind) : replaced(list, behind, { ...behind, at: behind.at + 1 });
    dispatchOwn(view, {
      changes: { from: behind.at, to: behind.at + 1, insert: text },
      selection: { anchor: from },
      userEvent: 'input.type',
      filter: false,
    }, next, behind);
    return true;
  }
  const waiting = waitingCloser(state, list, from, text);
  if (waiting) {
    // The learner's closer takes the place of the editor's, and a line left
    // blank by it goes too.
    const line = state.doc.lineAt(waiting.start);
    const blank = !/\S/.test(state.sliceDoc(line.from, waiting.start)) && !/\S/.test(state.sliceDoc(waiting.end, line.to));
    const gone = blank && line.from > from ? { from: line.from - 1, to: line.to } : { from: waiting.start, to: waiting.end };
    dispatchOwn(view, {
      changes: [{ from, insert: text }, gone],
      selection: { anchor: from + 1 },
      userEvent: 'input.type',
    }, (before, tr) => mapList(without(before, waiting), tr.changes), waiting);
    return true;
  }
  return false;
});

// Keys other than typed characters while a closer is typed over in part:
// Backspace takes back the last character typed over; Return, Tab and pasting
// first make the typed part the learner's own, so they land before the closer.
const keys = EditorView.domEventHandlers({
  keydown(event, view) {
    const { main, ranges } = view.state.selection;
    if (ranges.length > 1 || !main.empty) return false;
    const c = (view.state.field(closers, false) ?? []).find((x) => !x.behind && x.at === main.head && x.at > x.start);
    if (!c) return false;
    const plain = !event.ctrlKey && !event.metaKey && !event.altKey;
    if (event.key === 'Backspace' && plain && !event.shiftKey) {
      event.preventDefault();
      const list = view.state.field(closers, false) ?? [];
      dispatchOwn(view, { selection: { anchor: c.at - 1 }, filter: false }, replaced(list, c, { ...c, at: c.at - 1 }), null);
      return true;
    }
    const pastes = (!plain && event.key.toLowerCase() === 'v') || (event.shiftKey && event.key === 'Insert');
    if ((plain && (event.key === 'Enter' || event.key === 'Tab')) || pastes) makeOwn(view, c);
    return false;
  },
});

// What Undo of one of our edits brings back.
const undoable = invertedEffects.of((tr) => {
  const usedUp = tr.annotation(ownEdit)?.usedUp;
  return usedUp ? [restoreCloser.of(usedUp)] : [];
});

export const typeOver = [closers, Prec.high(typing), Prec.high(keys), undoable];
