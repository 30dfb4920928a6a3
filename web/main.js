// The page around zqgraph, joined: the canvas the program draws on and the
// keys it reads (page_keys, typed_keys), its folder kept in the browser
// (program_folder, folder_start), one running program per folder (one_tab),
// the buttons the window has no need of (key_pad_button, file_buttons,
// open_file), a plot's readout (plot_readout), the text of the screen for a
// screen reader (reader_region), and the program's own calls
// (program_calls); then the program is loaded (start).
import { startFileButtons } from './file_buttons.js';
import { startKeyPad } from './key_pad_button.js';
import { pictureChanged } from './layout.js';
import { startOneTab } from './one_tab.js';
import { startOpenButton } from './open_file.js';
import { sayWhereKeysGo, startKeys } from './page_keys.js';
import { focusPicture } from './page_state.js';
import { startReadout } from './plot_readout.js';
import { startProgramCalls } from './program_calls.js';
import { startReadButton } from './reader_region.js';
import { fragmentOf } from './share_link.js';
import { startSharedLinks } from './shared_file.js';
import { start } from './start.js';

// A watching test makes share links and redraws the picture it painted.
window.zqShareLink = { fragmentOf };
window.zqLayout = { pictureChanged };

startKeys();
startOneTab();
startProgramCalls();
startFileButtons();
startOpenButton();
startReadout();
startReadButton();
startKeyPad();
startSharedLinks();
sayWhereKeysGo();
focusPicture();
start();
