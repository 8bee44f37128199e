// How the texts tab says things: every sentence and name it shows, in one table (each the catalogue's
// `texts.NAME`), and the few functions that write a place, a range or a kind of hit in them.

import contract from 'velmora:contract';
import { shownDigits, groupedDigits } from '../digits.js';
import { t } from '../i18n.js';
import { language } from '../language.js';

// Every sentence of the tab, in one place.
export const T = {
  get heading() { return t('tab.texts'); },
  get intro() { return t('texts.intro'); },
  get reading() { return t('texts.reading'); },
  get none() { return t('texts.none'); },
  get howToAdd() { return t('texts.howToAdd'); },
  get noQuran() { return t('texts.noQuran'); },
  get library() { return t('texts.library'); },
  get chosen() { return t('texts.chosen'); },
  about: (text) => [
    t('texts.aboutUnits', { kind: kindName(text.kind), count: text.units, unit: unitName(text.kind) }),
    text.poems ? t('texts.aboutPoems', { count: text.poems }) : '',
    sizeText(text.size),
    text.source ? t('texts.aboutSource', { source: text.source }) : '',
    text.licence ? t('texts.aboutLicence', { licence: text.licence }) : '',
  ].filter(Boolean).join(t('texts.aboutSeparator')),
  entry: (text) => `${text.name} — ${t('texts.aboutUnits', { kind: kindName(text.kind), count: text.units, unit: unitName(text.kind) })}`,
  remove: (name) => t('texts.remove', { name }),
  get addName() { return t('texts.addName'); },
  get addNameHint() { return t('texts.addNameHint'); },
  get addFile() { return t('texts.addFile'); },
  get fileLabel() { return t('texts.fileLabel'); },
  tooBig: (mb) => t('chrono.find.tooLarge', { size: shownDigits(mb) }),
  added: (text) => t('texts.added', { name: text.name, count: text.units, unit: unitName(text.kind) }),
  deleted: (name) => t('rules.deleted', { name }),
  get confirmTitle() { return t('texts.confirmTitle'); },
  confirmLine: (name) => t('texts.confirmLine', { name }),
  get confirmYes() { return t('texts.confirmYes'); },
  get damaged() { return t('texts.damaged'); },
  get damagedAbout() { return t('texts.damagedAbout'); },
  get damagedDelete() { return t('texts.damagedDelete'); },
  get mode() { return t('texts.mode'); },
  get modes() { return [['value', t('texts.mode.value')], ['range', t('texts.mode.range')]]; },
  get value() { return t('texts.value'); },
  get valueHint() { return t('texts.valueHint'); },
  get from() { return t('texts.from'); },
  get to() { return t('texts.to'); },
  get fromHint() { return t('texts.fromHint'); },
  get toHint() { return t('texts.toHint'); },
  get unit() { return t('texts.unit'); },
  get units() { return ['run', 'word', 'verse'].map((key) => [key, t(`texts.unit.${key}`)]); },
  get maxWords() { return t('chrono.find.maxWords'); },
  get search() { return t('texts.search'); },
  get chrono() { return t('texts.chrono'); },
  get noText() { return t('texts.noText'); },
  get noValue() { return t('texts.noValue'); },
  get noRange() { return t('texts.noRange'); },
  get error() { return t('error.prefix'); },
  get waiting() { return t('output.placeholder'); },
  found: (r) => t('texts.found', { total: groupedDigits(r.total), range: rangeText(r), collection: r.collection }),
  shown: (first, last) => ` ${t('texts.shown', { first: groupedDigits(first), last: groupedDigits(last) })}`,
  nothing: (r) => t('texts.nothing', { collection: r.collection, range: rangeText(r) }),
  get stamp() { return t('texts.stamp'); },
  get columns() { return [T.refLabel, t('chrono.col.kind'), t('chrono.col.text'), t('chrono.col.value')]; },
  get refColumn() { return t('texts.refColumn'); },
  get chronoColumns() { return [T.refLabel, t('chrono.col.text'), t('chrono.col.value')]; },
  get valueOf() { return t('texts.valueOf'); },
  get previous() { return t('chrono.previousPage'); },
  get next() { return t('chrono.nextPage'); },
  get refLabel() { return t('texts.refLabel'); },
  get refHints() {
    const example = (ref) => t('chrono.yearExample', { year: shownDigits(ref) });
    return { quran: example('112:1'), poems: example('2:3'), lines: example('17') };
  },
  get refRun() { return t('texts.refRun'); },
  get refTitle() { return t('texts.refTitle'); },
  get noRef() { return t('texts.noRef'); },
  refSum: (r) => `${t('quoted', { text: shownDigits(r.ref) })} ${t('summary.withRules', { stamp: r.stamp })} = ${shownDigits(r.value)}`,
  get chronoTitle() { return t('texts.chronoTitle'); },
  chronoCount: (r) => t('texts.chronoCount', { total: groupedDigits(r.total), collection: r.collection }),
  chronoNone: (r) => t('texts.chronoNone', { collection: r.collection }),
  get copy() { return t('output.copy'); },
  get copyTitle() { return t('output.copyTitle'); },
  get saveTitle() { return t('output.saveTitle'); },
  get csvCopyTitle() { return t('compare.copyTitle'); },
  get csvSaveTitle() { return t('compare.saveTitle'); },
  get printTitle() { return t('output.printTitle'); },
  get save() { return t('output.save'); },
  get csvCopy() { return t('summary.copyCsv'); },
  get csvSave() { return t('compare.save'); },
  get print() { return t('output.print'); },
  get fileName() { return t('texts.fileName'); },
  get chronoFileName() { return t('chrono.fileName'); },
  get ready() { return t('texts.ready'); },
  get csvHead() {
    return [T.refLabel, t('texts.col.part'), t('texts.col.unit'), t('chrono.col.hemistich'), t('chrono.col.kind'), t('chrono.col.text'),
      t('chrono.col.value'), t('chrono.col.rules')];
  },
  get chronoCsvHead() {
    return [T.refLabel, t('texts.col.part'), t('texts.col.unit'), t('chrono.col.text'), t('chrono.col.value'),
      ...contract.calendars.map((c) => t(`calendar.${c.key}`)), t('chrono.col.rules')];
  },
};
// A text's kind (quran, poems, lines) and its unit, and a hit's kind: `texts.kind.KIND`, `texts.unitOf.KIND`,
// `chrono.kind.KIND`.
const kindName = (kind) => t(`texts.kind.${kind}`);
const unitName = (kind) => t(`texts.unitOf.${kind}`);

