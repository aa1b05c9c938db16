import { StreamLanguage } from '@codemirror/language';
import { powerShell } from '@codemirror/legacy-modes/mode/powershell';

const language = StreamLanguage.define(powerShell);

export const legacy = true;
export const support = () => language;
