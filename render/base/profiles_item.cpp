#include "render/base/profiles_item.h"

#include <QDebug>
#include <QDir>

#include "render/base/grading_map_file.h"
#include "render/base/local_data_folder.h"
#include "render/base/transform_buf.h"

// Joins both keys into the file name, so each pair of profile and display has its own file: "a"
// and "0f" give "a-0f.png". storeIfNeeded makes the folder before it saves there, and an empty
// path means nothing is written.
QString profiles_item_t::pngPath() const {
  if (!profileName || displayKey.isEmpty()) return QString();
  const QString name = QStringLiteral("%1-%2").arg(*profileName, displayKey);
  return QDir(kmo_localDataFolder()).filePath(QStringLiteral("%1.png").arg(name));
}

void profiles_item_t::storeIfNeeded() const {
  // Only a built map owns its bytes; a loaded one lives in its QImage.
  if (state != Built || !result || result->bytes.isEmpty()) return;
  if (!kmo_makeLocalDataFolder()) {
    qWarning().noquote() << "Cannot create program Data folder " + kmo_localDataFolder();
    return;
  }
  const QString path = pngPath();
  if (path.isEmpty()) return;
  kmo_saveGradingMapFile(*result, path);
}
