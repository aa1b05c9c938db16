import { StreamLanguage } from '@codemirror/language';
import { lua } from '@codemirror/legacy-modes/mode/lua';

const language = StreamLanguage.define(lua);

export const legacy = true;
export const support = () => language;
