import { describe, expect, it } from 'vitest';
import { errorText } from './error-text';

describe('errorText', () => {
  it.each([
    { err: 'Permission denied (os error 13)', text: 'Permission denied (os error 13)' },
    { err: '', text: '' },
    { err: new Error('dialog failed'), text: 'dialog failed' },
    { err: { message: '' }, text: undefined },
    { err: { message: 42 }, text: undefined },
    { err: null, text: undefined },
    { err: undefined, text: undefined },
  ])('$err', ({ err, text }) => {
    expect(errorText(err)).toBe(text);
  });
});
