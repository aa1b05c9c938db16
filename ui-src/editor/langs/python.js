import { python } from '@codemirror/lang-python';

export const legacy = false;
export const support = () => python();
