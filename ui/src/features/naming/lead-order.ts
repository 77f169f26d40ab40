import { compareAscii, comparePrimary, simpleLeadEnd, type AsciiWeights } from './collation-keys';

const ZERO = 0x30;
// Longer numbers are not held exactly by a double.
const MAX_DIGITS = 15;
const EXACT_BITS = 53;
// A class of more leads than this is checked name by name.
const MAX_CHECKED_LEADS = 4;

type Compare = (a: string, b: string) => number;

export interface SimpleOrder {
  // The simple names (`simpleLeadEnd`) in the collator's order, or null when the collator
  // disagrees with the weights somewhere.
  order: number[] | null;
  // The other names, in listed order.
  rest: number[];
}

const bitsFor = (values: number) => Math.ceil(Math.log2(Math.max(values, 1)));

// Camera names are a lead and a number: IMG_0042.JPG, DSC01234.JPG, photo (12).jpg. A name's
// lead (the text before its first digit) and that number are read once; the names are then
// ordered by the rank of the lead among the listing's few leads and by the number, which a
// sort of plain numbers does without calling any comparison, and only names equal in both are
// compared as text. Within one lead the number decides, as the collator's numeric mode does;
// that is checked once a lead, and every other pair of neighbours with the collator itself.
export function leadOrder(
  names: readonly string[],
  weights: AsciiWeights,
  compare: Compare,
): SimpleOrder {
  const count = names.length;
  const simple: number[] = [];
  const rest: number[] = [];
  const leadOf = new Int32Array(count);
  // The number after the lead plus one, 0 for a name without a digit.
  const numberOf = new Float64Array(count);
  // A lead followed by a number, and a whole name without a digit, are leads of their own kinds.
  const numberedLeads = new Map<string, number>();
  const wholeNames = new Map<string, number>();
  const leadTexts: string[] = [];
  const numbered: boolean[] = [];
  let largest = 0;
  let exact = true;
  for (let i = 0; i < count; i++) {
    const name = names[i] as string;
    const end = simpleLeadEnd(name, weights);
    if (end < 0) {
      rest.push(i);
      continue;
    }
    simple.push(i);
    const hasNumber = end < name.length;
    const text = hasNumber ? name.slice(0, end) : name;
    const leads = hasNumber ? numberedLeads : wholeNames;
    let lead = leads.get(text);
    if (lead === undefined) {
      lead = leadTexts.length;
      leads.set(text, lead);
      leadTexts.push(text);
      numbered.push(hasNumber);
    }
    leadOf[i] = lead;
    if (!hasNumber) continue;
    let at = end;
    while (at < name.length && name.charCodeAt(at) === ZERO) at++;
    let value = 0;
    let digits = 0;
    for (; at < name.length; at++) {
      const digit = name.charCodeAt(at) - ZERO;
      if (digit < 0 || digit > 9) break;
      value = value * 10 + digit;
      digits++;
    }
    if (digits > MAX_DIGITS) exact = false;
    numberOf[i] = value + 1;
    if (value + 1 > largest) largest = value + 1;
  }
  if (!exact) return { order: checkedOrder(names, simple, weights, compare), rest };

  // The leads in order of their primary weights, a digit standing for the number after a
  // lead; leads that differ in accents and case alone share a rank.
  const keyOf = (lead: number) => (leadTexts[lead] as string) + (numbered[lead] ? '0' : '');
  const keys = leadTexts.map((_, lead) => keyOf(lead));
  const byWeight = leadTexts.map((_, lead) => lead);
  byWeight.sort((a, b) => comparePrimary(keys[a] as string, keys[b] as string, weights));
  const rankOf = new Int32Array(leadTexts.length);
  let ranks = 0;
  byWeight.forEach((lead, k) => {
    const before = byWeight[k - 1];
    if (
      before !== undefined &&
      comparePrimary(keys[before] as string, keys[lead] as string, weights) !== 0
    ) {
      ranks++;
    }
    rankOf[lead] = ranks;
  });
  ranks++;

  const order = orderByLeadAndNumber(simple, leadOf, rankOf, numberOf, ranks, largest, count);
  orderTies(order, names, leadOf, rankOf, numberOf, weights);
  const trusted = trustedRanks(byWeight, rankOf, leadTexts, numbered, ranks, compare);
  for (let k = 1; k < order.length; k++) {
    const a = order[k - 1] as number;
    const b = order[k] as number;
    const rank = rankOf[leadOf[a] as number] as number;
    if (
      rank === rankOf[leadOf[b] as number] &&
      numberOf[a] !== numberOf[b] &&
      trusted[rank] === 1
    ) {
      continue;
    }
    const result = compare(names[a] as string, names[b] as string);
    if (result > 0 || (result === 0 && a > b)) return { order: null, rest };
  }
  return { order, rest };
}

