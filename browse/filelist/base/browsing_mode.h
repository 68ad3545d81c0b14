#pragma once
// The browsing mode: where the shown list comes from. Subfolder and fixed
// lists span folders and are not watched; a hot folder shows the images
// arriving in one watched folder.
#include <QSet>
#include <QString>

enum browsingMode_t : unsigned {
  BrowseFolder = 0,
  BrowseSubfolders = 1,
  BrowseFixedList = 2,
  BrowseHotfolder = 4,
};

// The main window's browsing state, with the flag of the folder view that
// hides the entries a list spanning folders does not allow.
struct kmo_browsing_t {
  browsingMode_t browsingMode = BrowseFolder;
  // Lower-cased folders of the browsed list, each with and without a
  // trailing "/".
  QSet<QString> browseFolders;
  // Root folder of subfolder browsing, or the list file of a fixed list.
  QString browseSource;
  // Subfolder depth (-1 unlimited), -1 for a fixed list, -2 with no such list.
  int browseDepth = -2;
  bool multiFolderListing = false;

  // Follows the mode bits of a delivered list's flag word; a hot folder
  // stays until its own switch turns it off. Returns true when the mode
  // changed.
  bool setupFixedListBrowsing(unsigned flags);
};
