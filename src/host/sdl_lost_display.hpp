#pragma once
// Where no one can answer the window's close question (the display gone,
// the X server killed, a second signal while it asks), the set in memory is
// kept in a recovery file of the program's own before the program ends.
#include <string>

#include "platform/host.hpp"

namespace host {

// Keeps the work when edits are pending, and says on standard error why and
// where.
void KeepUnansweredWork(const platform::UnsavedWork& work, const std::string& why);

// A request the display refuses (one to a window already gone) is said on
// standard error and the program goes on; called before SDL starts.
void KeepGoingAfterFailedRequests();

// While a window is open: a lost connection to the X server keeps the work
// before the program ends (with exit code 1, as before), and a hang-up
// (the terminal closed, an ssh session dropped) is a quit signal like
// SIGTERM, so that the window asks. The work is read when it happens.
void WatchForLostDisplay(const platform::UnsavedWork* work);
void StopWatchingForLostDisplay();

}  // namespace host
