import { php } from '@codemirror/lang-php';

export const legacy = false;
export const support = () => php();
