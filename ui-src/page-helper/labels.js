// Where the label of an outline goes: above the element when there is room, else inside.
export const LABEL_HEIGHT = 16;

// The top offset of a label for an element at `top` of `height`, kept under `limit`.
export function labelTop(top, height, limit) {
  if (top - 18 >= limit) return -18;
  return Math.max(0, Math.min(limit - top, height - LABEL_HEIGHT));
}

export const alignsRight = (left, scrollWidth) => left + 120 > scrollWidth;

// Two rectangles overlap when each edge passes the other's opposite edge by more than 1 px.
export const overlaps = (a, b) =>
  a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;

// Text rectangles filed in rows of 32 px.
export class TextRows {
  constructor() {
    this.rows = new Map();
  }
  add(rect) {
    for (let row = Math.floor(rect.top / 32); row <= Math.floor(rect.bottom / 32); row++) {
      if (!this.rows.has(row)) this.rows.set(row, []);
      this.rows.get(row).push(rect);
    }
  }
  hits(rect) {
    for (let row = Math.floor(rect.top / 32); row <= Math.floor(rect.bottom / 32); row++) {
      for (const other of this.rows.get(row) ?? []) if (overlaps(rect, other)) return true;
    }
    return false;
  }
}

// The candidate places of a box label, in order: {top offset, right aligned}.
export function boxCandidates(box, name, scrollWidth) {
  const width = 7 * name.length + 8;
  const tops = [box.top >= 18 ? -18 : 0];
  if (tops[0] !== 0) tops.push(0);
  const sides = alignsRight(box.left, scrollWidth) ? [true] : [false, true];
  const out = [];
  for (const top of tops) {
    for (const right of sides) {
      const left = right ? box.left + box.width - width : box.left - 2;
      out.push({ top, right, rect: { left, right: left + width, top: box.top + top, bottom: box.top + top + LABEL_HEIGHT } });
    }
  }
  return out;
}

// The first candidate clear of text and earlier labels; else clear of text; else the first.
export function pickPlace(candidates, text, placed) {
  const clear = candidates.find((c) => !text.hits(c.rect) && !placed.some((p) => overlaps(p, c.rect)));
  if (clear) return { ...clear, overText: false };
  const offText = candidates.find((c) => !text.hits(c.rect));
  if (offText) return { ...offText, overText: false };
  return { ...candidates[0], overText: true };
}
