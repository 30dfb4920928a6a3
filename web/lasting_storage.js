// Whether the browser keeps the site's storage for good, and what that means
// for the user's files. Asked of the browser only once the program runs, and
// nothing waits for the answer: some browsers ask the user first (Firefox
// with a prompt, which a headless browser never answers).
//
// ask(storage, tell) asks; tell(text) is called with
// what the state means whenever it is known or changes.
export const kLasting = 'This browser keeps zqgraph\'s files for good: it does not remove them when it runs short of space.';
export const kNotLasting = 'This browser has not promised to keep zqgraph\'s files: it may remove them when it runs short ' +
                    'of space, and a private window removes them when it closes. Download the files you want to keep.';
export const kAsked = 'The browser may ask whether this site may keep its data for good: allowing it keeps zqgraph\'s ' +
               'files even when the browser runs short of space; otherwise the browser may remove them then, and ' +
               'a private window removes them when it closes.';
// A browser that decides by itself answers at once; one that asks the
// user is said to be asking after this long.
const kAskingAfterMilliseconds = 500;

export async function ask(storage, tell) {
  if (!storage || typeof storage.persist !== 'function') {
    tell(kNotLasting);
    return;
  }
  try {
    if (typeof storage.persisted === 'function' && await storage.persisted()) {
      tell(kLasting);
      return;
    }
    let answered = false;
    const asking = setTimeout(() => { if (!answered) tell(kAsked); }, kAskingAfterMilliseconds);
    const lasting = await storage.persist();
    answered = true;
    clearTimeout(asking);
    tell(lasting ? kLasting : kNotLasting);
  } catch (ignored) {
    tell(kNotLasting);
  }
}

