// The user's folder in the browser's storage (IndexedDB `velmora-data`), shared by every tab of the site.
// One record per file by its path in `files`, its version beside it in `stamps`, both written in one
// transaction. Each tab's core holds the folder in memory; before a command it takes the site's lock and
// reads again what another tab changed since, and after it writes its own changes under the same lock and
// tells the other tabs. A record this program did not write is moved to `quarantine`, never deleted, and
// counts as absent.

const NAME = 'velmora-data';
const FILES = 'files';
const STAMPS = 'stamps';
const QUARANTINE = 'quarantine';
const LOCK = 'velmora-data';
const CHANNEL = 'velmora-data-changed';

// A write the browser refused, with the sentence the page shows.
export class StorageRefused extends Error {
  constructor(cause) {
    super('مرورگر این تغییر را در حافظهٔ سایت ذخیره نکرد؛ شاید حافظهٔ دستگاه پر است یا سایت در پنجرهٔ ناشناس باز است. '
      + 'کمی جا باز کنید یا سایت را در پنجرهٔ معمولی باز کنید و دوباره امتحان کنید.');
    this.cause = cause;
  }
}

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// A refused write may throw at once, fail a request or abort the transaction; each ends the promise.
function finished(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error ?? new Error('aborted'));
  });
}

function open() {
  const opening = indexedDB.open(NAME, 2);
  opening.onupgradeneeded = ({ oldVersion }) => {
    const db = opening.result;
    if (oldVersion < 1) db.createObjectStore(FILES);
    db.createObjectStore(STAMPS);
    db.createObjectStore(QUARANTINE, { autoIncrement: true });
    // Files kept before versions were: each starts at the first.
    if (oldVersion >= 1) {
      const tx = opening.transaction;
      done(tx.objectStore(FILES).getAllKeys()).then((paths) => {
        for (const path of paths) if (typeof path === 'string') tx.objectStore(STAMPS).put(1, path);
      });
    }
  };
  return done(opening).then((db) => {
    // A later build that changes the stores opens the database anew; this tab's connection must not stop it.
    db.onversionchange = () => db.close();
    return db;
  });
}

const isVersion = (value) => Number.isSafeInteger(value) && value > 0;

