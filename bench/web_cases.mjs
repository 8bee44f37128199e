// The requests of the command benchmark (bench/commands.cpp, bench/bench_inputs.hpp) as the web edition's
// benchmark sends them to the core and to `velmora run --batch`: every command of the table, each one's
// slowest inputs among them.

import { divan } from './divan.mjs';

const NAME_MOHAMMAD = 'محمد';
const NAME_ALI = 'علی';
const NAME_FATEMEH = 'فاطمه';
const QUESTION = 'آیا این سفر به خیر و خوشی انجام می\u200cشود؟';
const BASMALA = 'بسم الله الرحمن الرحیم';
const PHRASE_100 = 'الا یا ایها الساقی ادر کاسا و ناولها که عشق آسان نمود اول ولی افتاد مشکلها '
  + 'به بوی نافه\u200cای کاخر صبا زان طره بگشاید ز تاب جعد مشکش';

const VERSES_PER_SURA = [
  7, 286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78, 118, 64, 77,
  227, 93, 88, 69, 60, 34, 30, 73, 54, 45, 83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35, 38, 29, 18, 45, 60, 49, 62,
  55, 78, 96, 29, 22, 24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28, 28, 20, 56, 40, 31, 50, 40, 46, 42, 29, 19,
  36, 25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8, 8, 19, 5, 8, 8, 11, 11, 8, 3, 9, 5, 4, 7, 3, 6, 3, 5, 4, 5, 6];

// The same made-up Quran-sized text as bench/texts.cpp's made_up_quran: 6,236 verses in the suras' real verse
// counts, drawn by the same generator (no Quran text ships), the basmala as 1:1.
export function madeUpQuran() {
  const WORDS = ['الَّذِينَ', 'اللَّهِ', 'عَلَىٰ', 'قَالَ', 'إِنَّ', 'مِنْ', 'فِي', 'الْأَرْضِ', 'رَبِّكَ', 'يَوْمَ', 'وَلَا', 'النَّاسِ',
    'كَانُوا', 'عَلَيْهِمْ', 'السَّمَاوَاتِ', 'قُلْ', 'هُوَ', 'الْحَقِّ', 'لَهُمْ', 'عَذَابٌ', 'ٱلرَّحْمَٰنِ', 'كِتَابَ', 'آمَنُوا', 'وَهُمْ'];
  let state = 786;
  const next = () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 16) & 0x7fff;
  };
  const verses = ['# made up for the benchmark\n'];
  VERSES_PER_SURA.forEach((count, index) => {
    const sura = index + 1;
    for (let verse = 1; verse <= count; verse += 1) {
      if (sura === 1 && verse === 1) {
        verses.push('1|1|بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ\n');
        continue;
      }
      const words = [];
      for (let w = 0, n = 4 + (next() % 18); w < n; w += 1) words.push(WORDS[next() % WORDS.length]);
      verses.push(`${sura}|${verse}|${words.join(' ')}\n`);
    }
  });
  return verses.join('');
}

// Added to the texts' library, by both sides, before the cases are timed.
export const QURAN_NAME = 'quran';

const input = (text) => ({ input: text });
const search = (target, system) => ({ target, maxLen: 20, exclude: '', system });
const kashf = (action, text) => ({ action, input: text });
const compose = (year, words, offset, limit, rules = '', list = 'common') => ({ year: String(year), words, offset, limit, rules, list });

