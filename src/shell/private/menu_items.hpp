#pragma once
// The main menu's items in their two columns, each with what choosing it
// runs: the menu is drawn from this table and its choices run from it.
#include "storage/session.hpp"

namespace shell {

struct MenuItem {
    char letter = 0;             // 0 for an empty cell
    const char* text = nullptr;  // null for item J, whose label names the current file
    storage::Next (*run)(storage::Session& session) = nullptr;
};

// The item in a column (1 or 2) and row (1 to the column's last row).
const MenuItem& MenuItemAt(int column, int row);
int LastMenuRow(int column);
// The item a letter names; null for a letter of no item.
const MenuItem* MenuItemLettered(char letter);

}  // namespace shell
