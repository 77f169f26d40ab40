import { useCallback, useState } from 'react';
import { startHistory, storeHistory, withOption } from './format-history';

export interface FormatHistory {
  format: string;
  setFormat: (format: string) => void;
  inputValue: string;
  setInputValue: (value: string) => void;
  formatOptions: string[];
  addFormatOption: (rule: string) => void;
}

// The rule in force, the input's raw text and the last five rules that renamed files.
export function useFormatHistory(): FormatHistory {
  const [start] = useState(() => startHistory());
  const [format, setFormat] = useState(start?.format ?? '');
  const [inputValue, setInputValue] = useState(start?.format ?? '');
  const [formatOptions, setFormatOptions] = useState<string[]>(start?.options ?? []);

  const addFormatOption = useCallback((rule: string) => {
    setFormatOptions((options) => {
      const next = withOption(options, rule);
      storeHistory(next);
      return next;
    });
  }, []);

  return { format, setFormat, inputValue, setInputValue, formatOptions, addFormatOption };
}
