#include "window/base/batch_xmp_rules.h"

#include <QFileInfo>
#include <QSet>

namespace batch_xmp {
namespace {

// The sidecar key of a file: its name without folder and last extension,
// lower-cased, so "a.b.CR2" and "A.B.nef" share "a.b".
QString sidecarKey(const QString& path) {
  return QFileInfo(path).completeBaseName().toLower();
}

// The target joins the batch when the keys act as batch, "Both" is chosen,
// files are checked and the target is not one of them.
bool targetJoins(const batch_xmp_inputs_t& in) {
  return in.keysAsBatch && in.singleFileBatchMode == 2 && !in.checked.isEmpty() &&
         !in.target.path.isEmpty() && !in.targetChecked;
}

}  // namespace

int enabledCount(const batch_xmp_inputs_t& in) {
  int count = 0;
  for (const batch_xmp_file_t& file : in.checked) {
    if (in.writeXMPToJPEGs && file.isJpeg)
      ++count;  // its XMP goes into the file itself
    else if (!file.xmpOff)
      ++count;
  }
  if (targetJoins(in) && !in.target.xmpOff) ++count;
  return count;
}

bool hasDoubles(const batch_xmp_inputs_t& in) {
  if (in.checked.isEmpty() || !in.disableIfSameName) return false;
  QSet<QString> keys;
  for (const batch_xmp_file_t& file : in.checked) {
    if ((in.writeXMPToJPEGs && file.isJpeg) || file.xmpOff) continue;
    const QString key = sidecarKey(file.path);
    if (keys.contains(key)) return true;
    keys.insert(key);
  }
  if (targetJoins(in) && !in.target.xmpOff) return keys.contains(sidecarKey(in.target.path));
  return false;
}

}  // namespace batch_xmp
