// A numeric enum on purpose: the members also map back to their names.
export enum ExifStatus {
  SUCCESS = 1,
  WARNING = 2,
  ERROR = 3,
}
