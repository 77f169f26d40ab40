import { SvgIcon, type IconProps } from './svg-icon';

// A gear of eight teeth around an axle hole.
export function SettingsIcon(props: IconProps) {
  return (
    <SvgIcon {...props}>
      <path d="M10.21 4.82L10.66 2.49H13.34L13.79 4.82A7.4 7.4 0 0 1 15.81 5.66L17.78 4.33L19.67 6.22L18.34 8.19A7.4 7.4 0 0 1 19.18 10.21L21.51 10.66V13.34L19.18 13.79A7.4 7.4 0 0 1 18.34 15.81L19.67 17.78L17.78 19.67L15.81 18.34A7.4 7.4 0 0 1 13.79 19.18L13.34 21.51H10.66L10.21 19.18A7.4 7.4 0 0 1 8.19 18.34L6.22 19.67L4.33 17.78L5.66 15.81A7.4 7.4 0 0 1 4.82 13.79L2.49 13.34V10.66L4.82 10.21A7.4 7.4 0 0 1 5.66 8.19L4.33 6.22L6.22 4.33L8.19 5.66A7.4 7.4 0 0 1 10.21 4.82Z" />
      <circle cx="12" cy="12" r="3" />
    </SvgIcon>
  );
}
