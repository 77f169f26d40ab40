// A rule's pieces filled with one row's values, as one template: the engine joins its parts
// in a single step, where a chain of additions makes an intermediate text per piece, and
// a keystroke fills every row of the listing.
export type Fill = (row: number) => string;

// `literals` stand before, between and after the `values` columns (one more literal than
// columns); `endings` close each row's text.
export function filler(
  literals: readonly string[],
  values: readonly (readonly string[])[],
  endings: readonly string[],
): Fill {
  const [l0 = '', l1 = '', l2 = '', l3 = '', l4 = '', l5 = '', l6 = '', l7 = '', l8 = ''] =
    literals;
  const [v0 = [], v1 = [], v2 = [], v3 = [], v4 = [], v5 = [], v6 = [], v7 = []] = values;
  const e = endings as string[];
  const at = (column: readonly string[], row: number) => column[row] as string;
  switch (values.length) {
    case 0:
      return (r) => `${l0}${at(e, r)}`;
    case 1:
      return (r) => `${l0}${at(v0, r)}${l1}${at(e, r)}`;
    case 2:
      return (r) => `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(e, r)}`;
    case 3:
      return (r) => `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(e, r)}`;
    case 4:
      return (r) =>
        `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(v3, r)}${l4}${at(e, r)}`;
    case 5:
      return (r) =>
        `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(v3, r)}${l4}${at(v4, r)}${l5}${at(e, r)}`;
    case 6:
      return (r) =>
        `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(v3, r)}${l4}${at(v4, r)}${l5}${at(v5, r)}${l6}${at(e, r)}`;
    case 7:
      return (r) =>
        `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(v3, r)}${l4}${at(v4, r)}${l5}${at(v5, r)}${l6}${at(v6, r)}${l7}${at(e, r)}`;
    case 8:
      return (r) =>
        `${l0}${at(v0, r)}${l1}${at(v1, r)}${l2}${at(v2, r)}${l3}${at(v3, r)}${l4}${at(v4, r)}${l5}${at(v5, r)}${l6}${at(v6, r)}${l7}${at(v7, r)}${l8}${at(e, r)}`;
    default:
      return (r) => {
        let text = l0;
        for (let v = 0; v < values.length; v++) {
          text += at(values[v] as string[], r) + (literals[v + 1] as string);
        }
        return text + at(e, r);
      };
  }
}
