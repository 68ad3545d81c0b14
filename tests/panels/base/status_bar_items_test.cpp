#include "panels/base/status_bar_items.h"

#include <QVariantHash>
#include <gtest/gtest.h>

namespace {

TEST(StatusBarItems, DefaultsCoverEveryItemAndTheTextBehaviour) {
  const QHash<QString, QVariant> defaults = statusBarDefaults();
  EXPECT_EQ(defaults.size(), kStatusBarItemCount + 1);
  EXPECT_EQ(defaults.value("sb_exposureControl").toInt(), 2);
  EXPECT_EQ(defaults.value("sb_fileName").toInt(), 1);
  EXPECT_EQ(defaults.value("sb_OpenFile").toInt(), 0);
  EXPECT_EQ(defaults.value("s_statusBarTextBehaviour").toInt(), 0);
}

TEST(StatusBarItems, StoredSettingsOverrideOnlyWellFormedKnownEntries) {
  const struct {
    const char* name;
    QVariant stored;
    QHash<QString, int> changed;  // everything else keeps its default
  } cases[] = {
      {"nothing stored", QVariant(), {}},
      {"malformed parts skipped", QString("FSB;sb_zoom:2;sb_foo:1;bad;sb_fileName:x;:1;sb_OpenFile:1:2"),
       {{"sb_zoom", 2}}},
      {"lower-case prefix is not the text form", QString("fsb;sb_zoom:2"), {}},
      {"out-of-range modes kept", QString("FSB;sb_loadTime:7;s_statusBarTextBehaviour:2"),
       {{"sb_loadTime", 7}, {"s_statusBarTextBehaviour", 2}}},
      {"old processing item splits in two", QString("FSB;sb_processingButtons:0"),
       {{"sb_USMButtons", 0}, {"sb_InspectionButtons", 0}}},
      // Either new item stored already: the old one is not split over them.
      {"old item beside a stored USM item", QString("FSB;sb_processingButtons:0;sb_USMButtons:2"),
       {{"sb_USMButtons", 2}}},
      {"old item beside a stored inspection item", QString("FSB;sb_InspectionButtons:2;sb_processingButtons:0"),
       {{"sb_InspectionButtons", 2}}},
      {"earlier map form", QVariantHash{{"sb_zoom", 0}, {"sb_unknown", 2}}, {{"sb_zoom", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QHash<QString, QVariant> settings = parseStatusBarSettings(c.stored);
    QHash<QString, QVariant> expected = statusBarDefaults();
    for (auto it = c.changed.begin(); it != c.changed.end(); ++it)
      expected[it.key()] = it.value();
    EXPECT_EQ(settings.keys().size(), expected.size());
    for (auto it = expected.begin(); it != expected.end(); ++it)
      EXPECT_EQ(settings.value(it.key()).toInt(), it.value().toInt()) << it.key().toStdString();
  }
}

TEST(StatusBarItems, StoredTextReadsBack) {
  QHash<QString, QVariant> settings = statusBarDefaults();
  settings["sb_zoom"] = 0;
  settings["s_statusBarTextBehaviour"] = 1;
  const QString text = statusBarSettingsText(settings);
  EXPECT_TRUE(text.startsWith("FSB;"));
  EXPECT_EQ(parseStatusBarSettings(text), settings);
}

}  // namespace
