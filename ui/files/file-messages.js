// The sentences of the file flows: what could not be opened or saved, with
// file names shown as code. Rich text: texts and {code} parts.

// At most three names: "a", "a and b", "a, b and c", "a, b, c and 2 more".
export function namesList(names) {
  const code = names.map((name) => ({ code: name }));
  if (code.length <= 1) return code;
  if (code.length === 2) return [code[0], ' and ', code[1]];
  if (code.length === 3) return [code[0], ', ', code[1], ' and ', code[2]];
  return [code[0], ', ', code[1], ', ', code[2], ` and ${code.length - 3} more`];
}

// Failed reads ({name, error}) grouped by error in order of first appearance,
// one message each.
export function readFailureMessages(failed, computerName) {
  const groups = new Map();
  for (const file of failed) {
    if (!groups.has(file.error)) groups.set(file.error, []);
    groups.get(file.error).push(file.name);
  }
  return [...groups].map(([error, names]) => readFailureMessage(error, names, computerName));
}

export function readFailureMessage(error, names, computerName) {
  const list = namesList(names);
  const one = names.length === 1;
  switch (error) {
    case 'too_big':
      return {
        title: 'This file is too big for Trelvik.',
        text: [...list, one ? ' is bigger than 5 MB.' : ' are bigger than 5 MB.'],
      };
    case 'not_text':
      return one
        ? { title: 'Trelvik cannot open this file.', text: [...list, ' is a picture or another file that is not text.'] }
        : { title: 'Trelvik cannot open these files.', text: [...list, ' are pictures or other files that are not text.'] };
    case 'other_encoding':
      return {
        title: one ? 'Trelvik cannot read this file.' : 'Trelvik cannot read these files.',
        text: ['Trelvik can only open text saved as UTF-8 or UTF-16, so it does not open ', ...list, '.'],
      };
    default:
      return { title: 'Trelvik cannot open this file.', text: [`${computerName} would not let it read `, ...list, '.'] };
  }
}

export function emptyFoldersMessage(names) {
  return {
    title: [...namesList(names), names.length === 1 ? ' has no files Trelvik can open.' : ' have no files Trelvik can open.'],
    text: 'Trelvik opens web pages and other text files.',
  };
}

// What to say about a save in which some files failed ({name, error}),
// first rule that applies; `rule` names it for the flow.
export function writeFailureMessage(projectName, failed) {
  if (failed.some((f) => f.error === 'folder_gone')) {
    return {
      rule: 'folder_gone',
      title: 'Trelvik cannot find your folder.',
      text: `${projectName} was moved or deleted. Your work is still here in Trelvik.`,
      buttons: [
        { id: 'keep', label: 'Keep working' },
        { id: 'new', label: 'Save it somewhere new', primary: true },
      ],
    };
  }
  const changed = failed.filter((f) => f.error === 'changed_on_disk');
  if (changed.length) {
    const one = changed.length === 1;
    return {
      rule: 'changed_on_disk',
      names: changed.map((f) => f.name),
      title: one ? 'This file was changed outside Trelvik.' : 'These files were changed outside Trelvik.',
      text: [
        ...namesList(changed.map((f) => f.name)),
        one
          ? ' was changed by another program since you opened it. Trelvik did not save over it. Which one do you want to keep?'
          : ' were changed by another program since you opened them. Trelvik did not save over them. Which ones do you want to keep?',
      ],
      buttons: [
        { id: 'cancel', label: 'Keep working' },
        { id: 'disk', label: one ? 'Load the one on disk' : 'Load the ones on disk' },
        { id: 'mine', label: 'Keep my version', primary: true },
      ],
    };
  }
  const exists = failed.find((f) => f.error === 'file_exists');
  if (exists) {
    return {
      rule: 'file_exists',
      title: 'Some of your work was not saved.',
      text: `There is already a file called ${exists.name} in your folder. Your work is still here in Trelvik.`,
      buttons: [{ id: 'keep', label: 'Keep working', primary: true }],
    };
  }
  const locked = failed.filter((f) => f.error === 'read_only').map((f) => f.name);
  if (locked.length) {
    const one = locked.length === 1;
    return {
      rule: 'read_only',
      title: 'Some of your work was not saved.',
      text: [
        ...namesList(locked),
        one ? ' is read-only, so Trelvik may not change it.' : ' are read-only, so Trelvik may not change them.',
        ' Your work is still here in Trelvik. Save a copy of your project in another place to keep it.',
      ],
      buttons: [
        { id: 'keep', label: 'Keep working' },
        { id: 'copy', label: 'Save a Copy', primary: true },
      ],
    };
  }
  return {
    rule: 'other',
    title: 'Some of your work was not saved.',
    text: `${failed.map((f) => f.name).join(', ')} could not be saved. Your work is still here in Trelvik.`,
    buttons: [
      { id: 'keep', label: 'Keep working' },
      { id: 'again', label: 'Try again', primary: true },
    ],
  };
}
