// The EXIF display preferences run with a scripted editor: OK stores, saves
// and publishes the settings and lays the EXIF panel out again; Cancel
// changes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <functional>
#include <memory>
#include <utility>

#include "app/base/kmo_fontinfo.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "exif/widgets/kmo_exif_editor.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_exif_window.h"
#include "prefs/control/exif_editor_run.h"
#include "prefs/control/prefs_controller.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"

namespace {

// The editor answered in place: `answer` sees it and gives its result.
class AnsweredEditor : public KMO_ExifEditorRun {
 public:
  explicit AnsweredEditor(std::function<int(KMO_EXIF_Editor&)> answer) : answer_(std::move(answer)) {}
  int run(KMO_EXIF_Editor& editor) override { return answer_(editor); }

 private:
  std::function<int(KMO_EXIF_Editor&)> answer_;
};

// Must be called before editExifPrefs, which uses the runner set here; a later call replaces the
// earlier answer. Callers that capture locals by reference have to run the editor before those
// locals go out of scope.
void answerEditor(KMO_MainWindow& window, std::function<int(KMO_EXIF_Editor&)> answer) {
  window.prefsController()->exifEditorRun = std::make_shared<AnsweredEditor>(std::move(answer));
}

// Gives each test its own window with GPS use on and GPS source 2 in the preferences. The source
// is nonzero so that a published 0 can only come from the XMP switch, not from the stored
// preference.
class MainWindowExifPrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window.gui().exifWindow, nullptr);
    window.stateForTest().prefs.ints[pref_key::UseGPSStatus] = 1;
    window.stateForTest().prefs.ints[pref_key::GPSDataSource] = 2;
  }
  // The editor answers `result` after setting its two boxes.
  void script(bool skipEmpty, bool rowLabels, int result) {
    // The two box values and the result are copied into the answer, but opened is reached through
    // the fixture, so the test can see afterwards that the editor really ran.
    answerEditor(window, [=](KMO_EXIF_Editor& editor) {
      opened = true;
      editor.skipEmptyBox->setChecked(skipEmpty);
      editor.rowLabelsBox->setChecked(rowLabels);
      return result;
    });
  }

  KMO_MainWindow window;
  bool opened = false;
};

TEST_F(MainWindowExifPrefs, OkStoresSavesAndPublishesTheSettings) {
  // One row pairs the input, the label box and the XMP preference, with the expected showNames and
  // published GPS source. The label box maps to showNames 3 when clear and 4 when checked.
  struct Case {
    bool rowLabels;
    int useXMP;
    qint32 showNames;
    int gpsSource;
  };
  // The first case has labels off and XMP off, so showNames is 3, the panel has a single column
  // and the stored source 2 is published as 0. The second has both on, giving 4, more than one
  // column and source 2.
  for (const Case& c : {Case{false, 0, 3, 0}, Case{true, 1, 4, 2}}) {
    SCOPED_TRACE(c.showNames);
    window.stateForTest().prefs.ints[pref_key::UseXMP] = c.useXMP;
    // Read anew in each pass, because every accepted edit moves the generation on by one.
    const int generation = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
    script(false, c.rowLabels, 1);
    window.prefsController()->editExifPrefs();
    ASSERT_TRUE(opened);
    EXPECT_EQ(window.root().exifSettings.showNames, c.showNames);
    EXPECT_EQ(window.root().exifSettings.skipEmpty, 0);
    EXPECT_EQ(window.gui().exifWindow->model.singleColumn, c.showNames == 3);
    EXPECT_EQ(KMO_Settings("Prefs").value("ExifShowNames").toInt(), c.showNames);

    // Exactly one step: publishing twice for a single OK would fail here as well as not publishing
    // at all.
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), generation + 1);
    const ExifWindowSettings published = runtimeExifSettings();
    EXPECT_EQ(published.showNames, c.showNames);
    EXPECT_EQ(published.checkedItems, window.root().exifSettings.checkedItems);
    EXPECT_TRUE(published.useGPS);
    EXPECT_EQ(published.gpsDataSource, c.gpsSource) << "GPS source 0 while XMP is off";
  }
}

// The editor opens with the stored boxes and each box answered is stored,
// saved and published, in every combination.
TEST_F(MainWindowExifPrefs, TheEditorStartsFromAndStoresBothBoxes) {
  // The order matters, since each case starts from what the one before it stored. The first three
  // steps change at least one box each, and the last clears both.
  struct Case {
    bool skipEmpty, rowLabels;
  } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  // The first pass is compared with whatever the window loaded, so the test does not depend on
  // particular defaults.
  bool startSkip = window.root().exifSettings.skipEmpty != 0,
       startLabels = window.root().exifSettings.showNames == 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skipEmpty << " " << c.rowLabels);
    // Seeded with the opposite of the expected values, so if the answer never runs the comparisons
    // below fail.
    bool seenSkip = !startSkip, seenLabels = !startLabels;
    answerEditor(window, [&](KMO_EXIF_Editor& editor) {
      seenSkip = editor.skipEmptyBox->isChecked();
      seenLabels = editor.rowLabelsBox->isChecked();
      editor.skipEmptyBox->setChecked(c.skipEmpty);
      editor.rowLabelsBox->setChecked(c.rowLabels);
      return 1;
    });
    window.prefsController()->editExifPrefs();
    EXPECT_EQ(seenSkip, startSkip);
    EXPECT_EQ(seenLabels, startLabels);
    EXPECT_EQ(window.root().exifSettings.skipEmpty, c.skipEmpty ? 1 : 0);
    EXPECT_EQ(window.root().exifSettings.showNames, c.rowLabels ? 4 : 3);
    EXPECT_EQ(KMO_Settings("Prefs").value("ExifSkipEmpty").toInt(), c.skipEmpty ? 1 : 0);
    EXPECT_EQ(runtimeExifSettings().skipEmpty, c.skipEmpty ? 1 : 0);
    // The answer just stored becomes what the next editor has to open with.
    startSkip = c.skipEmpty;
    startLabels = c.rowLabels;
  }
}

