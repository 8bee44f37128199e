// Calculation tab: the full abjad report, its export to a file and the exports folder.

import { slice, isBlank } from '../state.js';
import { errorLine } from '../errors.js';
import { runCommand } from '../run.js';
import { saveReport, showExportsFolder, showMessage } from '../save-dialog.js';
import { outputBox, bindInput, onClick, onEnter, runButton, notice, isOnlyDigits } from '../helpers.js';
import { ignoredSentence } from '../ignored.js';
import { suggestedName } from '../file-names.js';
import { summaryView } from '../summary.js';
import { digitsHint } from '../digits-hint.js';
import { delegate } from '../events.js';
import { uncountedLetters, presetsReading, presetOffer } from '../readings.js';
import { t } from '../i18n.js';


export function createTab(ctx) {
  // breakdown: letter_breakdown of the input the report belongs to; system: the summary's letter-by-letter sum.
  // ignored: what the report counted as nothing, said above it.
  // breakdownFor: the input the summary was counted from (the live total follows typing, the report a run);
  // reportFor: the input of the report shown. readers: the presets that count the letters the chosen
  // rules count as nothing, offered beside the summary.
  const s = slice({
    input: '', result: '', running: false, breakdown: null, breakdownFor: '', system: 'kabir', ignored: '',
    reportFor: '', readers: [],
  });
  // Each live count is numbered; an answer that arrives after a newer request was made is dropped.
  let liveRequest = 0;
  let liveTimer = null;
  const LIVE_DELAY_MS = 180;

  // The history's clear button follows the actions, so Tab goes from the field straight to the run button.
  function view() {
    return `<section class="panel">
  <div class="form-grid form-grid-1">
    ${ctx.history.field('calc', t('calc.input'), 'c-input', s.input, t('example.word'))}
  </div>
  <div class="actions">
    ${runButton('c-run', t('calc.run'), s.running)}
    <button type="button" id="c-export" class="btn btn-success">${t('calc.export')}</button>
    <button type="button" id="show-exports-dir" class="btn-sm" title="${t('calc.foldersTitle')}">${t('calc.folder')}</button>
  </div>
  ${ctx.history.box('calc')}
  <div class="form-grid form-grid-1">${ctx.rules.chooser('c-rules')}</div>
  ${s.result ? digitsHint(s.input) : ''}
  ${s.result ? notice(s.ignored) : ''}
  ${s.breakdown && s.breakdownFor === s.input ? summaryView(s.breakdown, s.system) + offerView() : ''}
  ${outputBox(s.result, suggestedName(t('calc.fileName'), s.input))}
</section>`;
  }

  function offerView() {
    return presetOffer(uncountedLetters(s.breakdown?.rules?.ignored), s.readers);
  }

  // The summary's counted letters, what the report is warned of, and which presets read what these rules
  // do not; `request` tells a later count, which makes this one stale.
  async function store(breakdown, input, request) {
    s.breakdown = breakdown && typeof breakdown === 'object' ? breakdown : null;
    s.breakdownFor = input;
    // A number alone has its own hint (the jafr jame' tab places numbers).
    if (input === s.reportFor) s.ignored = isOnlyDigits(input) ? '' : ignoredSentence(s.breakdown);
    s.readers = [];
    const letters = uncountedLetters(s.breakdown?.rules?.ignored);
    if (letters.length === 0) return;
    const readers = await presetsReading(ctx.invoke, letters, ctx.rules.chosen);
    if (request !== liveRequest) return;
    s.readers = readers;
    ctx.render();
  }

  // The report and the summary's letters come in one run; a failed summary leaves the report alone, and a
  // failed report the summary.
  function run() {
    const input = s.input;
    return runCommand(ctx, s, {
      input,
      clear: () => {
        s.result = '';
        s.breakdown = null;
        s.ignored = '';
      },
      // The run counts the summary itself: a live count still waiting or under way is dropped.
      start: () => {
        clearTimeout(liveTimer);
        liveRequest += 1;
      },
      ask: () => Promise.allSettled([
        ctx.invoke('calc_abjad', { input }),
        ctx.invoke('letter_breakdown', { input, rules: ctx.rules.chosen }),
      ]),
      show: ([report, breakdown]) => {
        s.reportFor = input;
        store(breakdown.status === 'fulfilled' ? breakdown.value : null, input, liveRequest);
        if (report.status === 'rejected') throw report.reason;
        s.result = String(report.value);
      },
      fail: (err) => {
        s.result = errorLine(err);
      },
      history: { tab: 'calc', input },
    });
  }

  // A word card of any list lands here: the word is calculated at once.
  function open(word) {
    s.input = word;
    ctx.nav.tab = 'calc';
    if (s.running) {
      ctx.render();
      return;
    }
    run();
  }

  function exportReport() {
    if (isBlank(s.input)) return showMessage([t('calc.enterFirst')]);
    const input = s.input;
    return saveReport(suggestedName(t('calc.reportFileName'), input), () => ctx.invoke('calc_abjad', { input }));
  }

  // The summary follows typing without a click and without touching the report below it.
  async function countLive() {
    const input = s.input;
    const request = ++liveRequest;
    if (isBlank(input)) {
      s.breakdown = null;
      ctx.render();
      return;
    }
    try {
      const breakdown = await ctx.invoke('letter_breakdown', { input, rules: ctx.rules.chosen });
      if (request !== liveRequest) return;
      const readers = store(breakdown, input, request);
      ctx.render();
      await readers;
    } catch {
      if (request !== liveRequest) return;
      s.breakdown = null;
      s.readers = [];
      ctx.render();
    }
  }

  function scheduleLive() {
    clearTimeout(liveTimer);
    liveTimer = setTimeout(countLive, LIVE_DELAY_MS);
  }

  function bind() {
    const store = (value) => {
      s.input = value;
      scheduleLive();
    };
    bindInput('c-input', store);
    ctx.history.bind('calc', 'c-input', store);
    onClick('c-run', run);
    onEnter('c-input', run);
    onClick('c-export', exportReport);
    onClick('show-exports-dir', showExportsFolder);
  }

  // The values of every system are already in the summary: switching only draws again.
  function start() {
    ctx.rules.onChange(() => { if (!isBlank(s.input)) countLive(); });
    delegate('change', '#c-system', (select) => {
      s.system = select.value;
      ctx.render();
    });
  }

  return { view, bind, start, open };
}
