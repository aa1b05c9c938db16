import { sass } from '@codemirror/lang-sass';

export const legacy = false;
export const support = () => sass({ indented: false });
