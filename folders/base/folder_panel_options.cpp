/*
 * Copies the stored switches into a plain struct, which then no longer depends on the settings
 * store.
 */
#include "folders/base/folder_panel_options.h"

#include <QSettings>

folder_panel_options_t folder_panel_options_t::fromSettings(const QSettings& s) {
  folder_panel_options_t o;
  // Each member's initial value is also the fallback for its key, so a missing key leaves the
  // default in place, and a default needs changing only in the struct.
  o.systemFiles = s.value("FoldersSystemFiles", o.systemFiles).toBool();
  o.icons = s.value("FoldersIcons", o.icons).toBool();
  o.enableEdit = s.value("FoldersEnableEdit", o.enableEdit).toBool();
  o.enableDrop = s.value("FoldersEnableDrop", o.enableDrop).toBool();
  o.enableExpand = s.value("FoldersEnableExpand", o.enableExpand).toBool();
  o.cutNames = s.value("FoldersCutNames", o.cutNames).toBool();
  o.useHScrollBar = s.value("FoldersUseHScrollBar", o.useHScrollBar).toBool();
  o.mediaMonitoring = s.value("MediaMonitoring", o.mediaMonitoring).toBool();
  o.naturalSort = s.value("FoldersNaturalSort", o.naturalSort).toBool();
  o.reverseSort = s.value("FoldersReverseSort", o.reverseSort).toBool();
  return o;
}