// The editor opens in the dialogs' style and is sized by the dialogs' font:
// a larger font gives a larger editor.
TEST_F(MainWindowExifPrefs, TheEditorTakesTheDialogStyleAndFont) {
  const QString style = QStringLiteral("QWidget { color: #123456; }");
  window.stateForTest().style.dialogStyle = style;
  QSize previous;
  // The smaller step comes first, because the height check at the end of the loop compares each
  // pass with the one before.
  for (const int step : {2, 6}) {
    SCOPED_TRACE(step);
    window.stateForTest().prefs.ints[pref_key::DialogsFont] = step;
    const int pointSize = window.stateForTest().prefs.dialogsFont(-1);
    ASSERT_GT(pointSize, 0);
    // Measures with the same interface font at the dialogs' point size, so the expected sizes
    // follow the platform's font instead of fixed pixels. With a line height of 16, for example,
    // the minimum height is 320 and the maximum 560.
    const QFontMetrics fm(kmo_interface_font(pointSize));
    QString seenStyle;
    QSize seenMinimum;
    int seenMaximumHeight = 0;
    answerEditor(window, [&](KMO_EXIF_Editor& editor) {
      seenStyle = editor.styleSheet();
      seenMinimum = editor.minimumSize();
      seenMaximumHeight = editor.maximumHeight();
      // Cancels, as only the look of the editor is of interest and no settings need to change.
      return 0;
    });
    window.prefsController()->editExifPrefs();
    EXPECT_EQ(seenStyle, style);
    EXPECT_EQ(seenMinimum, QSize(25 * fm.horizontalAdvance(QLatin1Char('M')), 20 * fm.height()));
    EXPECT_EQ(seenMaximumHeight, 35 * fm.height());
    // A default QSize is invalid, which skips the comparison in the first pass.
    if (previous.isValid()) EXPECT_GT(seenMinimum.height(), previous.height());
    previous = seenMinimum;
  }
}

// Compares the settings, the panel's column mode and the published generation with copies taken
// before the editor runs.
TEST_F(MainWindowExifPrefs, CancelChangesNothing) {
  const ExifWindowSettings before = window.root().exifSettings;
  const bool single = window.gui().exifWindow->model.singleColumn;
  const int generation = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
  // Both boxes are set to the opposite of the stored state, so settings taken over despite the 0
  // result would show. From skipEmpty 0 and showNames 3, the editor is left with both boxes
  // checked.
  script(before.skipEmpty == 0, before.showNames != 4, 0);
  window.prefsController()->editExifPrefs();
  ASSERT_TRUE(opened);
  EXPECT_EQ(window.root().exifSettings.showNames, before.showNames);
  EXPECT_EQ(window.root().exifSettings.skipEmpty, before.skipEmpty);
  EXPECT_EQ(window.root().exifSettings.groupOrder, before.groupOrder);
  EXPECT_EQ(window.root().exifSettings.checkedItems, before.checkedItems);
  EXPECT_EQ(window.gui().exifWindow->model.singleColumn, single);
  // An unchanged generation shows that nothing was published, not even the same values again.
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), generation);
}

// After OK the panel shows the EXIF of the shown file; with none shown, of
// the grid's active thumbnail while the grid shows without raw reading;
// otherwise it is left as it was.
class ListedExifPrefs : public kmo::test::ListedBarFilesWindow {};

TEST_F(ListedExifPrefs, OkShowsTheExifOfTheShownFileElseTheGridsActiveOne) {
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  // Each listed file gets a cache entry with its own summary text, so the text in the bottom bar
  // tells which row's EXIF was taken.
  for (int row = 0; row < paths.size(); ++row) {
    SharedMetadataCacheItem item(new MetadataCacheItem);
    item->flags = 0x12;
    item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
    item->exif->display.values.insert("exifsummary", QStringLiteral("summary %1").arg(row));
    cache.put(paths[row], item);
  }
  KMO_BB_TwoWidthLabel* summary = window.gui().bottomBar.exifData;
  ASSERT_NE(summary, nullptr);
  // Accepts without touching a box; one answer serves all cases below, since it captures nothing.
  answerEditor(window, [](KMO_EXIF_Editor&) { return 1; });
  KMO_OpeningState& state = window.openingRoad()->state();
  // The grid counts only while it is on screen.
  window.show();
  ASSERT_TRUE(kmo::test::waitFor([&] { return window.isVisible(); }, 10000));
  for (const auto& c : gridFileCases()) {
    SCOPED_TRACE(c.name);
    state.currentFile = rowPath(c.shown);
    ASSERT_TRUE(setGridState(c.active, c.grid, c.rawRead));
    // The container's visibility has to match the case before the preferences run, as the choice
    // of file depends on whether the grid is on screen.
    ASSERT_TRUE(kmo::test::waitFor([&] { return window.gui().gridContainer->isVisible() == c.grid; }, 10000));
    // A marker no cache entry holds: it survives only if the run leaves the label alone.
    summary->setText(QStringLiteral("left as it was"));
    window.prefsController()->editExifPrefs();
    // A case whose takes is 1 expects "summary 1"; a negative takes means that no file qualifies
    // and the marker must remain.
    EXPECT_EQ(summary->text(), c.takes >= 0 ? QStringLiteral("summary %1").arg(c.takes) : "left as it was");
  }
  ASSERT_TRUE(setGridState(-1, false, false));
  state.currentFile.clear();
}

}  // namespace
