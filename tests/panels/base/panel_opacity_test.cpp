#include "panels/base/panel_opacity.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PanelOpacityTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QSettings settings{dir.filePath("store.ini"), QSettings::IniFormat};
};

TEST_F(PanelOpacityTest, NothingStoredChangesNothing) {
  EXPECT_TRUE(readPanelOpacities(settings, "dockWidgetsOpacity").isEmpty());
}

TEST_F(PanelOpacityTest, TextFormReadsThousandthsAndPadsShortLists) {
  settings.setValue("oxs_dockWidgetsOpacity", "1000;500;x;750");
  const QVector<float> values = readPanelOpacities(settings, "dockWidgetsOpacity");
  ASSERT_EQ(values.size(), kPanelPersistenceSlots);
  EXPECT_FLOAT_EQ(values[1], 0.5f);
  EXPECT_FLOAT_EQ(values[2], 0.0f) << "not a number reads as 0";
  EXPECT_FLOAT_EQ(values[3], 0.75f);
  EXPECT_FLOAT_EQ(values[7], 1.0f);
}

TEST_F(PanelOpacityTest, EarlierListFormWins) {
  settings.setValue("oxs_dockWidgetsOpacity", "1000;500");
  settings.setValue("dockWidgetsOpacity", QVariantList{1.0, 0.3});
  EXPECT_FLOAT_EQ(readPanelOpacities(settings, "dockWidgetsOpacity")[1], 0.3f);
}

}  // namespace
