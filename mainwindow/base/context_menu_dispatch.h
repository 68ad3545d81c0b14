#pragma once
// Runs the entry chosen in a file context menu: one operation of the window,
// picked by the entry's action id and, for some ids, by whether the target
// path or the extra string is empty.
#include <QString>

#include "vocab/kmo_filelist.h"

// The operations and the registry facts the dispatcher needs; the window
// forwards them to its members, tests record them.
class kmo_context_menu_port {
 public:
  virtual ~kmo_context_menu_port() = default;

  virtual bool actionVisible(const QString& id) = 0;  // false when not in the registry
  virtual bool actionEnabled(const QString& id) = 0;  // false when not in the registry
  virtual QString actionData(const QString& id) = 0;
  virtual int secondaryWindowCount() = 0;

  virtual void moveFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                        const QString& file) = 0;
  virtual void copyFilesBatchSameFolder(const kmo_filelist_t& list, const QString& folder,
                                        const QString& file) = 0;
  virtual void moveFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void copyFilesBatchSelectFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void moveFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void copyFilesBatchSubFolder(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void openFileInFileManager(const QString& file) = 0;
  virtual void showPreferencesEP() = 0;
  virtual void batchRotate(const kmo_filelist_t& list, int step, const QString& file) = 0;
  virtual void batchRatingLabel(const kmo_filelist_t& list, int rating, int label, bool relative,
                                const QString& file) = 0;
  virtual void runExternalProgramGeneric(const kmo_filelist_t& list, bool batch, bool checkBatch,
                                         const QString& actionId, const QString& file) = 0;
  virtual void batchEditIPTCDispatcher(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void editIPTC(int focus, const QString& file) = 0;
  virtual void batchDeleteFiles() = 0;
  virtual void batchDeleteFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchUnDeleteFiles() = 0;
  virtual void batchUnDeleteFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchRenameFiles() = 0;
  virtual void batchRenameFiles(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void batchMoveCurrentToSelected() = 0;
  virtual void batchMoveCurrentToSelected(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void openDroppedFile(const QString& file, int row, unsigned flags) = 0;
  virtual void reloadCurrentFile() = 0;
  virtual void reloadCurrentFilesBatch(const kmo_filelist_t& list, const QString& file) = 0;
  virtual void openDroppedFile2(const QString& file, int window) = 0;
};

namespace context_menu {

// Exact, case-sensitive comparison of `action`; an id no row carries, or a
// row whose condition fails, does nothing.
void dispatch(kmo_context_menu_port& port, const QString& action, const QString& file, const QString& extra);

}  // namespace context_menu
