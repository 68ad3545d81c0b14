#pragma once
// Runs the entry chosen in a file context menu: one operation of the window,
// picked by the entry's action id and, for some ids, by whether the target
// path or the extra string is empty.
#include <QString>

#include "widgets/base/file_ops_menu_port.h"
#include "vocab/kmo_filelist.h"

// The operations and the registry facts the dispatcher needs; the window
// answers them, with the file operations answered by their own port; tests
// record them.
class kmo_context_menu_port {
 public:
  virtual ~kmo_context_menu_port() = default;

  virtual bool actionVisible(const QString& id) = 0;  // false when not in the registry
  virtual bool actionEnabled(const QString& id) = 0;  // false when not in the registry
  virtual QString actionData(const QString& id) = 0;
  virtual int secondaryWindowCount() = 0;
  virtual kmo_file_ops_menu_port& fileOps() = 0;

  virtual void showPreferencesEP() = 0;
  virtual void batchRotate(const kmo_filelist_t& list, int step, const QString& file) = 0;
  virtual void batchRatingLabel(const kmo_filelist_t& list, int rating, int label, bool relative,
                                const QString& file) = 0;
  virtual void batchEditIPTCDispatcher(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void editIPTC(int focus, const QString& file) = 0;
  // Opens the file as it is, with nothing of the window changed first.
  virtual void openPlain(const QString& file) = 0;
  virtual void reloadCurrentFile() = 0;
  virtual void reloadCurrentFilesBatch(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void openDroppedFile2(const QString& file, int window) = 0;
};

namespace context_menu {

// Exact, case-sensitive comparison of `action`; an id no row carries, or a
// row whose condition fails, does nothing.
void dispatch(kmo_context_menu_port& port, const QString& action, const QString& file, const QString& extra);

}  // namespace context_menu
