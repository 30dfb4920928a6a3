// Why the page's modules do not run, which a module cannot say of itself:
// a browser runs no module from a file: address, and none whose content is
// not what the page names (another build's, as a new build is put on the
// server). So this one script is a plain one, run before the modules.
'use strict';
(function () {
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');

  function cannotStart(text) {
    loading.hidden = false;
    loading.className = 'error';
    loading.textContent = text;
    status.textContent = text;
    status.className = 'error';
  }

  if (window.location.protocol === 'file:') {
    cannotStart('zqgraph cannot run from a file: address, as the browser does not let such a page load its program. ' +
                'Serve the site (make serve) and open the http:// address it names.');
    return;
  }

  // A reload brings the server's page, once, as for the program's files
  // (web/start.js); if its modules still do not run, a new build is being
  // put in place, or the network is gone.
  function modulesRefused() {
    let build = {};
    try {
      build = JSON.parse(document.getElementById('zqgraph-build').textContent);
    } catch (ignored) { /* an unstamped page */ }
    const reloaded = `zqgraph reloaded for ${build.id || ''}`;
    try {
      if (navigator.onLine && window.sessionStorage.getItem(reloaded) === null) {
        window.sessionStorage.setItem(reloaded, 'yes');
        window.location.reload();
        return;
      }
    } catch (ignored) { /* no storage: said below */ }
    cannotStart('zqgraph could not be loaded: the page\'s scripts did not arrive, or are not of this page\'s version. ' +
                'Check the connection, or wait a moment for a new version to be put on the server, and reload the page.');
  }
  // Error events do not bubble: caught on their way down to the script.
  document.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement && event.target.type === 'module') modulesRefused();
  }, true);
})();