// [command, what the row shows, arguments]
export function webCases() {
  const divanText = divan(10000, 5000);
  return [
    ['calc_abjad', NAME_MOHAMMAD, input(NAME_MOHAMMAD)],
    ['calc_abjad', NAME_FATEMEH, input(NAME_FATEMEH)],
    ['calc_abjad', 'question', input(QUESTION)],
    ['calc_abjad', 'basmala', input(BASMALA)],
    ['calc_abjad', '100-letter phrase', input(PHRASE_100)],
    ['calc_jafr', NAME_ALI, input(NAME_ALI)],
    ['calc_jafr', '786', input('786')],
    ['tahlil_riyazi', NAME_MOHAMMAD, input(NAME_MOHAMMAD)],
    ['tahlil_riyazi', 'basmala', input(BASMALA)],
    ['save_text', 'report of محمد', { filename: 'گزارش محمد', content: 'x'.repeat(2000) }],
    ['exports_dir', '{}', {}],
    ['dl_status', '{}', {}],
    ['dl_fetch', 'words (present)', { key: 'words' }],
    ['rabete_do_kalame', 'محمد علی', input('محمد علی')],
    ['rabete_ba_dictionary', NAME_MOHAMMAD, { word: NAME_MOHAMMAD }],
    ['rabete_ba_dictionary', NAME_FATEMEH, { word: NAME_FATEMEH }],
    ['qafiye_cmd', 'زینب, rhymeLen 2', { input: 'زینب', rhymeLen: 2, checkWeight: false, abjadFilter: 'none' }],
    ['qafiye_cmd', 'محمد, whole word, weight, golden', { input: NAME_MOHAMMAD, rhymeLen: 0, checkWeight: true, abjadFilter: 'abjad_ratio_golden' }],
    ['search_abjad', '92 kabir', search(92, 'kabir')],
    ['search_abjad', '786 kabir', search(786, 'kabir')],
    ['search_abjad', '38 vazi', search(38, 'vazi')],
    ['search_abjad', '40 avilmana', search(40, 'avilmana')],
    ['search_abjad', '1340 rules maghribi', { ...search(1340, 'kabir'), rules: 'maghribi' }],
    ['ham_abjad', NAME_MOHAMMAD, { word: NAME_MOHAMMAD }],
    ['ham_abjad', NAME_FATEMEH, { word: NAME_FATEMEH }],
    ['dict_lookup', 'زیبا', { word: 'زیبا' }],
    ['dict_lookup', NAME_MOHAMMAD, { word: NAME_MOHAMMAD }],
    ['kashf_dispatcher', 'amar', kashf('amar', '')],
    ['kashf_dispatcher', 'kalame محمد', kashf('kalame', NAME_MOHAMMAD)],
    ['kashf_dispatcher', 'ham محمد', kashf('ham', NAME_MOHAMMAD)],
    ['kashf_dispatcher', 'top 20', kashf('top', '20')],
    ['kashf_dispatcher', 'tak', kashf('tak', '')],
    ['kashf_dispatcher', 'khoshe 92', kashf('khoshe', '92')],
    ['chart_data', 'letters', { action: 'letters' }],
    ['chart_data', 'abjad (bin 10)', { action: 'abjad' }],
    ['chart_data', 'tabaye', { action: 'tabaye' }],
    ['chart_data', 'length', { action: 'length' }],
    ['porsesh_auto_cmd', 'question', input(QUESTION)],
    ['porsesh_auto_cmd', NAME_MOHAMMAD, input(NAME_MOHAMMAD)],
    ['export_txt', NAME_MOHAMMAD, input(NAME_MOHAMMAD)],
    ['letter_breakdown', 'خاک مصلی', input('خاک مصلی')],
    ['chronogram_value', 'خاک مصلی', input('خاک مصلی')],
    ['chronogram_value', 'بہار, with every preset\'s reading', input('بہار')],
    ['chronogram_value', 'ﺧﺎﮎ ﻣﺼﻠﯽ in presentation forms', input('ﺧﺎﮎ ﻣﺼﻠﯽ')],
    ['chronogram_find', '10,000-line divan, year 791', { text: divanText, year: '791' }],
    ['chronogram_find', '10,000-line divan, no year', { text: divanText }],
    ['chronogram_compose', '791, 2 words, first 100', compose(791, 2, 0, 100)],
    ['chronogram_compose', '791, 2 words of the whole list, 100 from the 10,000,000th', compose(791, 2, 10000000, 100, '', 'all')],
    ['chronogram_compose', '1403, 2 words, Urdu rules, first 100', compose(1403, 2, 0, 100, 'urdu')],
    ['chronogram_compose', '791, 3 words, first 200', compose(791, 3, 0, 200)],
    ['chronogram_compose', '1403, 3 words, first 200', compose(1403, 3, 0, 200)],
    // The texts' library, on the made-up Quran-sized text added as QURAN_NAME.
    ['text_search', 'Quran-sized text, 786, runs of up to 4 words', { collection: QURAN_NAME, value: 786, maxWords: 4 }],
    ['text_search', 'Quran-sized text, a range of 100 values, 700–799', { collection: QURAN_NAME, from: 700, to: 799, maxWords: 4 }],
    ['text_value', 'Quran-sized text, 2:255', { collection: QURAN_NAME, ref: '2:255' }],
    ['chronogram_find', 'Quran-sized text by its name, year 786', { collection: QURAN_NAME, year: 786 }],
    // Beside the table's rows: the rest of the commands the page calls.
    ['number_to_letters', '1786', input('1786')],
    ['wafq', NAME_MOHAMMAD, input(NAME_MOHAMMAD)],
    ['compare_words', 'five names', input('محمد\nعلی\nفاطمه\nحسن\nحسین')],
    ['common_words', '{}', {}],
    ['dictionary_status', '{}', {}],
    ['rule_sets', '{}', {}],
    ['history_list', '{}', {}],
  ];
}
