import { SvgIcon, type IconProps } from './svg-icon';

export function FolderOpenIcon(props: IconProps) {
  return (
    <SvgIcon {...props}>
      <path d="M3 19V6a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v2" />
      <path d="M3 19l2.6-7.2A2 2 0 0 1 7.5 10.5H21l-2.9 7.8a2 2 0 0 1-1.9 1.2H3z" />
    </SvgIcon>
  );
}
