// The tab list in display order. Each tab module's createTab(ctx) makes the tab with its own state and
// gives view() (the panel's markup), bind() (run when the panel is built, that is when the tab is shown),
// and where needed afterBind() (after the panel was built or changed), start() (once, for handlers of
// elements that appear later inside a shown tab, through delegate()) and open(value) (another tab hands
// it something to show).

import * as search from './search.js';
import * as calc from './calc.js';
import * as jafr from './jafr.js';
import * as dict from './dict.js';
import * as tahlil from './tahlil.js';
import * as ham from './ham.js';
import * as rabete from './rabete.js';
import * as kashf from './kashf.js';
import * as chart from './chart.js';
import * as porsesh from './porsesh.js';
import * as qafiye from './qafiye.js';
import * as wafq from './wafq.js';
import * as compare from './compare.js';
import * as chrono from './chrono.js';
import * as texts from './texts.js';
import * as rules from './rules.js';
import * as help from './help.js';
import * as download from './download.js';

const ORDER = [
  ['search', '🔍 جستجو', search],
  ['calc', '🧮 محاسبه', calc],
  ['jafr', '📖 جفر جامع', jafr],
  ['dict', '📚 دیکشنری', dict],
  ['tahlil', '🔬 تحلیل', tahlil],
  ['ham', '🔗 هم\u200cابجد\u200cها', ham],
  ['rabete', '🧬 روابط', rabete],
  ['kashf', '🔎 کاوش', kashf],
  ['chart', '📊 نمودارها', chart],
  ['porsesh', '🔮 سؤال بپرس', porsesh],
  ['qafiye', '🎶 قافیه\u200cیاب', qafiye],
  ['wafq', '🔲 وفق', wafq],
  ['compare', '⚖ مقایسه', compare],
  ['chrono', '📜 ماده\u200cتاریخ', chrono],
  ['texts', '📖 متن\u200cها', texts],
  ['rules', '⚙ قواعد شمارش', rules],
  ['help', '❓ راهنما', help],
  ['download', '📥 دانلود', download],
];

export function createTabs(ctx) {
  return ORDER.map(([id, label, module]) => Object.freeze({ id, label, ...module.createTab(ctx) }));
}
