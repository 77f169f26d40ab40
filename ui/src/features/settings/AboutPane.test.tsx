import { HeroUIProvider } from '@heroui/react';
import { render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { queryAppVersion } from '../../lib/app-version';
import { installFakeShell, removeFakeShell } from '../../test/fake-shell';
import { AboutPane } from './AboutPane';
import { RELEASES_URL, REPOSITORY_URL } from './links';

function renderPane() {
  return render(
    <HeroUIProvider>
      <AboutPane />
    </HeroUIProvider>,
  );
}

beforeAll(() => {
  localStorage.setItem('LANGUAGE', 'EN');
  setupI18n();
});

afterEach(removeFakeShell);

describe('AboutPane', () => {
  // One case: the version is page-wide and set once, as on a page that is never reloaded.
  it('shows v0.0.0 after a failed query and until an answer, then the answer on the next drawing', async () => {
    installFakeShell({ 'plugin:app|version': () => Promise.reject('refused') });
    await queryAppVersion();
    renderPane().unmount();

    let answer: (version: string) => void = () => undefined;
    const shell = installFakeShell({
      'plugin:app|version': () => new Promise<string>((resolve) => (answer = resolve)),
    });
    const query = queryAppVersion();
    expect(shell.callsOf('plugin:app|version')).toEqual([{ cmd: 'plugin:app|version', args: {} }]);
    const first = renderPane();
    expect(screen.getByRole('link', { name: 'v0.0.0' })).toBeInTheDocument();

    answer('0.1.0');
    await query;
    // Its change redraws nothing; the next drawing reads it.
    expect(screen.getByRole('link', { name: 'v0.0.0' })).toBeInTheDocument();
    first.unmount();
    renderPane();
    expect(screen.getByRole('link', { name: 'v0.1.0' })).toBeInTheDocument();
  });

  it('opens both pages in a new window without a referrer', () => {
    renderPane();
    const links = screen.getAllByRole('link');
    expect(links.map((link) => link.getAttribute('href'))).toEqual([RELEASES_URL, REPOSITORY_URL]);
    for (const link of links) {
      expect(link).toHaveAttribute('target', '_blank');
      expect(link).toHaveAttribute('rel', 'noreferrer');
    }
    expect(links[1]).toHaveTextContent(
      'This software is completely free and open source on Github.',
    );
    expect([RELEASES_URL, REPOSITORY_URL].every((url) => url.startsWith('https://'))).toBe(true);
  });
});