// «۳ کیلوبایت» or «۱٫۵ مگابایت», in the page's digits and decimal separator.
function sizeText(bytes) {
  if (bytes < 1024 * 1024) return t('texts.kilobytes', { count: Math.max(1, Math.round(bytes / 1024)) });
  const megabytes = new Intl.NumberFormat(`${language().code}-u-nu-${language().digits}`, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  return t('texts.megabytes', { size: megabytes.format(bytes / (1024 * 1024)) });
}

export function rangeText(r) {
  return r.from === r.to ? shownDigits(r.from) : t('texts.range', { from: shownDigits(r.from), to: shownDigits(r.to) });
}

// «سوره الإخلاص (۱۱۲)، آیه ۱», «شعر ۲ «غزل ۲»، بیت ۲، مصراع ۲» or «سطر ۱۷».
export function placeText(kind, at) {
  const hemistich = at.hemistich ? t('texts.place.hemistich', { hemistich: shownDigits(at.hemistich) }) : '';
  if (kind === 'quran') return t('texts.place.quran', { name: at.suraName, sura: shownDigits(at.sura), verse: shownDigits(at.verse) }) + hemistich;
  if (kind === 'poems') {
    const heading = at.heading ? ` ${t('quoted', { text: at.heading })}` : '';
    return t('texts.place.poem', { poem: shownDigits(at.poem), heading, couplet: shownDigits(at.couplet) }) + hemistich;
  }
  return t('texts.place.line', { line: shownDigits(at.line) }) + hemistich;
}

export const hitKind = (kind, hit) => (hit.kind === 'verse' ? unitName(kind) : t(`chrono.kind.${hit.kind}`));

