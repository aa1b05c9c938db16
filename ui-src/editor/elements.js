// Code elements and lit lines for pointing between page and code.

export const litLines = [];

export function codeElements() {
  return [];
}

export function elementAt() {
  return null;
}

export function alignPage(codeList, pageNames) {
  return { pageToCode: pageNames.map(() => -1), codeToPage: codeList.map(() => -1) };
}

export function setLit() {}

export function selectTagName() {}
