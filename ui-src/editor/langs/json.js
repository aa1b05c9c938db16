import { json } from '@codemirror/lang-json';
export { findMistake } from '../../code-hints/index.js';

export const legacy = false;
export const support = () => json();
