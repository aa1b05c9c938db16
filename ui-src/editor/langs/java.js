import { java } from '@codemirror/lang-java';

export const legacy = false;
export const support = () => java();
