import { SvgIcon, type IconProps } from './svg-icon';

// A round speech bubble holding clock hands.
export function HistoryIcon(props: IconProps) {
  return (
    <SvgIcon {...props}>
      <path d="M12 3a9 9 0 1 1-4.6 16.7L3 21l1.3-4.4A9 9 0 0 1 12 3z" />
      <path d="M12 7.5V12l3 2" />
    </SvgIcon>
  );
}
