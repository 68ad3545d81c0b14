#pragma once
// The commands that follow the checked files: the batch commands enabled
// while the single-file keys act on the current file, the batch XMP tests,
// and the file context menu of a thumbnail-list row.
#include "mainwindow/kmo_mainwindow.h"

class KMO_MainWindowPrivate;

class KMO_SelectionStates {
 public:
  KMO_SelectionStates(KMO_MainWindow& window, KMO_MainWindowPrivate& state);

  std::function<QAction*(QMenu&, const QPoint&)>& contextMenuExec() const;
  // The batch commands of the checked files and the batch XMP tests.
  void _selectionChanged(int count);
  int enabledXMPcount(const QString& target);
  bool hasXMPDoubles(const QString& target);
  QString rejectedFolderName();
  bool fileSelected(const QString& path);
  bool mainViewHoldsImage() const;
  // The file context menu of a thumbnail-list row, and its entries.
  void fileContextMenuEX(const QModelIndex& index, const QPoint& globalPos, bool forceSingle, bool fromSecondary,
                         int windowNumber);
  kmo_context_menu_t contextMenuFor(const QModelIndex& index, bool forceSingle, bool fromSecondary, int windowNumber);

 private:
  KMO_MainWindow* const q;
  KMO_MainWindowPrivate* const d;
};
