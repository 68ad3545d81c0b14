/*
 * Reads panel opacities back from a settings store in two forms: a list of fractions under the
 * plain key, and text in thousandths under the same key with an "oxs_" prefix. The list wins when
 * both exist, and a stored value gives one opacity per slot.
 */
#include "panels/base/panel_opacity.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PanelOpacityTest : public ::testing::Test {
 protected:
  // Declared before settings, which takes its path from it and is destroyed first, while the
  // folder still exists.
  QTemporaryDir dir;
  QSettings settings{dir.filePath("store.ini"), QSettings::IniFormat};
};

TEST_F(PanelOpacityTest, NothingStoredChangesNothing) {
  // An absent key gives an empty vector, not a row of defaults.
  EXPECT_TRUE(readPanelOpacities(settings, "dockWidgetsOpacity").isEmpty());
}

TEST_F(PanelOpacityTest, TextFormReadsThousandthsAndPadsShortLists) {
  settings.setValue("oxs_dockWidgetsOpacity", "1000;500;x;750");
  const QVector<float> values = readPanelOpacities(settings, "dockWidgetsOpacity");
  ASSERT_EQ(values.size(), kPanelPersistenceSlots);
  EXPECT_FLOAT_EQ(values[1], 0.5f);
  EXPECT_FLOAT_EQ(values[2], 0.0f) << "not a number reads as 0";
  EXPECT_FLOAT_EQ(values[3], 0.75f);
  // Slots past the end of the stored text are fully opaque.
  EXPECT_FLOAT_EQ(values[7], 1.0f);
}

// A list longer than the slots fills them all and drops the rest, in
// either form.
TEST_F(PanelOpacityTest, LongListsFillEverySlotAndDropTheRest) {
  QVariantList list;
  QStringList text;
  for (int i = 1; i <= kPanelPersistenceSlots + 3; ++i) {
    // Both forms hold the same values: for i = 3 the list has 0.15 and the text 150.
    list << i / 20.0;
    text << QString::number(i * 50);
  }
  for (bool asList : {true, false}) {
    SCOPED_TRACE(asList ? "list" : "text");
    // Without this the list from the first pass would win over the text.
    settings.clear();
    if (asList)
      settings.setValue("dockWidgetsOpacity", list);
    else
      settings.setValue("oxs_dockWidgetsOpacity", text.join(';'));
    const QVector<float> values = readPanelOpacities(settings, "dockWidgetsOpacity");
    ASSERT_EQ(values.size(), kPanelPersistenceSlots);
    for (int i = 0; i < kPanelPersistenceSlots; ++i) EXPECT_FLOAT_EQ(values[i], (i + 1) / 20.0f) << i;
  }
}

TEST_F(PanelOpacityTest, EarlierListFormWins) {
  settings.setValue("oxs_dockWidgetsOpacity", "1000;500");
  settings.setValue("dockWidgetsOpacity", QVariantList{1.0, 0.3});
  EXPECT_FLOAT_EQ(readPanelOpacities(settings, "dockWidgetsOpacity")[1], 0.3f);
}

}  // namespace
