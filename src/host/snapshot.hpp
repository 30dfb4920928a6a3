#pragma once
// What the program showed at one moment: the picture, and in text mode the
// characters, attributes and cursor of the 80 x 25 cells.
#include <string>
#include <vector>

#include "platform/display_adapter.hpp"

namespace host {

struct Snapshot {
    platform::Image image;
    bool textMode = true;
    std::vector<std::string> textLines;       // 25 lines of 80 characters
    std::vector<std::string> attributeLines;  // 25 lines of 80 two-digit cells
    int cursorRow = 0;                        // from 0
    int cursorColumn = 0;
};

Snapshot TakeSnapshot(const platform::DisplayAdapter& display);

// Writes NNNN.png, and in text mode NNNN.txt and NNNN.attr, into the folder.
// Returns false when a file could not be written.
bool WriteSnapshotFiles(const Snapshot& snapshot, const std::string& folder, int number);

// A palette PNG of the sixteen colours.
bool WritePalettePng(const platform::Image& image, const std::string& path);

}  // namespace host
