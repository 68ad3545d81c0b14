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
// The options of a theme besides its tone and colour; a negative value
// leaves the preference at its default.
struct theme_options_t {
  int selectedFiles = -1, selectedContrast = -1, activeBorder = -1, thumbnailBorder = -1;
  int scrollWidth = -1, scrollHeight = -1, menusFont = 2;
};

QByteArray themeDocument(int tone, int interfaceColor, const theme_options_t& o = theme_options_t()) {
  KMO_Prefs prefs;
  prefs.setInt(pref_key::BackgroundTone, tone);
  prefs.setInt(pref_key::InterfaceColor, interfaceColor);
  prefs.setInt(pref_key::MenusFont, o.menusFont);
  const std::pair<pref_key_t, int> options[] = {{pref_key::SelectedFilesColor, o.selectedFiles},
                                                {pref_key::FilmstripSelectedItemContrast, o.selectedContrast},
                                                {pref_key::FilmstripActiveItemBorder, o.activeBorder},
                                                {pref_key::ThumbnailBorder, o.thumbnailBorder},
                                                {pref_key::ScrollBarsWidth, o.scrollWidth},
                                                {pref_key::ScrollBarsHeight, o.scrollHeight}};
  for (const auto& [key, value] : options)
    if (value >= 0) prefs.setInt(key, value);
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
    const char* file;
    theme_options_t options;
  };
  // Three themes with the default options, and three with the options of
  // the checked files, the selected and active items, the thumbnail frames,
  // the scroll bars and the menu font set.
  const theme_t themes[] = {
      {32, 1, "theme-32", {}},
      {64, 2, "theme-64", {}},
      {210, 5, "theme-210", {}},
      {5, 3, "theme-5-options", {2, 1, 1, 1, 0, 0, 1}},
      {128, 4, "theme-128-options", {1, 12, 2, 4, 20, 8, 0}},
      {250, 0, "theme-250-options", {3, 30, 0, 2, 14, 14, 3}},
  };
  const bool update = qEnvironmentVariableIntValue("KMO_UPDATE_STYLE_GOLDEN") == 1;
  for (const theme_t& theme : themes) {
    SCOPED_TRACE(theme.file);
    const QString path = QStringLiteral(KMO_STYLE_GOLDEN_DIR "/%1.json").arg(QLatin1String(theme.file));
    const QByteArray made = themeDocument(theme.tone, theme.interfaceColor, theme.options);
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
