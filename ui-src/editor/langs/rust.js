import { rust } from '@codemirror/lang-rust';

export const legacy = false;
export const support = () => rust();
