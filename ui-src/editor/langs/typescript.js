import { javascript } from '@codemirror/lang-javascript';
export { findMistake } from '../../code-hints/index.js';

export const legacy = false;
export const support = (fileName = '') => javascript({ typescript: true, jsx: /\.tsx$/i.test(fileName) });
