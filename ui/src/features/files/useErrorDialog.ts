import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { message } from '../../lib/bridge';
import { errorText } from './error-text';

export interface ErrorRecord {
  err: unknown;
  title?: string;
  okLabel?: string;
}

// Shows a native error box and returns at once; a box that cannot be shown is let go.
export function useErrorDialog(): (record: ErrorRecord) => void {
  const { t } = useTranslation();
  return useCallback(
    ({ err, title, okLabel }: ErrorRecord) => {
      message(errorText(err) ?? t('System Error'), {
        title: title || t('System Error'),
        kind: 'error',
        okLabel: okLabel ?? t('Ok'),
      }).catch(() => {});
    },
    [t],
  );
}
