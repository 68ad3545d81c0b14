/*
 * Passes the filter commands on to the window's filter host and opens or closes the panel's name
 * field. The host is looked up on each call, so a filter command given while there is none does
 * nothing. No state of the name field is kept here: what the panel shows at that moment decides
 * whether the command opens or closes it.
 */
#include "thumbnails/control/file_filter_commands.h"

#include <QAction>
#include <QLineEdit>

#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/control/thumbnail_hosts.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"

KMO_FileFilterCommands::KMO_FileFilterCommands(const kmo_thumbnails_parts_t& parts,
                                               const KMO_ThumbnailHosts& hosts, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), hosts_(hosts) {}

void KMO_FileFilterCommands::toggleFileFiltering() {
  if (hosts_.filter()) hosts_.filter()->pass.toggleFileFiltering();
}

void KMO_FileFilterCommands::rememberCurrentFiltering() {
  if (hosts_.filter()) hosts_.filter()->pass.rememberCurrentFiltering();
}

void KMO_FileFilterCommands::recallCurrentFiltering() {
  if (hosts_.filter()) hosts_.filter()->pass.recallCurrentFiltering();
}

// Opens the sort and filter panel on its name field, or closes the field
// when it is open; the command's text says what it does next.
void KMO_FileFilterCommands::turnFilenameFilter() {
  KMO_SortFilterPanel* panel = gui.sortFilterWindow;
  if (!panel) return;
  QAction* command = keyact.action_map.value(QStringLiteral("FolderFilterFilterByName"));
  // Both must be visible to count as open; with the panel hidden the command takes the opening
  // path below.
  if (panel->isVisible() && panel->searchEdit && panel->searchEdit->isVisible()) {
    panel->tfEditCanceled();
    if (command) command->setText(QStringLiteral("Filter files by name"));
    return;
  }
  if (!panel->manualVisible) panel->setManualVisible(true);
  panel->showTf(true, false);
  if (command) command->setText(QStringLiteral("Disable filename filter"));
}

#include "moc_file_filter_commands.cpp"
