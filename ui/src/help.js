// The help tab's sections: each one's title and HTML are the catalogue's `help.ID.title` and `help.ID.body`,
// inserted as they are. The section on the word list is written from the list itself (`list`: its word and
// common-word counts, null while not yet known); the one on counting rules lists the program's preset sets,
// each named by the catalogue's `preset.KEY.title` and `preset.KEY.about`.

import contract from 'velmora:contract';
import { t } from './i18n.js';
import { groupedDigits } from './digits.js';
import { declaredArgument } from './contract.js';

const presetItems = () => contract.presets
  .map((p) => t('help.preset', { title: t(`preset.${p.key}.title`), about: t(`preset.${p.key}.about`) })).join('\n');

function dictionaryFigures({ words, common }) {
  const later = t('help.later');
  return {
    vocabulary: words !== null ? t('help.dict.vocabulary', { count: words }) : t('help.dict.vocabularyLater', { later }),
    attested: common !== null ? t('help.dict.attested', { count: common }) : later,
  };
}

// A page of a text's hits, as the search gives it when none is asked.
const TEXT_PAGE = declaredArgument(contract, 'text_search', 'limit').default;

const FIGURES = {
  dict: dictionaryFigures,
  rules: () => ({ presets: presetItems() }),
  texts: () => ({ page: groupedDigits(TEXT_PAGE) }),
};

const SECTIONS = [
  ['intro', '🌟'], ['abjad', '📖'], ['bast', '🌱'], ['jafr', '🌌'], ['porsesh', '🔮'], ['qafiye', '🎶'],
  ['rabete', '🧬'], ['tahlil', '🔬'], ['dict', '📚'], ['planets', '🪐'], ['wafq', '🔲'], ['compare', '⚖'],
  ['rules', '⚙'], ['chrono', '📜'], ['texts', '📖'], ['about', '🕋'],
];

export const HELP_SECTIONS = SECTIONS.map(([id, icon]) => Object.freeze({
  id,
  icon,
  get title() { return t(`help.${id}.title`); },
  body: (list) => t(`help.${id}.body`, FIGURES[id]?.(list) ?? {}),
}));
