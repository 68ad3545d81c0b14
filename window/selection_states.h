#pragma once
// The commands that follow the checked files: the batch commands enabled
// while the single-file keys act on the current file, the batch XMP tests,
// and the file context menu of a thumbnail-list row.
#include <QModelIndex>
#include <QPoint>
#include <QString>

class KMO_WindowPrivate;
class QAction;
class QMenu;
struct kmo_context_menu_t;

class KMO_SelectionStates {
 public:
  explicit KMO_SelectionStates(KMO_WindowPrivate& state);

  // The batch commands of the checked files while the single-file keys act
  // on the current file only, and the batch XMP tests.
  void _selectionChanged(int count);
  int enabledXMPcount(const QString& target);
  bool hasXMPDoubles(const QString& target);
  QString rejectedFolderName();
  bool fileSelected(const QString& path);
  // Whether the main view's raw processor holds any of its three images.
  bool mainViewHoldsImage() const;
  // The file context menu of a thumbnail-list row: built, shown at the
  // pointer, and its chosen entry queued to the window's handler.
  void fileContextMenuEX(const QModelIndex& index, const QPoint& globalPos, bool forceSingle,
                         bool fromSecondary, int windowNumber);
  // The entries of that menu without showing it; no entries for an invalid index.
  kmo_context_menu_t contextMenuFor(const QModelIndex& index, bool forceSingle, bool fromSecondary,
                                    int windowNumber);
  // Opens a built menu and answers the chosen entry (null for none); tests
  // replace it. Unset: the menu's own modal loop.
  std::function<QAction*(QMenu&, const QPoint&)>& contextMenuExec() const;

 private:
  KMO_WindowPrivate* const d;
};