// `folder` is the core's folder ('/data'), `exports` its outbox; `shipped` names the shipped files a record
// may stand for, and marks (`mark(name)`) or forgets (`unmark(name)`) a copy of one to be made when needed;
// `onNotice(count)` hears how many records were set aside.
export async function openUserFolder({ folder, exports, shipped, onNotice }) {
  if (typeof indexedDB === 'undefined') return null;
  let db;
  try {
    db = await open();
  } catch {
    return null;  // some private windows: the folder lives as long as the page
  }
  const known = new Map();  // path → the version this tab's core holds (undefined: none recorded)
  const setAside = new Set();  // `store key` of records already in quarantine or refused by the core
  const channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(CHANNEL);

  const isPath = (path) => typeof path === 'string' && path.startsWith(`${folder}/`) && !path.startsWith(`${exports}/`)
    && path.slice(1).split('/').every((part) => part !== '' && part !== '.' && part !== '..');
  // What this program writes: the file's bytes, or the mark of a shipped file copied under its own name.
  const isRecord = (path, record) => record !== null && typeof record === 'object' && !Array.isArray(record)
    && (record.bytes instanceof Uint8Array
      || (typeof record.seed === 'string' && shipped.names.includes(record.seed) && path === `${folder}/${record.seed}`));

  // Kept where the user (or a later version) can still find them; if even that write fails they stay where
  // they are, and are passed over all the same.
  async function quarantine(found) {
    const fresh = found.filter(({ store, key }) => !setAside.has(`${store} ${String(key)}`));
    for (const { store, key } of fresh) setAside.add(`${store} ${String(key)}`);
    if (fresh.length === 0) return;
    onNotice(fresh.length);
    try {
      const tx = db.transaction([FILES, STAMPS, QUARANTINE], 'readwrite');
      for (const { store, key, record, reason } of fresh) {
        tx.objectStore(QUARANTINE).add({ store, key, record, reason, at: Date.now() });
        tx.objectStore(store).delete(key);
      }
      await finished(tx);
      // Gone from its place: a record written there later is read as any other.
      for (const { store, key } of fresh) setAside.delete(`${store} ${String(key)}`);
    } catch { /* left in place, still set aside */ }
  }

  // Every file and version as the storage holds them now, the damaged ones set aside.
  async function read(paths = null) {
    const tx = db.transaction([FILES, STAMPS], 'readonly');
    const files = tx.objectStore(FILES);
    const stamps = tx.objectStore(STAMPS);
    const [stampKeys, stampValues, fileKeys] = await Promise.all([
      done(stamps.getAllKeys()), done(stamps.getAll()), done(files.getAllKeys())]);
    const damaged = [];
    const versions = new Map();
    stampKeys.forEach((key, i) => {
      if (isPath(key) && isVersion(stampValues[i])) versions.set(key, stampValues[i]);
      else damaged.push({ store: STAMPS, key, record: stampValues[i], reason: 'version' });
    });
    const present = new Set();
    const wanted = [];
    for (const key of fileKeys) {
      if (!isPath(key)) {
        damaged.push({ store: FILES, key, record: await done(files.get(key)), reason: 'path' });
        continue;
      }
      if (setAside.has(`${FILES} ${key}`)) continue;
      present.add(key);
      if (paths === null ? true : paths(key, versions.get(key))) wanted.push(key);
    }
    const records = await Promise.all(wanted.map((key) => done(files.get(key))));
    return { versions, present, damaged, records: wanted.map((path, i) => ({ path, record: records[i] })) };
  }

  // Puts records into the core's folder; one that is not ours, or that the folder cannot hold (a file named
  // as a folder of other files), is set aside.
  function place(core, records, versions, present, damaged) {
    const folders = new Set();
    for (const path of present) {
      for (let end = path.lastIndexOf('/'); end > 0; end = path.lastIndexOf('/', end - 1)) folders.add(path.slice(0, end));
    }
    for (const { path, record } of records) {
      if (!isRecord(path, record) || folders.has(path)) {
        damaged.push({ store: FILES, key: path, record, reason: folders.has(path) ? 'folder' : 'record' });
        continue;
      }
      try {
        if (record.seed) {
          shipped.mark(record.seed);
        } else {
          shipped.unmark(path.slice(folder.length + 1));
          core.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          if (core.FS.analyzePath(path).exists) core.FS.unlink(path);
          core.FS.writeFile(path, record.bytes, { canOwn: true });
        }
        known.set(path, versions.get(path));
      } catch {
        damaged.push({ store: FILES, key: path, record, reason: 'folder' });
      }
    }
  }

  function drop(core, path) {
    shipped.unmark(path.slice(folder.length + 1));
    try { core.FS.unlink(path); } catch { /* already gone */ }
    known.delete(path);
  }

  // What another tab wrote or removed since this tab last looked (at start, everything).
  async function refresh(core, everything = false) {
    const { versions, present, damaged, records } = await read(
      (path, version) => everything || !known.has(path) || known.get(path) !== version);
    for (const path of [...known.keys()]) if (!present.has(path)) drop(core, path);
    place(core, records, versions, present, damaged);
    await quarantine(damaged);
  }

  // Writes the files a command changed and removes those it removed, in one transaction, each a version
  // past the one this tab read; the other tabs hear of it. Refused: those files count as unread, so the
  // next command's refresh puts them back as the storage holds them and this tab never shows what was
  // not kept.
  async function persist(changed, removed, recordOf) {
    try {
      const tx = db.transaction([FILES, STAMPS], 'readwrite');
      const next = new Map(changed.map((path) => [path, (known.get(path) ?? 0) + 1]));
      for (const path of changed) {
        tx.objectStore(FILES).put(recordOf(path), path);
        tx.objectStore(STAMPS).put(next.get(path), path);
      }
      for (const path of removed) {
        tx.objectStore(FILES).delete(path);
        tx.objectStore(STAMPS).delete(path);
      }
      await finished(tx);
      for (const [path, version] of next) known.set(path, version);
      for (const path of removed) known.delete(path);
    } catch (err) {
      for (const path of [...changed, ...removed]) known.set(path, -1);
      throw new StorageRefused(err);
    }
    channel?.postMessage({ paths: [...changed, ...removed] });
  }

  return {
    refresh,
    persist,
    // `use` runs while no other tab of the site reads or writes the folder.
    exclusive: (use) => (typeof navigator !== 'undefined' && navigator.locks ? navigator.locks.request(LOCK, use) : use()),
    onOtherTab: (listener) => { if (channel) channel.onmessage = ({ data }) => listener(data); },
  };
}
