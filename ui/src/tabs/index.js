// The tab list in display order; each tab module supplies its panel and its handlers: view() gives the
// panel's markup, bind() runs when the panel is built (the tab is shown), afterBind() after the panel was
// built or changed. Elements that appear later inside a shown tab get their handlers through delegate().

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
import * as help from './help.js';
import * as download from './download.js';

export const TABS = [
  { id: 'search', label: '🔍 جستجو', ...search },
  { id: 'calc', label: '🧮 محاسبه', ...calc },
  { id: 'jafr', label: '📖 جفر جامع', ...jafr },
  { id: 'dict', label: '📚 دیکشنری', ...dict },
  { id: 'tahlil', label: '🔬 تحلیل', ...tahlil },
  { id: 'ham', label: '🔗 هم\u200cابجد\u200cها', ...ham },
  { id: 'rabete', label: '🧬 روابط', ...rabete },
  { id: 'kashf', label: '🔎 کاوش', ...kashf },
  { id: 'chart', label: '📊 نمودارها', ...chart },
  { id: 'porsesh', label: '🔮 سؤال بپرس', ...porsesh },
  { id: 'qafiye', label: '🎶 قافیه\u200cیاب', ...qafiye },
  { id: 'wafq', label: '🔲 وفق', ...wafq },
  { id: 'compare', label: '⚖ مقایسه', ...compare },
  { id: 'help', label: '❓ راهنما', ...help },
  { id: 'download', label: '📥 دانلود', ...download },
];
