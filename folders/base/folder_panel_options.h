#pragma once
// The folder panel's switches as the user left them: read from the group of
// the settings store that holds the interface state, with the defaults a
// first run gets.
class QSettings;

struct folder_panel_options_t {
  bool systemFiles = false;      // "FoldersSystemFiles"
  bool icons = true;             // "FoldersIcons"
  bool enableEdit = false;       // "FoldersEnableEdit"
  bool enableDrop = true;        // "FoldersEnableDrop"
  bool enableExpand = false;     // "FoldersEnableExpand"
  bool cutNames = true;          // "FoldersCutNames"
  bool useHScrollBar = true;     // "FoldersUseHScrollBar"
  bool mediaMonitoring = true;   // "MediaMonitoring"
  bool naturalSort = true;       // "FoldersNaturalSort"
  bool reverseSort = false;      // "FoldersReverseSort"

  // `lastUsed` is already opened on the interface-state group.
  static folder_panel_options_t fromSettings(const QSettings& lastUsed);
};
