#include "app/base/custom_cameras.h"

#include <QSettings>

#include <cstring>

#include "vocab/kmo_settings.h"

namespace {

constexpr int kCameraKeys = 64;
// Shorter values cannot be a definition and are skipped without a message.
constexpr int kMinDefinitionLength = 11;

// A null-terminated array of heap copies, or null for no definition.
char** makeList(const QList<QByteArray>& texts) {
  if (texts.isEmpty()) return nullptr;
  char** list = new char*[size_t(texts.size()) + 1]();
  for (int k = 0; k < texts.size(); ++k) {
    list[k] = new char[size_t(texts[k].size()) + 1];
    std::memcpy(list[k], texts[k].constData(), size_t(texts[k].size()) + 1);
  }
  return list;
}

}  // namespace

QList<QByteArray> acceptedCustomCameras(const QSettings& store) {
  QList<QByteArray> texts;
  for (int i = 1; i <= kCameraKeys; ++i) {
    const QVariant value = store.value(QStringLiteral("Camera%1").arg(i, 2, 10, QLatin1Char('0')));
    QString text;
    if (value.type() == QVariant::String)
      text = value.toString();
    else if (value.type() == QVariant::StringList)
      // The store's text format splits an unquoted line at its commas.
      text = value.toStringList().join(QLatin1Char(','));
    else
      continue;
    if (text.size() >= kMinDefinitionLength) texts.append(text.toLocal8Bit());
  }
  return texts;
}

char** customCameraList() {
  static char** const list = [] {
    const QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                          QString::fromLatin1(KMO_Settings::organizationName), QStringLiteral("CustomCameras"));
    return makeList(acceptedCustomCameras(store));
  }();
  return list;
}
