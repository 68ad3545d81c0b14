#pragma once
// The title and description commands: one file in the editor filled with
// its values, several files in the editor's batch form, the XMP panel's
// requests, and the undo of a batch.
#include <QObject>
#include <QString>

#include "culling/control/culling_parts.h"
#include "vocab/kmo_filelist.h"

class KMO_IPTCEdit;
class KMO_WindowCulling;
struct KMO_Undo_record;

class KMO_IPTCCommands : public QObject {
  Q_OBJECT

 public:
  // The fields are written through the XMP work of `host`; `services`
  // names the batch targets.
  KMO_IPTCCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                   const kmo_culling_services_t& services);

  // The editor for one file (the current one when `path` is empty), with
  // the field `focus` (1 title, 2 description) focused.
  void editIPTC(int focus, const QString& path);
  // The batch form for `count` files, or for the checked files.
  void batchEditIPTC(int count);
  // The editor for the files of a list, a file, or the checked files.
  void batchEditIPTCDispatcher(const kmo_filelist_t& files, const QString& path);
  int runIPTCEditor(KMO_IPTCEdit* dialog, int focus);
  void batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title,
                    const QString& description);
  bool undoBatchIPTC(const KMO_Undo_record& record);

 public slots:
  // The XMP panel's title and description requests.
  void editIPTCTitle();
  void editIPTCDesc();
  // Commands of the action table.
  void batchEditIPTCAction();
  void editIPTCKey();

 private:
  // The XMP panel's title (1) or description (2) request.
  void editIPTCFromPanel(int focus);

  const kmo_culling_parts_t w_;
  KMO_WindowCulling& host_;
  const kmo_culling_services_t& services_;
  // The boxes ticked in the last accepted batch title and description
  // edit: 1 title, 2 description.
  unsigned lastIPTCChoice_ = 0;
};
