/*
 * Turns the mode bits of a list's flag word into the browsing state, and clears the folders,
 * source and depth on a return to plain folder browsing.
 */
#include "browse/filelist/base/browsing_mode.h"

#include "browse/filelist/base/fc_refresh_flags.h"

bool kmo_browsing_t::setupFixedListBrowsing(unsigned flags) {
  if (browsingMode == BrowseHotfolder) return false;
  // With both bits set, SubfolderList wins.
  const browsingMode_t mode = (flags & fc_flags::SubfolderList) ? BrowseSubfolders
                              : (flags & fc_flags::FixedList)   ? BrowseFixedList
                                                                : BrowseFolder;
  if (mode == browsingMode) return false;
  if (mode == BrowseFolder) {
    multiFolderListing = false;
    browseFolders.clear();
    browseSource.clear();
    browseDepth = -2;
  } else {
    multiFolderListing = true;
  }
  browsingMode = mode;
  return true;
}
