import { xml } from '@codemirror/lang-xml';

export const legacy = false;
export const support = () => xml({ autoCloseTags: false });
