// The sentence for a name the native side would not take (the New file dialog, renaming).

// A sentence is rich text: a plain text, or a list of texts and {code} parts.
export function nameProblemText(problem, _name) {
  switch (problem?.code) {
    case 'bad_char':
      return ['A name cannot have ', { code: problem.char }, ' in it.'];
    case 'space_edge':
      return 'A name cannot start or end with a space.';
    case 'dots':
      return 'A name cannot end with a dot.';
    case 'too_long':
      return 'This name is too long. Make it shorter.';
    default:
      return 'Type a name first.';
  }
}
