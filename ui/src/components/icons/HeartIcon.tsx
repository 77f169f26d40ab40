import { SvgIcon, type IconProps } from './svg-icon';

export function HeartIcon(props: IconProps) {
  return (
    <SvgIcon {...props}>
      <path d="M12 20.5S3 15.2 3 9.2A4.7 4.7 0 0 1 7.7 4.5c1.8 0 3.3.9 4.3 2.4 1-1.5 2.5-2.4 4.3-2.4A4.7 4.7 0 0 1 21 9.2c0 6-9 11.3-9 11.3z" />
    </SvgIcon>
  );
}
