import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import page from '../index.html?raw';
import icon from '../public/velmora.svg?raw';

// Read from disk: the test runner hands style sheets to the page as empty modules.
const ownRules = readFileSync(join(__dirname, 'styles/own.css'), 'utf8');

const parse = (text: string, type: DOMParserSupportedType) =>
  new DOMParser().parseFromString(text, type);

// Width and height from a JPEG's start-of-frame segment (ITU T.81, B.2.2).
function jpegSize(file: string): [number, number] {
  const bytes = readFileSync(join(__dirname, 'assets', file));
  expect([...bytes.subarray(0, 2)]).toEqual([0xff, 0xd8]);
  let at = 2;
  while (at + 9 < bytes.length) {
    expect(bytes[at]).toBe(0xff);
    const marker = bytes[at + 1] ?? 0;
    if (marker >= 0xc0 && marker <= 0xc3)
      return [bytes.readUInt16BE(at + 7), bytes.readUInt16BE(at + 5)];
    at += 2 + bytes.readUInt16BE(at + 2);
  }
  throw new Error(`${file} has no frame header`);
}

describe('the page', () => {
  const html = parse(page, 'text/html');

  it('is an English page with an empty root and nothing else to show', () => {
    expect(page.startsWith('<!doctype html>')).toBe(true);
    expect(html.documentElement.lang).toBe('en');
    expect([...html.body.children].map((element) => element.outerHTML)).toEqual([
      '<div id="root"></div>',
    ]);
  });

  it('lists charset, icon, viewport, title and the module script in that order', () => {
    const head = [...html.head.children];
    expect(head.map((element) => element.tagName)).toEqual([
      'META',
      'LINK',
      'META',
      'TITLE',
      'SCRIPT',
    ]);
    expect(head[0]?.getAttribute('charset')).toBe('UTF-8');
    expect(head[1]?.getAttribute('rel')).toBe('icon');
    expect(head[1]?.getAttribute('type')).toBe('image/svg+xml');
    expect(head[1]?.getAttribute('href')).toBe('/velmora.svg');
    expect(head[2]?.getAttribute('content')).toBe('width=device-width, initial-scale=1.0');
    expect(html.title).toBe('Velmora');
    expect(head[4]?.getAttribute('type')).toBe('module');
  });
});

describe('the pictures', () => {
  it('draws the page icon 31.88 × 32 on a 256 × 257 view box', () => {
    const svg = parse(icon, 'image/svg+xml').documentElement;
    expect(svg.tagName).toBe('svg');
    expect(svg.getAttribute('width')).toBe('31.88');
    expect(svg.getAttribute('height')).toBe('32');
    expect(svg.getAttribute('viewBox')).toBe('0 0 256 257');
  });

  it.each([
    ['we-chat-pay.jpg', 828],
    ['ali-pay.jpg', 1200],
  ])('has %s as a %d-pixel square', (file, side) => {
    expect(jpegSize(file)).toEqual([side, side]);
  });
});

describe("the program's own style rules", () => {
  const sheet = () => {
    const style = document.createElement('style');
    style.textContent = ownRules;
    document.head.append(style);
    // The rules may stand inside cascade layer blocks.
    const flat = (list: CSSRuleList): CSSStyleRule[] =>
      [...list].flatMap((rule) =>
        'selectorText' in rule
          ? [rule as CSSStyleRule]
          : 'cssRules' in rule
            ? flat((rule as CSSGroupingRule).cssRules)
            : [],
      );
    const rules = style.sheet ? flat(style.sheet.cssRules) : [];
    style.remove();
    return new Map(rules.map((rule) => [rule.selectorText, rule.style]));
  };

  it.each([
    ['body', 'overflow', 'hidden'],
    ['body', 'font-size', '0.875rem'],
    ['body', 'line-height', '1.25rem'],
    ['body', 'color', '#27272a'],
    ['body', '-webkit-font-smoothing', 'antialiased'],
    ['body', '-moz-osx-font-smoothing', 'grayscale'],
    ['.text-s', 'font-size', '13px'],
    ['.text-s', 'line-height', ''],
    ['.flex-center', 'display', 'flex'],
    ['.flex-center', 'align-items', 'center'],
    ['.flex-center', 'justify-content', 'center'],
    ['.btn--grad-blue', 'color', '#fff'],
    [
      '.btn--grad-blue',
      'background-image',
      'linear-gradient(to right, #77a1d3 0%, #79cbca 51%, #77a1d3 100%)',
    ],
    ['.btn--grad-blue', 'background-size', '200% auto'],
    ['.btn--grad-blue', 'background-position', ''],
    ['.btn--grad-blue', 'user-select', 'none'],
    ['.btn--grad-blue:hover', 'background-position', 'right center'],
    ['.btn--grad-pink', 'color', '#fff'],
    [
      '.btn--grad-pink',
      'background-image',
      'linear-gradient(to right, #ff6e7f 0%, #a4d8f3 51%, #ff6e7f 100%)',
    ],
    ['.btn--grad-pink', 'background-size', '200% auto'],
    ['.btn--grad-pink', 'background-position', 'right center'],
    ['.btn--grad-pink', 'user-select', 'none'],
    ['.btn--grad-pink:hover', 'background-position', 'left center'],
  ])('%s sets %s to %j', (selector, property, value) => {
    const style = sheet().get(selector);
    expect(style).toBeDefined();
    expect(style?.getPropertyValue(property)).toBe(value);
  });
});