// By rank, then number, then listed position: each name's three packed into one exact double
// and sorted as numbers where they fit, else by a comparison of the three.
function orderByLeadAndNumber(
  simple: readonly number[],
  leadOf: Int32Array,
  rankOf: Int32Array,
  numberOf: Float64Array,
  ranks: number,
  largest: number,
  count: number,
): number[] {
  const rankBits = bitsFor(ranks);
  const numberBits = bitsFor(largest + 1);
  const indexBits = bitsFor(count);
  if (rankBits + numberBits + indexBits > EXACT_BITS) {
    return simple
      .slice()
      .sort(
        (a, b) =>
          (rankOf[leadOf[a] as number] as number) - (rankOf[leadOf[b] as number] as number) ||
          (numberOf[a] as number) - (numberOf[b] as number) ||
          a - b,
      );
  }
  const numberSpan = 2 ** numberBits;
  const indexSpan = 2 ** indexBits;
  const packed = new Float64Array(simple.length);
  for (let k = 0; k < simple.length; k++) {
    const i = simple[k] as number;
    const rank = rankOf[leadOf[i] as number] as number;
    packed[k] = (rank * numberSpan + (numberOf[i] as number)) * indexSpan + i;
  }
  packed.sort();
  const order = new Array<number>(packed.length);
  for (let k = 0; k < packed.length; k++) order[k] = (packed[k] as number) % indexSpan;
  return order;
}

// Names of one rank and number are ordered by the whole comparison, stably.
function orderTies(
  order: number[],
  names: readonly string[],
  leadOf: Int32Array,
  rankOf: Int32Array,
  numberOf: Float64Array,
  weights: AsciiWeights,
): void {
  let start = 0;
  while (start < order.length) {
    const first = order[start] as number;
    const rank = rankOf[leadOf[first] as number];
    let end = start + 1;
    while (end < order.length) {
      const next = order[end] as number;
      if (rankOf[leadOf[next] as number] !== rank || numberOf[next] !== numberOf[first]) break;
      end++;
    }
    if (end - start > 1) {
      const run = order.slice(start, end);
      run.sort((a, b) => compareAscii(names[a] as string, names[b] as string, weights) || a - b);
      for (let k = 0; k < run.length; k++) order[start + k] = run[k] as number;
    }
    start = end;
  }
}

// The ranks whose names the number orders under the collator too: for every two leads of the
// rank (a lead with itself included), a smaller number comes first whatever the leads, and
// numbers compare as numbers, not digit by digit.
function trustedRanks(
  byWeight: readonly number[],
  rankOf: Int32Array,
  leadTexts: readonly string[],
  numbered: readonly boolean[],
  ranks: number,
  compare: Compare,
): Uint8Array {
  const trusted = new Uint8Array(ranks);
  let start = 0;
  while (start < byWeight.length) {
    const rank = rankOf[byWeight[start] as number] as number;
    let end = start + 1;
    while (end < byWeight.length && rankOf[byWeight[end] as number] === rank) end++;
    const leads = byWeight.slice(start, end);
    start = end;
    if (!numbered[leads[0] as number] || leads.length > MAX_CHECKED_LEADS) continue;
    const texts = leads.map((lead) => leadTexts[lead] as string);
    const holds = texts.every((a) =>
      texts.every((b) => compare(`${a}1`, `${b}2`) < 0 && compare(`${a}2`, `${b}10`) < 0),
    );
    if (holds) trusted[rank] = 1;
  }
  return trusted;
}

// The simple names sorted by the whole comparison and checked pair by pair with the collator.
function checkedOrder(
  names: readonly string[],
  simple: readonly number[],
  weights: AsciiWeights,
  compare: Compare,
): number[] | null {
  const order = simple
    .slice()
    .sort((a, b) => compareAscii(names[a] as string, names[b] as string, weights) || a - b);
  for (let k = 1; k < order.length; k++) {
    const a = order[k - 1] as number;
    const b = order[k] as number;
    const result = compare(names[a] as string, names[b] as string);
    if (result > 0 || (result === 0 && a > b)) return null;
  }
  return order;
}
