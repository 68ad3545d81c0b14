// The thumbnail database's clearing, on the command and when the
// thumbnails grew past what it stores.
#include "folders/control/thumbs_db_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>

#include "folders/base/thumbs_db_clearing.h"
#include "folders/thumbs_db_clear_io.h"
#include "metadata/kmo_thread_controller.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/window_caches.h"

namespace {

// Both the use setting and the path go into the answer, and they are read afresh on each call, so
// a changed preference counts at once.
bool thumbsDatabaseInUse(const KMO_Prefs& prefs) {
  return thumbsDBInUse(prefs.ints.value(pref_key::p_ThumbnailDatabaseUse),
                       prefs.strings.value(pref_key::p_ThumbnailDatabasePath));
}

}  // namespace

KMO_ThumbsDBCommands::KMO_ThumbsDBCommands(const KMO_FoldersShared& shared)
    : kmo_folders_parts_t(shared.parts()), shared_(shared) {}

// A command missing from the map gives a null action and counts as disabled.
bool KMO_ThumbsDBCommands::refreshFolderEnabled() const {
  QAction* action = keyact.action_map.value(QStringLiteral("RefreshFolder"));
  return action && action->isEnabled();
}

// Asks first, clears with compaction, and reloads the folder last, so that its thumbnails are
// fetched after the old ones have gone. The reload is left out while the "RefreshFolder" command
// is disabled.
void KMO_ThumbsDBCommands::clearThumbsDBManual() {
  if (!thumbsDatabaseInUse(prefs)) return;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Disk thumbnail cache cleanup"),
                  QStringLiteral("Do you want to clear disk thumbnail cache contents?"),
                  QMessageBox::Yes | QMessageBox::Cancel, &window);
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  shared_.styleBox(&box);
  // Escape and the window's close button answer Cancel, so only an explicit Yes gets past this
  // line.
  if (box.exec() != QMessageBox::Yes) return;
  clearThumbsDB(true);
  if (refreshFolderEnabled()) shared_.reloadCurrentFolder();
}

// A stored thumbnail size of 0 or less asks nothing.
void KMO_ThumbsDBCommands::clearThumbsDBSizeChanged() {
  if (!thumbsDatabaseInUse(prefs) || prefs.ints.value(pref_key::ThumbnailDatabaseThumbSize) <= 0) return;
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Thumbnail size increased: stored database outdated"),
      QStringLiteral("You've increased thumbnails size, so stored thumbnails are not big enough.<p>Do "
                     "you wish to clear stored database, or use upsized (and blurred) thumbnails?"),
      QMessageBox::Ok | QMessageBox::Cancel);
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Only the captions change: the buttons keep their standard codes, so exec() still answers Ok
  // for clearing. Both pointers are valid because the constructor was asked for these two buttons.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("Clear disk cache"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Use resized thumbnails"));
  // Qt gives the message box's text label this object name. The minimum width keeps the long text
  // from wrapping narrowly: with a 12 pixel "W" it is 600 pixels. If the label is not found, the
  // box keeps its own width.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
    label->setMinimumWidth(50 * label->fontMetrics().horizontalAdvance(QLatin1Char('W')));
  shared_.styleBox(&box);
  if (box.exec() != QMessageBox::Ok) {
    qDebug() << "Thumbs resized, disk cache NOT cleared";
    return;
  }
  // No compaction here, unlike the manual command.
  clearThumbsDB(false);
  if (refreshFolderEnabled()) shared_.reloadCurrentFolder();
  qDebug() << "Thumbs resized, disk cache cleared";
}

// Tests the preferences again, since they may have changed while the question was open. The writer
// stays null when there is no thread controller. The free function of the same name needs its
// leading "::", as this method hides it.
void KMO_ThumbsDBCommands::clearThumbsDB(bool vacuum) {
  if (!thumbsDatabaseInUse(prefs)) return;
  thread_control_t* writer =
      caches.threadController() ? caches.threadController()->firstThread(THR_DB_WRITER) : nullptr;
  KMO_ThumbsDBClearIO io(writer, &window);
  ::clearThumbsDB(io, prefs.strings.value(pref_key::p_ThumbnailDatabasePath), vacuum);
}

#include "moc_thumbs_db_commands.cpp"
