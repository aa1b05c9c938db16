import { sql, StandardSQL } from '@codemirror/lang-sql';

export const legacy = false;
export const support = () => sql({ dialect: StandardSQL });
