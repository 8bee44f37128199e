// Which of the page's languages shows: each language's name as its readers write it, its direction and
// the digits its numbers are shown in. i18n.js chooses; digits.js and the catalogues follow.

export const LANGUAGES = [
  { code: 'fa', name: 'فارسی', dir: 'rtl', digits: 'arabext' },
  { code: 'ar', name: 'العربية', dir: 'rtl', digits: 'arab' },
  { code: 'ur', name: 'اردو', dir: 'rtl', digits: 'arabext' },
  { code: 'en', name: 'English', dir: 'ltr', digits: 'latn' },
  { code: 'tr', name: 'Türkçe', dir: 'ltr', digits: 'latn' },
];
export const DEFAULT_LANGUAGE = 'fa';

export const languageInfo = (code) => LANGUAGES.find((l) => l.code === code);

let current = languageInfo(DEFAULT_LANGUAGE);
export const language = () => current;
export function setLanguage(code) {
  current = languageInfo(code);
}
