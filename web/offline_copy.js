// The site's files are kept for visits without the network (web/sw.js),
// but only where they cannot take the room the user's files need: they
// count against the same storage of the site.
const kRoomForOffline = 16 * 1024 * 1024;

export async function keepForOffline() {
  if (!('serviceWorker' in navigator)) return;
  try {
    const { quota, usage } = navigator.storage && navigator.storage.estimate
      ? await navigator.storage.estimate() : { quota: Infinity, usage: 0 };
    if (quota - usage < kRoomForOffline) return;
    await navigator.serviceWorker.register('sw.js');
  } catch (error) {
    console.warn(`zqgraph is not kept for use offline: ${error}`);
  }
}
