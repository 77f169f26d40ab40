import { HeroUIProvider } from '@heroui/react';
import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { App } from './App';

describe('App', () => {
  it('mounts its frame inside the toolkit provider', () => {
    render(
      <HeroUIProvider>
        <App />
      </HeroUIProvider>,
    );
    expect(screen.getByRole('main')).toBeEmptyDOMElement();
  });
});
