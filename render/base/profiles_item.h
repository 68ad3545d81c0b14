#pragma once
// One colour-grading map of one processing profile for one display, with the
// PNG file that keeps it between runs.
#include <QByteArray>
#include <QString>

struct transform_buf_t;

struct profiles_item_t {
  // `state` values, tested as bits.
  enum : qint32 { Pending = 0, Loaded = 1, Built = 2, Failed = 4 };

  qint32 state = Pending;
  qint32 index = 0;          // processing profile, 0 is sRGB
  QByteArray displayProfile;  // ICC data of the display
  QString displayKey;         // lower-case hexadecimal MD5 of displayProfile
  transform_buf_t* grid = nullptr;             // source grid, not owned
  transform_buf_t* result = nullptr;           // loaded or built map
  const QString* profileName = nullptr;        // processing profile key, not owned

  // "<profile key>-<display key>.png" in the application's local data
  // folder; empty without a profile key or display key.
  QString pngPath() const;
  // Writes a map that was built by a colour transform to its file. A map
  // loaded from its file is never written back.
  void storeIfNeeded() const;
  // Loads the map from its file, or builds it from the processing
  // profile's ICC data (render/grading_maps.cpp).
  void loadOrBuild();
};
