import { StreamLanguage } from '@codemirror/language';
import { shell } from '@codemirror/legacy-modes/mode/shell';

const language = StreamLanguage.define(shell);

export const legacy = true;
export const support = () => language;
