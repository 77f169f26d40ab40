// Group numbers for whole-number keys below 2^53, counted from 0 in the order the keys are
// first seen. An open-addressing table in typed arrays: a Map keyed by such numbers costs
// several times more per key, and a keystroke groups every row of the listing.
export class NumberGroups {
  size = 0;
  #keys: Float64Array;
  #groups: Int32Array;
  #mask: number;

  // Room for `capacity` distinct keys at most half full.
  constructor(capacity: number) {
    let slots = 16;
    while (slots < capacity * 2) slots *= 2;
    this.#keys = new Float64Array(slots);
    this.#groups = new Int32Array(slots).fill(-1);
    this.#mask = slots - 1;
  }

  // Forgets every key; the table keeps its room.
  clear(): void {
    this.#groups.fill(-1);
    this.size = 0;
  }

  // The group of `key`, a new one when the key is new.
  groupOf(key: number): number {
    const keys = this.#keys;
    const groups = this.#groups;
    const mask = this.#mask;
    // The low and high 32 bits of the key, mixed.
    const high = (key / 4294967296) | 0;
    let slot = (Math.imul((key | 0) ^ Math.imul(high, 0x85ebca6b), 0x9e3779b1) >>> 7) & mask;
    for (;;) {
      const group = groups[slot] as number;
      if (group < 0) break;
      if (keys[slot] === key) return group;
      slot = (slot + 1) & mask;
    }
    keys[slot] = key;
    groups[slot] = this.size;
    return this.size++;
  }
}
