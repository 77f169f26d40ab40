// Names of one to six pieces drawn from `pieces`, the same for the same seed: pieces chosen where
// a hand-made order and the collator's part most easily find where they disagree.
export function randomNames(count: number, seed: number, pieces: readonly string[]): string[] {
  let state = seed;
  const next = (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state % below;
  };
  return Array.from({ length: count }, () => {
    let name = '';
    for (let n = 1 + next(6); n > 0; n--) name += pieces[next(pieces.length)];
    return name;
  });
}
