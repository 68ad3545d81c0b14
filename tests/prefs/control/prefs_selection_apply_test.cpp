// Accepted selection preferences reach the running window's thumbnail
// list: where a Shift-click range starts and whether it extends the
// checked files, for each combination the dialog can store.
#include <gtest/gtest.h>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace app_prefs_selection_apply_test {

namespace {

TEST(MainWindowPrefsApply, AcceptedShiftClickPreferencesReachTheThumbnailList) {
  KMO_MainWindow window;
  ASSERT_NE(window.prefsController()->dialog(), nullptr);
  ASSERT_NE(window.thumbnailData(), nullptr);
  const struct {
    int rangeStart;
    int expand;
  } cases[] = {{1, 1}, {2, 0}, {0, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rangeStart << " " << c.expand);
    QTimer::singleShot(0, window.prefsController()->dialog(), [&window, c] {
      KMO_Prefs& edited = window.prefsController()->dialog()->prefs;
      edited.setInt(pref_key::ShiftClickRangeStart, c.rangeStart);
      edited.setInt(pref_key::ShiftClickExpand, c.expand);
      window.prefsController()->dialog()->accept();
    });
    KMO_PrefsDialogService& dialogService = *window.prefsController();
    dialogService.showPreferencesSection(-1);
    EXPECT_EQ(window.thumbnailData()->shiftClickRangeStart, uint32_t(c.rangeStart));
    EXPECT_EQ(window.thumbnailData()->shiftClickExpand, c.expand > 0);
  }
  KMO_Settings("Prefs").remove(QString());
}

}  // namespace

}  // namespace app_prefs_selection_apply_test
