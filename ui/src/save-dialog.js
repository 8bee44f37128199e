// Saving a text: the file-name dialog, the call to save_text, and the message that says where it went.

import { escapeHtml, copyText } from './helpers.js';
import { invoke, canOpenExportsFolder, openExportsFolder } from './invoke.js';
import { openDialog } from './dialog.js';
import { webCoreUrl, downloadedName } from './web-core.js';
import { announce } from './announce.js';
import { errorText, markedErrorLine } from './errors.js';
import { LONGEST_FILE_NAME } from './file-names.js';
import { shownDigits } from './digits.js';
import { t } from './i18n.js';

const tooLong = () => t('save.tooLong', { longest: shownDigits(LONGEST_FILE_NAME) });

// A path runs left to right whatever its folders are called; isolated, it keeps its slashes in place
// inside the right-to-left sentence around it.
function pathHtml(path) {
  return `<bdi dir="ltr" class="path">${escapeHtml(path)}</bdi>`;
}

// Resolves with the trimmed name (the suggestion when left blank), or null when cancelled.
export function askFileName(heading, suggested, extension = '.txt') {
  const html = `<div class="modal" role="dialog" aria-modal="true" aria-labelledby="dlg-title" aria-describedby="dlg-hint">
  <h2 id="dlg-title" class="modal-title">${escapeHtml(heading)}</h2>
  <label class="field" for="dlg-name"><span class="field-label">${t('save.fileName')}</span></label>
  <div class="file-name-row">
    <input type="text" id="dlg-name" value="${escapeHtml(suggested)}" autocomplete="off" spellcheck="false">
    <span class="file-ext" dir="ltr">${escapeHtml(extension)}</span>
  </div>
  <p id="dlg-hint" class="dim">${t('save.extensionAdded', { extension: `<bdi dir="ltr">${escapeHtml(extension)}</bdi>` })}</p>
  <p id="dlg-problem" class="inline-error" role="alert" hidden></p>
  <div class="modal-actions">
    <button type="button" id="dlg-save" class="btn btn-primary">${t('save.save')}</button>
    <button type="button" id="dlg-cancel" class="btn">${t('save.cancel')}</button>
  </div>
</div>`;
  return openDialog(html, (dialog, finish) => {
    const input = dialog.querySelector('#dlg-name');
    const problem = dialog.querySelector('#dlg-problem');
    // The file system refuses long names, and says so in English: the dialog asks for a shorter one instead.
    const save = () => {
      const name = input.value.trim() || suggested;
      if (Array.from(name).length > LONGEST_FILE_NAME) {
        problem.textContent = tooLong();
        problem.hidden = false;
        input.focus();
        return;
      }
      finish(name);
    };
    dialog.querySelector('#dlg-save').addEventListener('click', save);
    dialog.querySelector('#dlg-cancel').addEventListener('click', () => finish(null));
    input.addEventListener('keydown', (ev) => {
      if (ev.key === 'Enter' && !ev.isComposing) {
        ev.preventDefault();
        save();
      }
    });
    input.focus();
    input.select();
  });
}

function folderOf(path) {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut > 0 ? path.slice(0, cut) : path;
}

// The window opens the folder through the system; a browser can only offer the path to copy.
function folderButton(path) {
  return canOpenExportsFolder()
    ? `<button type="button" id="dlg-folder" class="btn btn-primary">${t('save.openFolder')}</button>`
    : `<button type="button" id="dlg-copy-path" class="btn btn-primary" data-path="${escapeHtml(path)}">${t('save.copyFolderPath')}</button>`;
}

function bindFolderButton(dialog, finish) {
  dialog.querySelector('#dlg-folder')?.addEventListener('click', () => {
    openExportsFolder();
    finish(true);
  });
  const copy = dialog.querySelector('#dlg-copy-path');
  copy?.addEventListener('click', async () => {
    if (await copyText(copy.dataset.path)) {
      copy.textContent = t('copy.done');
      announce(t('copy.done'));
    }
  });
}

// A message of lines; with `folder`, the exports folder is named and offered to open or copy.
// A line given as {path} is a file's path, shown isolated.
export function showMessage(lines, { folder = null } = {}) {
  const [title, ...rest] = lines;
  const body = rest.map((line) => `<p class="modal-line">${line?.path !== undefined ? pathHtml(line.path) : escapeHtml(line)}</p>`).join('');
  const folderLine = folder
    ? `<p class="modal-line">${t('save.folder')} <code>${pathHtml(folder)}</code></p>`
    : '';
  const html = `<div class="modal" role="dialog" aria-modal="true" aria-labelledby="dlg-title" aria-describedby="dlg-body">
  <h2 id="dlg-title" class="modal-title">${escapeHtml(title)}</h2>
  <div id="dlg-body">${body}${folderLine}</div>
  <div class="modal-actions">
    ${folder ? folderButton(folder) : ''}
    <button type="button" id="dlg-close" class="btn">${t('save.close')}</button>
  </div>
</div>`;
  return openDialog(html, (dialog, finish) => {
    bindFolderButton(dialog, finish);
    const close = dialog.querySelector('#dlg-close');
    close.addEventListener('click', () => finish(true));
    (dialog.querySelector('#dlg-folder, #dlg-copy-path') ?? close).focus();
  });
}

// Where a saved file went. The web edition hands it to the browser as a download: the user is told its name
// and the browser's downloads, never the path of the page's own in-memory folder.
function savedLines(path, done) {
  if (!webCoreUrl()) return { lines: [done, t('save.path'), { path }], folder: folderOf(path) };
  const name = downloadedName(path.slice(path.lastIndexOf('/') + 1));
  return { lines: [done, t('save.downloaded', { name })], folder: null };
}

// Name, save through `command` (its other arguments in `args`), and where the file went.
async function saveAs(command, args, suggested, extension) {
  const filename = await askFileName(t('save.askName'), suggested, extension);
  if (filename === null) return;
  try {
    const { lines, folder } = savedLines(String(await invoke(command, { ...args, filename })), t('save.saved'));
    await showMessage(lines, { folder });
  } catch (err) {
    await showMessage([t('save.failed'), errorText(err)]);
  }
}

// The save button of every output box and list.
export function saveText(text, suggested) {
  return saveAs('save_text', { content: text }, suggested, '.txt');
}

// A table as a .csv file that spreadsheet programs open.
export function saveCsv(csv, suggested) {
  return saveAs('save_csv', { content: csv }, suggested, '.csv');
}

// A counting rule set in the JSON form an import reads back.
export function saveRuleSet(name, suggested) {
  return saveAs('rule_set_export', { name }, suggested, '.json');
}

// The full report of the calculation tab: fetched only once a name is chosen.
export async function saveReport(suggested, makeReport) {
  const filename = await askFileName(t('save.askReportName'), suggested);
  if (filename === null) return;
  try {
    const report = await makeReport();
    const { lines, folder } = savedLines(String(await invoke('save_text', { filename, content: String(report) })), t('save.reportSaved'));
    await showMessage([...lines, t('save.reportHolds')], { folder });
  } catch (err) {
    await showMessage([markedErrorLine(err)]);
  }
}

// The calculation tab's «پوشه ذخیره»: opened by the system in the window, shown with its path in a browser.
export async function showExportsFolder() {
  if (canOpenExportsFolder()) {
    openExportsFolder();
    return;
  }
  try {
    const path = String(await invoke('exports_dir', {}));
    await showMessage([t('save.exportsFolder')], { folder: path });
  } catch (err) {
    await showMessage([markedErrorLine(err)]);
  }
}
