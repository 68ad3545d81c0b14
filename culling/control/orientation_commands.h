#pragma once
// Orientation written to XMP: turning and mirroring the main view with the
// current file, one file, the checked files, and the undo of a batch.
#include <QObject>
#include <QString>

#include "culling/control/culling_parts.h"
#include "vocab/kmo_filelist.h"

class KMO_WindowCulling;
struct KMO_Undo_record;

class KMO_OrientationCommands : public QObject {
  Q_OBJECT

 public:
  // The orientations are written through the XMP work of `host`;
  // `services` names the batch targets.
  KMO_OrientationCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                          const kmo_culling_services_t& services);

  bool rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld, bool noBatch);
  bool rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute);
  void batchRotate(const kmo_filelist_t& files, int step, const QString& path);
  bool undoBatchRotate(const KMO_Undo_record& record);

 public slots:
  // Commands of the action table and the bottom bar.
  void rotateLeft();
  void rotateRight();
  void rotate180();
  void flipH();
  void flipV();
  void batchRotateLeft();
  void batchRotateRight();
  void batchRotate180();
  void batchFlipH();
  void batchFlipV();

 private:
  const kmo_culling_parts_t w_;
  KMO_WindowCulling& host_;
  const kmo_culling_services_t& services_;
};
