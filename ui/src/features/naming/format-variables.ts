// The order is the order of replacement, and the order the help lists them in.
export const FORMAT_VARIABLES = [
  '{YYYY}',
  '{MM}',
  '{DD}',
  '{hh}',
  '{mm}',
  '{ss}',
  '{Date}',
  '{Make}',
  '{Camera}',
  '{Lens}',
  '{FocalLength}',
  '{Aperture}',
  '{Shutter}',
  '{ISO}',
  '{Current}',
  '{current}',
] as const;

export type FormatVariable = (typeof FORMAT_VARIABLES)[number];

export const DEFAULT_FORMAT = '{YYYY}{MM}{DD} {hh}.{mm}.{ss}';
