#pragma once
// The rating and label commands: the rating and label keys and the panel's
// values for the current file or the checked files, a step up or down, the
// batch forms for the checked files, and the undo of a batch.
#include <QObject>
#include <QString>

#include "culling/control/culling_parts.h"
#include "vocab/kmo_filelist.h"

class KMO_WindowCulling;
struct KMO_Undo_record;

class KMO_RatingCommands : public QObject {
  Q_OBJECT

 public:
  // The values are written through the XMP work of `host`; `services`
  // names the batch targets.
  KMO_RatingCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                     const kmo_culling_services_t& services);

  // Writes a rating or label (-2 leaves it) to the current file; `step`
  // says that it came from a step up or down.
  bool writeRatingLabel(int rating, int label, int step);
  KMO_Undo_record rememberForUndo(bool isLabel);
  // A rating or label for the files of a list, a file, or the checked files.
  void batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative,
                        const QString& path);
  bool undoBatchLabelOrRating(const KMO_Undo_record& record);

 public slots:
  // The rating and label keys and the panel's values.
  void ratingChanged(int rating);
  void labelChanged(int label);
  void ratingMinus();
  void ratingPlus();
  // Commands of the action table for the checked files.
  void batchRatingReject();
  void batchRatingClear();
  void batchRating1();
  void batchRating2();
  void batchRating3();
  void batchRating4();
  void batchRating5();
  void batchRatingMinus();
  void batchRatingPlus();
  void batchLabelClear();
  void batchLabel1();
  void batchLabel2();
  void batchLabel3();
  void batchLabel4();
  void batchLabel5();

 private:
  const kmo_culling_parts_t w_;
  KMO_WindowCulling& host_;
  const kmo_culling_services_t& services_;
};
