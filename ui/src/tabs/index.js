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
import { t } from '../i18n.js';

const ORDER = [
  ['search', search],
  ['calc', calc],
  ['jafr', jafr],
  ['dict', dict],
  ['tahlil', tahlil],
  ['ham', ham],
  ['rabete', rabete],
  ['kashf', kashf],
  ['chart', chart],
  ['porsesh', porsesh],
  ['qafiye', qafiye],
  ['wafq', wafq],
  ['compare', compare],
  ['chrono', chrono],
  ['texts', texts],
  ['rules', rules],
  ['help', help],
  ['download', download],
];

// A tab's label is the catalogue's `tab.ID`, read each time so it follows the language.
export function createTabs(ctx) {
  return ORDER.map(([id, module]) => Object.freeze({ id, get label() { return t(`tab.${id}`); }, ...module.createTab(ctx) }));
}
