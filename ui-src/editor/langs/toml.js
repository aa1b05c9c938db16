import { StreamLanguage } from '@codemirror/language';
import { toml } from '@codemirror/legacy-modes/mode/toml';

const language = StreamLanguage.define(toml);

export const legacy = true;
export const support = () => language;
