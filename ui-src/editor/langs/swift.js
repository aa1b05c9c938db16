import { StreamLanguage } from '@codemirror/language';
import { swift } from '@codemirror/legacy-modes/mode/swift';

const language = StreamLanguage.define(swift);

export const legacy = true;
export const support = () => language;
