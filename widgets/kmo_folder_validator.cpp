#include "widgets/kmo_folder_validator.h"

#include <QRegularExpression>

namespace {
// A path separator or a NUL never belongs to a folder name.
const QRegularExpression& forbidden() {
  static const QRegularExpression re(QStringLiteral("[/\\x{0}]"));
  return re;
}
}  // namespace

QValidator::State KMO_FolderValidator::validate(QString& input, int& pos) const {
  const int bad = input.indexOf(forbidden());
  if (bad < 0) return Acceptable;
  pos = bad;
  return Invalid;
}

void KMO_FolderValidator::fixup(QString& input) const { input.remove(forbidden()); }
