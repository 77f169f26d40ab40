import { SvgIcon, type IconProps } from './svg-icon';

// The code host's mark: a filled disc with a cat's head and shoulders cut out of it.
export function RepoIcon(props: IconProps) {
  return (
    <SvgIcon fill="currentColor" stroke="none" {...props}>
      <path
        fillRule="evenodd"
        d="M12 2a10 10 0 1 1 0 20 10 10 0 0 1 0-20zM9 20.4v-3.1c-2.6-.5-4.3-2.2-4.3-4.9 0-1.2.4-2.3 1.2-3.1-.2-.8-.2-1.9.3-3 1.1 0 2.1.5 3 1.2a8.6 8.6 0 0 1 5.6 0c.9-.7 1.9-1.2 3-1.2.5 1.1.5 2.2.3 3 .8.8 1.2 1.9 1.2 3.1 0 2.7-1.7 4.4-4.3 4.9v3.1a8.6 8.6 0 0 1-6 0z"
      />
    </SvgIcon>
  );
}
