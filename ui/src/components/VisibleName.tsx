import { visibleNameParts } from '../lib/visible-name';

// A name drawn with every character that would hide or reorder text shown as a small mark, and
// isolated, so that it cannot reorder the text around it either.
export function VisibleName({
  name,
  markClassName = 'text-default-500',
}: {
  name: string;
  markClassName?: string;
}) {
  const parts = visibleNameParts(name);
  return (
    <bdi>
      {parts.map(({ text, isMark }, i) =>
        isMark ? (
          <span key={i} data-mark className={`${markClassName} text-[0.75em]`}>
            {text}
          </span>
        ) : (
          text
        ),
      )}
    </bdi>
  );
}
