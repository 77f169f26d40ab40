import { describe, expect, it } from 'vitest';
import { enTranslation } from './en';
import { zhTranslation } from './zh';

describe('translation tables', () => {
  it('hold the same 41 keys in the same order', () => {
    expect(Object.keys(enTranslation)).toHaveLength(41);
    expect(Object.keys(zhTranslation)).toEqual(Object.keys(enTranslation));
  });

  it('give every key its English text, the key itself but for four labels', () => {
    const differing = Object.entries(enTranslation).filter(([key, text]) => key !== text);
    expect(differing).toEqual([
      ['Filename', 'Name'],
      ['New Filename', 'New Name'],
      ['Make', 'Device make'],
      ['FocalLength', 'Focal length'],
    ]);
  });

  it.each([
    ['Velmora', 'Velmora Velmora'],
    ['Rename Success!', '重命名成功！'],
    ['Missing EXIF data', 'EXIF 数据缺失'],
    ['Filename', '文件名'],
    ['New Filename', '新文件名'],
    ['EXIF Information', 'EXIF 信息'],
    ['Make', '制造商'],
    ['FocalLength', '焦距'],
    ['EXIF Mode', 'EXIF模式'],
    ['If enabled, only rename files with EXIF data.', '只处理含有 EXIF 数据的文件'],
    [
      'The variables listed below are supported, and you can preview the expected new name in the table.',
      '下方列举了支持的变量，你可以在表格中预览预期的新文件名',
    ],
    ['3. Click `Rename` button to change names', '3. 点击`重命名`按钮执行修改操作'],
    ['Selected files will be displayed in the table.', '选中的文件会显示在表格中。'],
    ['ISO', 'ISO'],
  ] as const)('gives %j the Chinese text %j', (key, text) => {
    expect(zhTranslation[key]).toBe(text);
  });

  it('keep the texts free of markup and insertion placeholders', () => {
    for (const text of [...Object.values(enTranslation), ...Object.values(zhTranslation)]) {
      expect(text).not.toMatch(/[<>]|\{\{|\$t\(/);
    }
  });
});
