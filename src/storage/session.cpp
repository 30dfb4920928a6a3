/*
 * Names the session's current file and saves to it, renewing the saved snapshot only when
 * SaveCurrentFile reports that it wrote.
 */
#include "storage/session.hpp"

namespace storage {

std::string CurrentFileName(const Session& session) {
    return FileNameOf(session.fileList[session.fileIndex]);
}

void SaveToCurrentFile(Session& session) {
    if (SaveCurrentFile(session.functionSet, session.fileList, session.fileIndex)) {
        session.saved = SavedAs(CurrentFileName(session), session.functionSet);
    }
}

}  // namespace storage
