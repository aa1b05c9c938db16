// The rules of Change Name that need no page: span application, plan
// comparison, and every sentence around a change of name. Rich texts are
// lists of texts, {code} parts and {b} parts.

export const UNDO_MS = 15000;
export const NOTE_MS = 6000;
export const STRANDED_PREFIX = 'stranded:';

// The part of a name the field selects first: up to its last dot, unless the
// only dot leads the name.
export function stemEnd(name) {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? dot : name.length;
}

// Spans in UTF-16 positions; null when one overlaps the one before or no
// longer holds its old text.
export function applySpans(text, spans) {
  const sorted = [...spans].sort((a, b) => a.from - b.from);
  let out = '';
  let at = 0;
  for (const span of sorted) {
    if (span.from < at || text.slice(span.from, span.to) !== span.oldText) return null;
    out += text.slice(at, span.from) + span.newText;
    at = span.to;
  }
  return out + text.slice(at);
}

function planShape(plan) {
  return (plan?.files ?? []).map((file) => [file.path, file.spans.map((s) => [s.from, s.to, s.oldText])]);
}

// Two plans are the same when every file and place of both texts' plans is.
export function samePlans(a, b) {
  return (
    JSON.stringify([planShape(a.docPlan), planShape(a.savedPlan)]) ===
    JSON.stringify([planShape(b.docPlan), planShape(b.savedPlan)])
  );
}

const lower = (text) => text.toLowerCase();

export function relativeTo(root, path) {
  const head = root + '/';
  return lower(path).startsWith(lower(head)) ? path.slice(head.length) : path;
}

// The places the dialog lists, from the document plan.
export function placesOf(plan, root) {
  const rows = [];
  for (const file of plan?.files ?? []) {
    const name = relativeTo(root, file.path);
    for (const span of file.spans)
      rows.push({ file: name, line: span.line, lineText: span.lineText, lineFrom: span.lineFrom, lineTo: span.lineTo });
  }
  return rows;
}

// The line of a place cut in three around the old name, its ends held inside the text.
export function markedLine(place) {
  const text = String(place.lineText ?? '');
  const from = Math.min(Math.max(place.lineFrom ?? 0, 0), text.length);
  const to = Math.min(Math.max(place.lineTo ?? from, from), text.length);
  return [text.slice(0, from), text.slice(from, to), text.slice(to)];
}

// After a rollback: the written files that `results` (of restore_references,
// null when the call was refused) did not put back, named relative to the
// root; the renamed file itself by its old path, since it gets that back.
export function stuckNames(written, results, { root, oldPath, newPath }) {
  return written
    .filter((_, i) => !results?.[i]?.ok)
    .map((file) => relativeTo(root, lower(file.path) === lower(newPath) ? oldPath : file.path));
}

// "a", "a and b", "a, b and c", "a, b, c and 2 more".
export function namesText(names) {
  if (names.length <= 1) return names.join('');
  if (names.length <= 3) return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
  return names.slice(0, 3).join(', ') + ' and ' + (names.length - 3) + ' more';
}

// ---- The tip under the field ----

export const TIP_FIRST = ['Type a new name. Press ', { b: 'Enter' }, ' to change it, or ', { b: 'Esc' }, ' to stop.'];

// `problemText` turns a name problem into its sentence.
export function tipFor(found, problemText) {
  if (found?.problem) return { parts: [].concat(problemText(found.problem)), bad: true };
  if (found?.taken) return { parts: ['You already have a file called ', { code: found.name }, '.'], bad: true };
  if (found?.cleaned) return { parts: ['You will get ', { code: found.name }, '.'], bad: false };
  return { parts: TIP_FIRST, bad: false };
}

// ---- The dialog ----

export function dialogTitle(newName) {
  return `Change the name to ${newName}?`;
}

