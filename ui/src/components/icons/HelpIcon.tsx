import { SvgIcon, type IconProps } from './svg-icon';

// A question mark in a rounded square.
export function HelpIcon(props: IconProps) {
  return (
    <SvgIcon strokeWidth={2} {...props}>
      <rect x="3" y="3" width="18" height="18" rx="4" />
      <path d="M9.5 9.5a2.5 2.5 0 1 1 3.4 2.33c-.55.22-.9.74-.9 1.33V14" />
      <path d="M12 17.5h.01" />
    </SvgIcon>
  );
}
