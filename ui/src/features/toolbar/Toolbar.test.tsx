import { HeroUIProvider } from '@heroui/react';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { Toolbar } from './Toolbar';

setupI18n();

// The toolbar with the frame's two pieces of rule state, showing the rule in force.
function Harness({ hasFiles = true }: { hasFiles?: boolean }) {
  const [inputValue, setInputValue] = useState('{YYYY}');
  const [format, setFormat] = useState('{YYYY}');
  return (
    <HeroUIProvider>
      <Toolbar
        inputValue={inputValue}
        onInputValueChange={setInputValue}
        format={format}
        formatOptions={['{YYYY}', '{Make}']}
        onFormatChange={setFormat}
        hasFiles={hasFiles}
        onClickOpen={() => {}}
        onClickRename={() => {}}
      />
      <output>{format}</output>
    </HeroUIProvider>
  );
}

const input = () => screen.getByLabelText('rule') as HTMLInputElement;
const inForce = () => screen.getByRole('status').textContent;

describe('Toolbar', () => {
  it('puts the trimmed text in force on each keystroke and trims the input on blur', () => {
    render(<Harness />);
    fireEvent.change(input(), { target: { value: '  {Make} ' } });
    expect(input().value).toBe('  {Make} ');
    expect(inForce()).toBe('{Make}');
    fireEvent.blur(input());
    expect(input().value).toBe('{Make}');
  });

  it('waits for the end of a composition', () => {
    render(<Harness />);
    fireEvent.compositionStart(input());
    fireEvent.change(input(), { target: { value: '{YYYY}年' } });
    expect(input().value).toBe('{YYYY}年');
    expect(inForce()).toBe('{YYYY}');
    fireEvent.compositionEnd(input());
    expect(inForce()).toBe('{YYYY}年');
  });

  it.each(['Enter', 'Escape'])('%s leaves the input', (key) => {
    render(<Harness />);
    input().focus();
    fireEvent.keyDown(input(), { key });
    expect(document.activeElement).not.toBe(input());
  });

  it('opens the history on the rule in force, and a pick closes it and puts the rule in the input and in force', async () => {
    const user = userEvent.setup();
    render(<Harness />);
    // Typed after the menu was last drawn: the open menu must still check the newest rule.
    fireEvent.change(input(), { target: { value: '{Make}' } });
    await user.click(screen.getByRole('button', { name: 'history' }));
    const items = await screen.findAllByRole('menuitemradio');
    expect(items.map((item) => [item.textContent, item.getAttribute('aria-checked')])).toEqual([
      ['{YYYY}', 'false'],
      ['{Make}', 'true'],
    ]);
    const [first] = items;
    if (first) await user.click(first);
    expect(input().value).toBe('{YYYY}');
    expect(inForce()).toBe('{YYYY}');
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
  });

  it('shows only Open Folder while there are no rows', () => {
    render(<Harness hasFiles={false} />);
    expect(screen.getByRole('button', { name: 'Open Folder' })).toBeVisible();
    expect(input().closest('.hidden')).not.toBeNull();
  });
});