// `unread`: some files could not be read, so none found is no proof.
export function dialogLine(n, oldName, capped, unread = false) {
  const old = { code: oldName };
  if (n > 1) return [`${n} places in this project use the old name `, old, '. If they keep the old name, those links stop working.'];
  if (n === 1) return ['1 place in this project uses the old name ', old, '. If it keeps the old name, that link stops working.'];
  if (capped) return ['Trelvik did not find ', old, ' in the first 2,000 files. Other files may still use it.'];
  if (unread) return ['Trelvik did not find ', old, ' in the files it could read.'];
  return ['No other file in this project uses the name ', old, ', so nothing else needs to change.'];
}

export const CAPPED_NOTE = 'Trelvik looked at the first 2,000 files only. Other files may still use the old name.';

// The files the plan could not read (too big, or not readable), by name.
export function unreadNote(names, oldName) {
  return names.length === 1
    ? `Trelvik could not read ${names[0]}, so it was not checked and any place in it still says ${oldName}.`
    : `Trelvik could not read ${namesText(names)}, so they were not checked and any place in them still says ${oldName}.`;
}

export function tickText(n) {
  return n === 1 ? 'Change this place too' : `Change these ${n} places too`;
}

export function tickSmall(newName, saved) {
  return saved ? `Trelvik writes ${newName} in each of them and saves those files.` : `Trelvik writes ${newName} in each of them.`;
}

export function warnText(n, oldName) {
  return n === 1
    ? `That place will still say ${oldName}, so that link will not work any more. You will have to change it yourself.`
    : `The ${n} places will still say ${oldName}, so those links will not work any more. You will have to change them yourself.`;
}

export function extraNotes({ oldType, newType, wasPage, staysPage, newName }) {
  const notes = [];
  if (oldType !== newType) notes.push(`The file type changes from ${oldType} to ${newType}.`);
  if (wasPage && !staysPage) notes.push(`${newName} will not be a web page any more, so My page will not show it.`);
  return notes;
}

// ---- Messages ----

// The message box of a change that failed: {title, text}. `stuck`: files a
// rollback could not put back, which now say the new name.
export function failureMessage(code, oldName, newName, stuck = []) {
  const error = String(code ?? '');
  if (error === 'file_exists') return { title: ['You already have a file called ', { code: newName }, '.'], text: 'The name did not change.' };
  if (error === 'not_found') return { title: ['Trelvik cannot find ', { code: oldName }, ' any more, so the name did not change.'], text: null };
  // The file could neither take the new name nor go back: it sits under a
  // hidden name, and the learner (or whoever helps) must be able to find it.
  if (error.startsWith(STRANDED_PREFIX)) {
    return {
      title: 'Trelvik could not change the name.',
      text: ['Your file ', { code: oldName }, ' is now at ', { code: error.slice(STRANDED_PREFIX.length) }, '.'],
    };
  }
  const text = [{ code: oldName }, ' keeps its old name.'];
  if (stuck.length) text.push(' These files still say ', { code: newName }, `: ${namesText(stuck)}.`);
  return { title: 'Trelvik could not change the name.', text };
}

// The toast after a change.
export function afterChangeText({ oldName, newName, ticked, total, places, files, failed }) {
  if (!ticked) {
    if (total === 0) return 'Name changed.';
    if (total === 1) return `Name changed. 1 place still says ${oldName}.`;
    return `Name changed. ${total} places still say ${oldName}.`;
  }
  if (failed.length) return `Name changed. These files still say ${oldName}: ${namesText(failed)}.`;
  if (places === 0) return 'Name changed.';
  if (places === 1) return `Name changed. 1 place now says ${newName}.`;
  return `Name changed. ${places} places now say ${newName}, in ${files} ${files === 1 ? 'file' : 'files'}.`;
}

export const UNDO_REFUSED = 'A file changed after the new name, so the old name cannot come back by itself.';

export function undoText({ refused, failed = [], newName }) {
  if (refused) return UNDO_REFUSED;
  if (failed.length) return `The old name is back. These files still say ${newName}: ${namesText(failed)}.`;
  return 'The old name is back.';
}
