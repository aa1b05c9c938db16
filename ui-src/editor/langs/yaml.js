import { yaml } from '@codemirror/lang-yaml';

export const legacy = false;
export const support = () => yaml();
