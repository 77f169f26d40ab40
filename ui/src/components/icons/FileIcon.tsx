import { SvgIcon, type IconProps } from './svg-icon';

export function FileIcon(props: IconProps) {
  return (
    <SvgIcon data-icon="file" {...props}>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5" />
      <path d="M8.5 14.5h.01M12 14.5h.01M15.5 14.5h.01" strokeWidth={2.2} />
    </SvgIcon>
  );
}
