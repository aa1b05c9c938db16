import { StreamLanguage } from '@codemirror/language';
import { properties } from '@codemirror/legacy-modes/mode/properties';

const language = StreamLanguage.define(properties);

export const legacy = true;
export const support = () => language;
