#pragma once
// The objects that answer the program's commands. Each feature's controller
// owns its actions' slots; `Window` stands for the main window itself, which
// answers the commands of layout and panels.
#include <cstddef>

enum class kmo_controller_t : int {
  Window,
  Opening,      // opening files and folders, paging
  Display,      // display controls and zoom
  Windows,      // side-by-side windows
  Culling,      // ratings, labels, rejects, captions (XMP)
  FileOps,      // rename, copy, move, delete, undo, external programs
  Folders,      // folders, volumes, recent lists
  Thumbnails,   // thumbnails, sort and filter
  BrowseModes,  // file lists, hot folder, slide show, sub-folders
  Prefs,        // preferences and shortcuts
  Help,         // help, tips, about, updates
  Layout,       // panels and docks, their focus, full screen
  Lifecycle,    // start-up and shut-down
};

constexpr std::size_t kControllerCount = std::size_t(kmo_controller_t::Lifecycle) + 1;

// The controller's name as logs and test traces show it ("window", "opening", ...).
const char* controllerName(kmo_controller_t id);
