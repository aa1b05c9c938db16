// The sentences of name problems, as the dialogs show them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { nameProblemText } from '../../ui/names.js';

test('each problem code has its sentence; a bad character shows as code', () => {
  const rows = [
    [{ code: 'bad_char', char: '/' }, ['A name cannot have ', { code: '/' }, ' in it.']],
    [{ code: 'bad_char', char: 'U+0009' }, ['A name cannot have ', { code: 'U+0009' }, ' in it.']],
    [{ code: 'space_edge' }, 'A name cannot start or end with a space.'],
    [{ code: 'dots' }, 'A name cannot end with a dot.'],
    [{ code: 'too_long' }, 'This name is too long. Make it shorter.'],
    [{ code: 'empty' }, 'Type a name first.'],
    [{ code: 'something_new' }, 'Type a name first.'],
    [null, 'Type a name first.'],
  ];
  for (const [problem, sentence] of rows) assert.deepEqual(nameProblemText(problem, 'x'), sentence);
});
