import { less } from '@codemirror/lang-less';

export const legacy = false;
export const support = () => less();
