import { HeroUIProvider } from '@heroui/react';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ExifStatus } from '../naming/exif-status';
import type { FileInfo } from '../naming/file-info';
import { ExifStatusCell } from './ExifStatusCell';

const row = (exifStatus: ExifStatus, exifMsg = ''): FileInfo => ({
  created: '',
  pathname: '/a.jpg',
  dirname: '',
  filename: 'a.jpg',
  newFilename: 'a.jpg',
  size: '1 KB',
  preview: true,
  exifStatus,
  exifMsg,
  exifData: null,
});

describe('ExifStatusCell', () => {
  it.each([
    { status: ExifStatus.SUCCESS, icon: 'success', colour: 'text-success', message: '' },
    {
      status: ExifStatus.WARNING,
      icon: 'warning',
      colour: 'text-warning',
      message: 'Missing EXIF data',
    },
    {
      status: ExifStatus.ERROR,
      icon: 'error',
      colour: 'text-danger',
      message: 'Invalid TIFF header',
    },
  ])('$icon', async ({ status, icon, colour, message }) => {
    const { container } = render(
      <HeroUIProvider>
        <ExifStatusCell fileInfo={row(status, message)} />
      </HeroUIProvider>,
    );
    const svg = container.querySelector(`svg[data-status="${icon}"]`) as SVGElement;
    expect(svg).toHaveClass(colour);
    if (!message) return;
    // The pointer must have moved over the page before a hover opens the tooltip.
    await userEvent.hover(container);
    await userEvent.hover(svg.parentElement as HTMLElement);
    expect(await screen.findByText(message, {}, { timeout: 5000 })).toBeInTheDocument();
  });

  it('shows a file name in the error text with its hidden characters as marks', async () => {
    const { container } = render(
      <HeroUIProvider>
        <ExifStatusCell fileInfo={row(ExifStatus.ERROR, 'Cannot read photo\u202egpj.exe')} />
      </HeroUIProvider>,
    );
    await userEvent.hover(container);
    await userEvent.hover(container.querySelector('svg')?.parentElement as HTMLElement);
    const tip = await screen.findByText(
      (_, element) => element?.tagName === 'BDI',
      {},
      { timeout: 5000 },
    );
    expect(tip).toHaveTextContent('Cannot read photo⟨U+202E⟩gpj.exe');
  });

  it('draws nothing for an unknown status', () => {
    const { container } = render(<ExifStatusCell fileInfo={row(7 as ExifStatus)} />);
    expect(container).toBeEmptyDOMElement();
  });
});
