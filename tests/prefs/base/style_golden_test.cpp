// The whole style of three themes against the files kept beside this test.
// KMO_UPDATE_STYLE_GOLDEN=1 writes the files again from the present code.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "app/base/kmo_fontinfo.h"
#include "prefs/base/style_factory.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

QJsonObject tableObject(const QHash<QString, QString>& table) {
  QJsonObject object;
  for (auto it = table.cbegin(); it != table.cend(); ++it) object.insert(it.key(), it.value());
  return object;
}

QJsonObject colourObject(const QMap<QChar, QColor>& colours) {
  QJsonObject object;
  for (auto it = colours.cbegin(); it != colours.cend(); ++it) object.insert(QString(it.key()), it.value().name(QColor::HexArgb));
  return object;
}

// The dialog style is left out: it measures the platform's default font.
QByteArray themeDocument(int tone, int interfaceColor) {
  KMO_Prefs prefs;
  prefs.setInt(pref_key::BackgroundTone, tone);
  prefs.setInt(pref_key::InterfaceColor, interfaceColor);
  prefs.setInt(pref_key::MenusFont, 2);
  kmo_fontinfo_t fonts;
  const kmo_interface_style_t style = runStyleFactory(prefs, fonts, QFontMetrics(QFont()), 13);
  QJsonObject document;
  document.insert("styleTable", tableObject(style.styleTable));
  document.insert("infoStyleTable", tableObject(style.infoStyleTable));
  document.insert("histogramColors", colourObject(style.histogramColors));
  document.insert("statsColors", colourObject(style.statsColors));
  document.insert("menuStyle", style.menuStyle);
  return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

TEST(StyleGolden, ThemesMatchTheirFiles) {
  struct theme_t {
    int tone, interfaceColor;
  };
  const bool update = qEnvironmentVariableIntValue("KMO_UPDATE_STYLE_GOLDEN") == 1;
  for (const theme_t& theme : {theme_t{32, 1}, theme_t{64, 2}, theme_t{210, 5}}) {
    SCOPED_TRACE(theme.tone);
    const QString path = QStringLiteral(KMO_STYLE_GOLDEN_DIR "/theme-%1.json").arg(theme.tone);
    const QByteArray made = themeDocument(theme.tone, theme.interfaceColor);
    QFile file(path);
    if (update) {
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
      file.write(made);
      continue;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject actual = QJsonDocument::fromJson(made).object();
    for (const QString& part : expected.keys()) {
      SCOPED_TRACE(part.toStdString());
      if (expected[part].isString()) {
        EXPECT_EQ(actual[part].toString().toStdString(), expected[part].toString().toStdString());
        continue;
      }
      const QJsonObject want = expected[part].toObject();
      const QJsonObject got = actual[part].toObject();
      EXPECT_EQ(got.keys(), want.keys());
      for (const QString& key : want.keys())
        EXPECT_EQ(got[key].toString().toStdString(), want[key].toString().toStdString()) << key.toStdString();
    }
    EXPECT_EQ(actual.keys(), expected.keys());
  }
}

}  // namespace
