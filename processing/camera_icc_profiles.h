#pragma once
// Camera ICC profiles per output colour space and camera: the built-in
// ones and those of the user's own folder, whose files are named by camera
// key ("0-canon-eos_5d_mark_iv.icc") and replace a built-in one of that key.
#include <QMap>
#include <QString>

#include "processing/camera_icc_item.h"
#include "processing/camera_icc_table.h"

class cameraICCProfiles {
 public:
  QMap<QString, camera_icc_item_t> profileFiles;  // by lower-case file name
  QMap<QString, QString> profileForCamera;        // lower-case file name by camera key

  // Takes the built-in rows (read at the first construction; rows whose
  // profile is missing are passed over, counted in one log line) and then
  // the "*.icc" and "*.icm" files of the custom folder (none when the text
  // is empty or names no folder).
  explicit cameraICCProfiles(const QString& customFolder);
  // The same from other rows, for tests.
  cameraICCProfiles(const QString& customFolder, const camera_icc_row_t* rows, size_t count);

  // The profile of the camera in that colour space; empty when none.
  camera_icc_item_t getProfile(int colorSpace, const QString& make, const QString& model) const;
  // "index-make-model" with white space as "_", in lower case.
  static QString profileKey(int colorSpace, const QString& make, const QString& model);

 private:
  void loadBuiltIn(const camera_icc_row_t* rows, size_t count);
  void loadCustom(const QString& folder);
};
