// The program's folder as the browser keeps it: one IndexedDB database per
// page address (its origin and the folder of its path), one record per file,
// and each change one transaction that touches only the files it names, so
// that no tab or page ever writes over files it did not change.
//
// open(address) gives the folder of a page address, or
// throws when the browser keeps nothing; its changes resolve to null once
// kept, or to why the browser refused: 'full' when the site's storage is
// full, otherwise the browser's message.
const kFiles = 'files';      // file name -> its bytes
const kFacts = 'facts';      // what the folder knows about itself
const kBroughtOver = 'brought-over';  // the earlier shared folder was copied in
// Before each address had its own folder, every page of a site shared
// emscripten's database of this name; its files are copied into each new
// folder and never removed, as another page of the site may still need them.
const kSharedDatabase = '/zqgraph';
const kSharedStore = 'FILE_DATA';
const kSharedPrefix = '/zqgraph/';

// The folder of a page: its path up to the last "/", so index.html and its
// folder are one page, and /school/class-b/ is another page than /zqgraph/.
export function databaseName(address) {
  const url = new URL(address);
  return `zqgraph ${url.pathname.slice(0, url.pathname.lastIndexOf('/') + 1)}`;
}

// A name the folder keeps: one the program's folder can hold and list as
// itself (printable, no "/", no hidden temporary), and bytes.
export function keptName(name) {
  return typeof name === 'string' && /^[\x21-\x7e]+$/.test(name) && !name.includes('/') &&
         !name.startsWith('.');
}

function refusalOf(error) {
  if (error && error.name === 'QuotaExceededError') return 'full';
  return String((error && (error.message || error.name)) || error || 'refused');
}

function requestDone(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Resolves to null once the transaction is kept, or to the refusal.
function transactionDone(transaction) {
  return new Promise((resolve) => {
    transaction.oncomplete = () => resolve(null);
    transaction.onabort = () => resolve(refusalOf(transaction.error));
    transaction.onerror = (event) => event.preventDefault();
  });
}

function openDatabase(name) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name, 1);
    let made = false;
    request.onupgradeneeded = () => {
      made = true;
      request.result.createObjectStore(kFiles);
      request.result.createObjectStore(kFacts);
    };
    request.onsuccess = () => resolve({ database: request.result, made });
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('another page holds an older version of the folder'));
  });
}

// The earlier shared folder's files, without making that database when
// there is none.
async function sharedFiles() {
  const database = await new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(kSharedDatabase);
    } catch (ignored) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.transaction.abort();
    request.onsuccess = () => resolve(request.result);
    request.onerror = (event) => {
      event.preventDefault();
      resolve(null);
    };
  });
  const files = new Map();
  if (database === null) return files;
  try {
    if (!database.objectStoreNames.contains(kSharedStore)) return files;
    const store = database.transaction(kSharedStore, 'readonly').objectStore(kSharedStore);
    const [keys, values] = await Promise.all([requestDone(store.getAllKeys()), requestDone(store.getAll())]);
    keys.forEach((key, at) => {
      const entry = values[at];
      if (typeof key !== 'string' || !key.startsWith(kSharedPrefix) || !entry ||
          !(entry.contents instanceof Uint8Array)) {
        return;
      }
      const name = key.slice(kSharedPrefix.length);
      // A save's temporary cut short by a reload is no file of the user's.
      if (keptName(name)) files.set(name, new Uint8Array(entry.contents));
    });
  } finally {
    database.close();
  }
  return files;
}

async function allFiles(database) {
  const store = database.transaction(kFiles, 'readonly').objectStore(kFiles);
  const [keys, values] = await Promise.all([requestDone(store.getAllKeys()), requestDone(store.getAll())]);
  const files = new Map();
  keys.forEach((key, at) => {
    if (keptName(key) && values[at] instanceof Uint8Array) files.set(key, values[at]);
  });
  return files;
}

// Records under names no rule admits can never be listed, opened or freed
// from the program: they go, in one transaction of their own.
function removeStrays(database) {
  const transaction = database.transaction(kFiles, 'readwrite');
  const store = transaction.objectStore(kFiles);
  const keys = store.getAllKeys();
  keys.onsuccess = () => {
    for (const key of keys.result) if (!keptName(key)) store.delete(key);
  };
  return transactionDone(transaction);
}

function sameBytes(a, b) {
  if (!(a instanceof Uint8Array) || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

class KeptFolder {
  constructor(database) {
    this.database = database;
    // Another page that wants a newer version of the folder gets it.
    database.onversionchange = () => database.close();
  }

  // One transaction. A file written again with the bytes it has already
  // costs no storage, so a start with the storage full still starts.
  change(steps) {
    let transaction;
    try {
      transaction = this.database.transaction(kFiles, 'readwrite');
    } catch (error) {
      return Promise.resolve(refusalOf(error));
    }
    const store = transaction.objectStore(kFiles);
    const done = transactionDone(transaction);
    try {
      for (const step of steps) {
        if (step.remove !== undefined) {
          store.delete(step.remove);
        } else {
          const reading = store.get(step.put);
          reading.onsuccess = () => {
            if (!sameBytes(reading.result, step.bytes)) store.put(step.bytes, step.put);
          };
        }
      }
    } catch (error) {
      transaction.abort();
    }
    return done;
  }

  put(name, bytes) {
    return this.change([{ put: name, bytes: new Uint8Array(bytes) }]);
  }

  remove(name) {
    return this.change([{ remove: name }]);
  }

  // The bytes go under the new name and the old name goes, together.
  rename(from, to, bytes) {
    return this.change([{ put: to, bytes: new Uint8Array(bytes) }, { remove: from }]);
  }

  files() {
    return allFiles(this.database);
  }

  close() {
    this.database.close();
  }
}

// The folder of the page address; a new folder starts with the files of the
// earlier shared folder, once, in the same transaction that marks it so.
export async function open(address) {
  if (typeof indexedDB === 'undefined' || indexedDB === null) {
    throw new Error('this browser keeps no files for web pages here');
  }
  const { database } = await openDatabase(databaseName(address));
  const folder = new KeptFolder(database);
  const facts = database.transaction(kFacts, 'readonly').objectStore(kFacts);
  if (await requestDone(facts.get(kBroughtOver)) === undefined) {
    const earlier = await sharedFiles();
    const transaction = database.transaction([kFiles, kFacts], 'readwrite');
    const files = transaction.objectStore(kFiles);
    for (const [name, bytes] of earlier) files.put(bytes, name);
    transaction.objectStore(kFacts).put(earlier.size, kBroughtOver);
    const refusal = await transactionDone(transaction);
    if (refusal !== null) folder.broughtOverRefusal = refusal;
  }
  await removeStrays(database);
  return folder;
}

