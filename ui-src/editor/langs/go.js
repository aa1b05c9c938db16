import { go } from '@codemirror/lang-go';

export const legacy = false;
export const support = () => go();
