import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setupI18n } from '../../i18n/setup';
import { ExifStatus } from '../naming/exif-status';
import type { FileInfo } from '../naming/file-info';
import { completeExif } from '../naming/test-records';
import { detailLines } from './detail-lines';
import { FileDetails } from './FileDetails';

setupI18n();

const info = (overrides: Partial<FileInfo> = {}): FileInfo => ({
  created: '2024-06-01 10:00:00',
  pathname: '/photos/IMG 1.jpg',
  dirname: '/photos',
  filename: 'IMG 1.jpg',
  newFilename: 'IMG 1.jpg',
  size: '1.2 MB',
  preview: true,
  exifStatus: ExifStatus.SUCCESS,
  exifMsg: '',
  exifData: completeExif({ FocalLength: '35', Aperture: '2.8' }),
  ...overrides,
});

describe('detailLines', () => {
  it.each([
    {
      data: completeExif({ FocalLength: '35', Aperture: '2.8' }),
      focal: '35 mm',
      aperture: 'f/2.8',
      iso: '100',
    },
    {
      data: completeExif({ FocalLength: null, Aperture: '', ISO: null }),
      focal: '--',
      aperture: '--',
      iso: '--',
    },
    { data: null, focal: '--', aperture: '--', iso: '--' },
  ])('focal $focal, aperture $aperture', ({ data, focal, aperture, iso }) => {
    const values = Object.fromEntries(detailLines(data).map((line) => [line.label, line.value]));
    expect(values).toMatchObject({ FocalLength: focal, Aperture: aperture, ISO: iso });
  });
});

describe('FileDetails', () => {
  it('shows the facts with their English labels', () => {
    render(<FileDetails fileInfo={info()} />);
    expect(screen.getByRole('heading', { name: 'IMG 1.jpg' })).toBeInTheDocument();
    expect(screen.getByText('Device make').nextSibling).toHaveTextContent('Canon');
    expect(screen.getByText('Focal length').nextSibling).toHaveTextContent('35 mm');
    expect(screen.getByText('File Size').nextSibling).toHaveTextContent('1.2 MB');
  });

  it('loads the preview through the asset protocol and falls back to the file icon', () => {
    const { container } = render(<FileDetails fileInfo={info()} />);
    const image = container.querySelector('img') as HTMLImageElement;
    expect(image.getAttribute('src')).toBe('asset://localhost/%2Fphotos%2FIMG%201.jpg');
    fireEvent.error(image);
    expect(container.querySelector('img')).toBeNull();
    expect(container.querySelector('svg[data-icon="file"]')).not.toBeNull();
  });

  it('shows the file icon at once for a file it does not preview', () => {
    const { container } = render(<FileDetails fileInfo={info({ preview: false })} />);
    expect(container.querySelector('img')).toBeNull();
    expect(container.querySelector('svg[data-icon="file"]')).not.toBeNull();
  });

  // The panel skips a new FileInfo that only renames; any fact it shows must still come through.
  it.each<[string, Partial<FileInfo>, string]>([
    ['size', { size: '2.4 MB' }, '2.4 MB'],
    ['creation date', { created: '2025-01-02 03:04:05' }, '2025-01-02 03:04:05'],
    ['metadata', { exifData: completeExif({ Make: 'Nikon' }) }, 'Nikon'],
    ['name', { filename: 'IMG 2.jpg' }, 'IMG 2.jpg'],
  ])('shows a new %s of the same file', (_, change, shown) => {
    const { rerender } = render(<FileDetails fileInfo={info()} />);
    rerender(<FileDetails fileInfo={info({ newFilename: 'renamed.jpg' })} />);
    expect(screen.queryByText('renamed.jpg')).toBeNull();
    rerender(<FileDetails fileInfo={info(change)} />);
    expect(screen.getByText(shown)).toBeInTheDocument();
  });
});
