import { cpp } from '@codemirror/lang-cpp';

export const legacy = false;
export const support = () => cpp();
