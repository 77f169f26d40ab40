import { SvgIcon, type IconProps } from './svg-icon';

// The letter i in a circle.
export function InfoIcon(props: IconProps) {
  return (
    <SvgIcon {...props}>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 11v5.5" />
      <path d="M12 7.5h.01" strokeWidth={2.25} />
    </SvgIcon>
  );
}
