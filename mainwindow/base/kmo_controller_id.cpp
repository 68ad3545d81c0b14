/*
 * Maps a controller id to its fixed name through a table indexed by the enum's value, so both must
 * keep the same order.
 */
#include "mainwindow/base/kmo_controller_id.h"

const char* controllerName(kmo_controller_t id) {
  static const char* const names[kControllerCount] = {"window",     "opening",    "display", "windows",
                                                      "culling",    "file operations", "folders", "thumbnails",
                                                      "browse modes", "preferences", "help",  "layout", "lifecycle"};
  // A negative id wraps to a huge index and so gives "unknown".
  const auto index = std::size_t(id);
  return index < kControllerCount ? names[index] : "unknown";
}
