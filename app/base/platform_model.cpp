/*
 * Reads a DMI text file and keeps the lower-cased result in a function-local static, which the
 * test setter clears when it changes the override.
 */
#include "app/base/platform_model.h"

#include <QFile>

namespace {

const char kProductNameFile[] = "/sys/class/dmi/id/product_name";

QString& cachedModel() {
  static QString model;
  return model;
}

QString& overriddenModel() {
  static QString model;
  return model;
}

QString readModel() {
  // An override that is empty but not null still counts, so a test can simulate a name that cannot
  // be read.
  if (!overriddenModel().isNull()) return overriddenModel();
  QFile file(QString::fromLatin1(kProductNameFile));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // The name ends at its first zero or line break.
  QByteArray name = file.read(256);
  const int end = name.indexOf('\0');
  if (end >= 0) name.truncate(end);
  return QString::fromLocal8Bit(name).trimmed();
}

}  // namespace

QString platformModelId() {
  if (cachedModel().isEmpty()) cachedModel() = readModel().toLower();
  return cachedModel();
}

void setPlatformModelIdForTest(const QString& modelId) {
  overriddenModel() = modelId;
  cachedModel().clear();
}
