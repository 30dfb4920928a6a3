#pragma once
// The file menu: the listed function files in rows of six with a highlight
// moved by the arrow keys, and the options that create, delete, rename and
// load them, go back to the main menu or quit.
#include "storage/session.hpp"

namespace files {

// Main-menu item I: Quit for its Quit option, else the main menu. After
// every option but Quit the set in memory is a file's content again, and
// the session's saved record says so.
storage::Next FileMenu(storage::Session& session);

}  // namespace files
