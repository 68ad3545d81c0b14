#pragma once
// The "Folders" dock panel: the folder tree view above the favourite
// folders, in a vertical splitter, and the folder switches in the panel's
// options menu. Each switch leaves the panel as a signal that the main
// window connects to the folder tree model, the view or the controller.
#include <QHash>
#include <QPointer>
#include <QString>

#include "app/base/kmo_fontinfo.h"
#include "folders/base/folder_panel_options.h"
#include "panels/kmo_dock_widget.h"

class KMO_DirView;
class KMO_FavoritePanel;
class KMO_FolderFilter;
class QAction;
class QSplitter;
class QVBoxLayout;

class KMO_Folders : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_Folders(const QHash<QString, QString>& theme, const kmo_fontinfo_t& fontinfo, KMO_DirView* view,
              QAction* toggleAction, bool simpleMode, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

  // Ticks the switches as `options` say without emitting anything, enables
  // the autoexpand entry with drops, and gives the view its horizontal
  // scroll-bar policy. Nothing reaches the tree from here.
  void setOptionChecks(const folder_panel_options_t& options);
  void applyStyle(const QHash<QString, QString>& theme, const QString& menuStyle, const kmo_fontinfo_t& fontinfo,
                  int flags);

  KMO_FavoritePanel* favoritePanel;
  KMO_FolderFilter* folderFilter;  // shown while the tree is limited to one folder
  QSplitter* splitter;
  KMO_DirView* view;  // not owned
  QWidget* content;
  QWidget* treeArea;
  QVBoxLayout* treeLayout;
  // The options menu entries, in menu order.
  QAction* refreshAction;       // "Refresh folder tree"
  QAction* monitoringAction;    // "Monitor removable media changes"
  QAction* showAllAction;       // "Show system/special files"
  QAction* showIconsAction;     // "Show Drive/Folder icons"
  QAction* cutNamesAction;      // "Shorten long folder names"
  QAction* hScrollBarAction;    // "Show horizontal scrollbar"
  QAction* naturalSortAction;   // "Use natural folder sort order"
  QAction* reverseSortAction;   // "Reverse sort order"
  QAction* enableEditAction;    // "Enable add/rename/remove folders"
  QAction* enableDropAction;    // "Enable file drops to folder tree"
  QAction* enableExpandAction;  // "Folder tree autoexpand on drop target selection"
  // The owner's favourites toggle; guarded, since the action may go before
  // the panel when their owner is torn down.
  QPointer<QAction> favouritesAction;
  bool favouritesVisible = true;
  int extraScrollRows = 1;

 signals:
  void doUnfixHeight();
  void madeVisible();
  void refreshFolders();
  void showAllChanged(bool on);
  void showIconsChanged(bool on);
  void folderMonitoringChanged(bool on);
  void cutFolderNamesChanged(bool on);
  void useNaturalSortChanged(bool on);
  void useReverseSortChanged(bool on);
  void enableFolderEditChanged(bool on);
  void enableDropChanged(bool on);
  void enableExpandChanged(bool on);
  void folderFilterClear();
  void folderFilterUp();

 public slots:
  void unfixHeight();

  // A panel that the call hides keeps its height for its next showing.
  void setManualVisible(bool visible) override;
  void setProgramVisible(bool visible, KMO_DW_HideCause cause) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private slots:
  void favoritesClosePressed();
  void dirViewRangeChanged(int min, int max);
  void dirViewHRangeChanged(int min, int max);
  void refreshFoldersSlot();
  void showAllFilesSlot();
  void showIconsSlot();
  void cutFoldernamesSlot();
  void useHscrollbarSlot();
  void naturalFolderSortSlot();
  void reverseFolderSortSlot();
  void folderMonitoringSlot();
  void enableFolderEditSlot();
  void enableDropSlot();
  void enableExpandSlot();

 private:
  QAction* addOption(const QString& text, bool separator, bool hiddenInSimpleMode, bool simpleMode);
  void applyHScrollBar(bool on);
  // Fixes the content's height when the panel, shown as the user wants it,
  // is about to be hidden.
  void keepHeightIfHiding(bool hiding);
  void favouritesActionOff();
};
