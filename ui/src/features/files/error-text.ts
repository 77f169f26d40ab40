// What an error box says for a rejection: a text as it is, else a non-empty `message`,
// else nothing (the caller's fallback).
export function errorText(err: unknown): string | undefined {
  if (typeof err === 'string') return err;
  if (typeof err === 'object' && err !== null && 'message' in err) {
    const text = (err as { message: unknown }).message;
    if (typeof text === 'string' && text) return text;
  }
  return undefined;
}
