// The preferences applied to a real shown window: each setting edited in
// the dialog reaches what it governs in the window (both raw processors,
// the metadata cache, the scene, the thumbnail views, the menus).
#include <gtest/gtest.h>

#include <QAction>
#include <QStackedWidget>
#include <QFile>
#include <QListWidget>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "app/base/action_features.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "exif/exif_window_settings.h"
#include "folders/base/kmo_collator.h"
#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dblc_label.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_performance.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/render/widget_frame.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/base/menu_text_rules.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/window_caches.h"
#include "xmp/kmo_xmpw_config.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_prefs_apply_window_gl_test {

namespace {

// One edit of the dialog ("i", "f" or "s", the key, the value) and what the
// window holds after it was applied.
struct Edit {
  const char* kind;
  pref_key_t key;
  QString value;
  // Called with the fixture's window straight after the edit. The lambdas stored here mostly
  // capture locals of the test by reference, so a table of edits must not outlive the test body
  // that built it.
  std::function<void(KMO_MainWindow&)> check;
};

// Fixture around one window that shows a temporary folder. Settings travel as text: apply() writes
// lines such as "i <key> 1" to a file, names the file in KMO_PREFS_EDITS and runs the preferences,
// and the tests then read the window's own objects. Googletest builds a new fixture for each test,
// but settings saved by one window can reach the next, which is what restoreAtEnd() and TearDown()
// take care of.
class PrefsApplyWindow : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() makes googletest skip the test body but still call TearDown().
    // The list of settings to restore is empty then, so no dialog is run on a window that never
    // got its folder.
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(kmo::test::openBarsFolder(window, folder.path(), 2));
  }
  void TearDown() override {
    // Members are destroyed only after TearDown(), so the window and its folder still exist here
    // and the recorded settings can go through the dialog like any other edit, all in one apply().
    if (!restored.isEmpty()) apply(restored);
    qunsetenv("KMO_PREFS_EDITS");
  }

  // Puts the setting back as it is now when the test ends: the window saves
  // its settings, and a later window would ask about a folder that is gone.
  void restoreAtEnd(const char* kind, const QString& key) {
    // Must run before the edit it guards, or it records the test's own value. A key that is not
    // stored reads as 0 or as an empty text and is written back as that. Only "s" reads the texts;
    // any other kind is looked up among the integers, so "f" settings cannot be restored this way.
    // QLatin1String compares the characters, where == on two const char pointers would compare
    // addresses.
    const QString value = QLatin1String(kind) == QLatin1String("s") ? prefs().strings.value(key)
                                                                    : QString::number(prefs().ints.value(key));
    restored << QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), key, value);
  }

  // Runs the preferences with `edits` made in the dialog and accepted.
  void apply(const QStringList& edits) {
    // An empty list is allowed: the file then holds a single line break, and the preferences are
    // opened and accepted without an edit. Several lines make one acceptance, which matters to
    // tests that count messages or need settings to change together.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("edits.txt"));
    QFile file(path);
    // A fatal assertion in a helper returns from the helper only. If the file cannot be opened,
    // the calling test goes on and its checks meet a window to which nothing was applied.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    // The temporary stream is destroyed at the end of this statement and flushes its text into the
    // file; close() then brings it to disk before the dialog looks for it.
    QTextStream(&file) << edits.join('\n') << '\n';
    file.close();
    qputenv("KMO_PREFS_EDITS", path.toLocal8Bit());
    window.prefsController()->showPreferences();
    // The variable is set for the duration of one call only. Left set, it would also steer a later
    // showPreferences() that a test means to answer itself, as the cancelled preview does.
    qunsetenv("KMO_PREFS_EDITS");
    QFile::remove(path);
  }

  // Applies each edit alone and checks what it governs.
  void applyEach(const std::vector<Edit>& edits) {
    // The edits add up, since they run on the same window in table order and nothing is reset
    // between them. A row may therefore build on what an earlier row or an apply() before the
    // table has set. Unlike the loop of the first test, this one does not compare the stored
    // setting with the edit.
    for (const Edit& edit : edits) {
      SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(edit.kind, edit.key.text(), edit.value).toStdString());
      apply({QStringLiteral("%1 %2 %3").arg(QLatin1String(edit.kind), edit.key.text(), edit.value)});
      edit.check(window);
    }
  }

  // The live settings of the window. Writing through this reference changes a stored value without
  // applying it; some tests do so to fix a starting state and then call apply() to let the window
  // take it.
  KMO_Prefs& prefs() { return window.stateForTest().prefs; }
  // Both processors: the window's and the view grid's.
  std::vector<KMO_RawProcessor*> processors() {
    // Collected anew at each call, so a processor replaced in the meantime is not met through an
    // old pointer. The pointers are only lent: get() leaves the ownership with the grid.
    return {window.root().rawProcessor, window.gui().viewGrid->rawProcessor.get()};
  }
  // value() yields a null pointer for an id the map does not know, so a test should assert on the
  // command before it uses it.
  QAction* action(const char* id) { return window.keyact().action_map.value(QLatin1String(id)); }

  // Declared before the window and therefore destroyed after it: members go in reverse order, so
  // the folder on disk outlasts the window that shows it.
  QTemporaryDir folder;
  KMO_MainWindow window;
  // Edit lines noted by restoreAtEnd(), replayed by TearDown() in the order they were added.
  QStringList restored;
};

// Sends a long table of single edits through the dialog, one acceptance each, and looks at the
// object that has to obey. Many settings appear twice with opposite values, so at least one of the
// two rows is a real change whatever the setting was at the start.
TEST_F(PrefsApplyWindow, EachEditReachesWhatItGoverns) {
  ASSERT_NE(window.root().rawProcessor, nullptr);
  ASSERT_NE(window.gui().viewGrid->rawProcessor, nullptr);
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  // The cache and the scene are looked up once and used by the checks of later rows, so those rows
  // count on an apply() to change these objects in place and not to replace them.
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);

  // Runs a check on both processors. The rows pass generic lambdas, which std::function turns into
  // calls with a KMO_RawProcessor reference; a setting that reached only one of the two fails
  // here.
  auto each = [&](const std::function<void(KMO_RawProcessor&)>& f) {
    for (KMO_RawProcessor* proc : processors()) f(*proc);
  };
  // The image limits of the processors are edited in units of 2^20 pixels: 37 must arrive as 37 <<
  // 20 = 38797312, widened to qint64 before the shift. The raw cache keeps its limit as the plain
  // number, 53. The thumbnail cache counts in KB, so 333 becomes 333 * 1024 = 340992. The four
  // processor limits get different values, so one stored in the place of another would show.
  const std::vector<Edit> edits = {
      {"i", pref_key::ToneCurveType, "2",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.toneCurve, 2); }); }},
      {"i", pref_key::ToneCurveType, "1",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.toneCurve, 1); }); }},
      {"i", pref_key::LinearModeExposureReset, "1",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_TRUE(p.linearExposureReset); }); }},
      {"i", pref_key::LinearModeExposureReset, "0",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_FALSE(p.linearExposureReset); }); }},
      {"i", pref_key::UseAdobeBLE, "0",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_FALSE(p.useBaselineExposure); }); }},
      {"i", pref_key::UseAdobeBLE, "1",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_TRUE(p.useBaselineExposure); }); }},
      {"i", pref_key::AutoExposureMaxEffectiveISO, "3200",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.aeMaxIso, 3200); }); }},
      {"i", pref_key::MaxJPEGMpix, "37",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.maxJpegPixels, qint64(37) << 20); }); }},
      {"i", pref_key::MaxPNGMpix, "41",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.maxPngPixels, qint64(41) << 20); }); }},
      {"i", pref_key::MaxTIFFMpix, "43",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.maxTiffPixels, qint64(43) << 20); }); }},
      {"i", pref_key::MaxHEICMpix, "47",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.maxHeicPixels, qint64(47) << 20); }); }},
      {"i", pref_key::MaxRAWMpix, "53",
       [&](KMO_MainWindow& w) {
         // This assertion leaves only the lambda, which is enough to keep the next line from using
         // a null cache; the loop then goes on with the next row.
         ASSERT_NE(w.root().caches.rawCache(), nullptr);
         EXPECT_EQ(w.root().caches.rawCache()->rawMpixLimit(), 53);
       }},
      {"i", pref_key::JpegCacheSize2, "5",
       [&](KMO_MainWindow& w) {
         ASSERT_NE(w.root().caches.jpegCache(), nullptr);
         EXPECT_EQ(w.root().caches.jpegCache()->memoryHeld().usableSlots, 5);
       }},
      {"i", pref_key::JpegCacheSize2, "7",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.root().caches.jpegCache()->memoryHeld().usableSlots, 7); }},
      // GPU rendering follows the edit: on where the window's context allows it, off at once.
      {"i", pref_key::GPUProcessing2, "2",
       [&](KMO_MainWindow& w) {
         // The expected answer is asked of the window itself, so the row holds on a machine whose
         // context can render on the GPU and on one whose context cannot.
         EXPECT_EQ(w.root().rawProcessor->procData.flags != 0,
                   w.services().lifecycle->GPURenderingPossible());
       }},
      {"i", pref_key::GPUProcessing2, "0",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.root().rawProcessor->procData.flags, 0u); }},
      {"i", pref_key::UseDNGColorMatrix, "0",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.altMatrixMask & 1, 0); }); }},
      {"i", pref_key::UseDNGColorMatrix, "1",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.altMatrixMask & 1, 1); }); }},
      {"i", pref_key::UseDigiBackColorMatrix, "0",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.altMatrixMask & 2, 0); }); }},
      {"i", pref_key::UseOtherColorMatrix, "1",
       [&](KMO_MainWindow&) { each([](auto& p) { EXPECT_EQ(p.altMatrixMask, 5); }); }},
      {"i", pref_key::ThumbnailCacheSize2, "333",
       [&](KMO_MainWindow&) { EXPECT_EQ(cache.budgetKB.load(), 333 * 1024); }},
      {"i", pref_key::MetadataCacheSize, "7777",
       [&](KMO_MainWindow&) { EXPECT_EQ(cache.maxEntries.load(), 7777); }},
      {"i", pref_key::SyncUpload, "1",
       [&](KMO_MainWindow&) { EXPECT_TRUE(scene->textureFlags & TEXFLAG_SYNC_UPLOAD); }},
      {"i", pref_key::SyncUpload, "0",
       [&](KMO_MainWindow&) { EXPECT_FALSE(scene->textureFlags & TEXFLAG_SYNC_UPLOAD); }},
      {"i", pref_key::ThumbnailDragEnabled, "0",
       [&](KMO_MainWindow& w) {
         // The filmstrip and the grid are separate views with a drag switch of their own, so both
         // are asked.
         EXPECT_FALSE(w.thumbnailData()->filmstripView->dragEnabled());
         EXPECT_FALSE(w.thumbnailData()->gridView->dragEnabled());
       }},
      {"i", pref_key::ThumbnailDragEnabled, "1",
       [&](KMO_MainWindow& w) {
         EXPECT_TRUE(w.thumbnailData()->filmstripView->dragEnabled());
         EXPECT_TRUE(w.thumbnailData()->gridView->dragEnabled());
       }},
      {"i", pref_key::ShiftClickRangeStart, "2",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.thumbnailData()->shiftClickRangeStart, 2u); }},
      {"i", pref_key::ShiftClickExpand, "1",
       [&](KMO_MainWindow& w) { EXPECT_TRUE(w.thumbnailData()->shiftClickExpand); }},
      {"i", pref_key::ShiftClickExpand, "0",
       [&](KMO_MainWindow& w) { EXPECT_FALSE(w.thumbnailData()->shiftClickExpand); }},
      {"i", pref_key::IgnoreDashesOnFileSort, "1",
       [&](KMO_MainWindow&) { EXPECT_EQ(KMO_Collator::ignoreDashFlag.load(), 1); }},
      {"i", pref_key::IgnoreDashesOnFileSort, "0",
       [&](KMO_MainWindow&) { EXPECT_EQ(KMO_Collator::ignoreDashFlag.load(), 0); }},
      {"i", pref_key::UseScrollbarsInSingleView2, "1",
       [&](KMO_MainWindow& w) {
         EXPECT_EQ(w.gui().viewGrid->view(-1)->scrollBarPolicy, Qt::ScrollBarAsNeeded);
       }},
      {"i", pref_key::UseScrollbarsInSingleView2, "0",
       [&](KMO_MainWindow& w) {
         EXPECT_EQ(w.gui().viewGrid->view(-1)->scrollBarPolicy, Qt::ScrollBarAlwaysOff);
       }},
      {"i", pref_key::DebugLog, "0",
       [&](KMO_MainWindow&) {
         // Checked before the first use of the command; the row that turns the log on again relies
         // on it.
         ASSERT_NE(action("DebugLog"), nullptr);
         EXPECT_FALSE(action("DebugLog")->isVisible());
         EXPECT_FALSE(action("DebugLog")->isEnabled());
       }},
      {"i", pref_key::DebugLog, "1",
       [&](KMO_MainWindow&) {
         EXPECT_TRUE(action("DebugLog")->isVisible());
         EXPECT_TRUE(action("DebugLog")->isEnabled());
       }},
      {"i", pref_key::ZoomAndPanWithinVisibleArea, "1",
       [&](KMO_MainWindow& w) { EXPECT_TRUE(w.gui().viewGrid->view(-1)->panWithinVisibleArea); }},
      {"i", pref_key::ZoomAndPanWithinVisibleArea, "0",
       [&](KMO_MainWindow& w) { EXPECT_FALSE(w.gui().viewGrid->view(-1)->panWithinVisibleArea); }},
      {"i", pref_key::WheelDelta, "345",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.gui().viewGrid->view(-1)->wheel.interval, 345); }},
      {"i", pref_key::FP_EdgeColor, "3",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.gui().viewGrid->sharedBlock.edgeColorIndex, 3); }},
      {"i", pref_key::FP_DetailColor, "2",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.gui().viewGrid->sharedBlock.detailColorIndex, 2); }},
      {"f", pref_key::OeUeOpacity, "0.25",
       [&](KMO_MainWindow& w) { EXPECT_FLOAT_EQ(w.gui().viewGrid->sharedBlock.exposureMarkOpacity, 0.25f); }},
      {"i", pref_key::ManualWBEditMode, "1",
       [&](KMO_MainWindow& w) {
         // The editor is optional here: without one, the row still proves that the setting was
         // kept. The test of the white-balance editor further down insists that it exists.
         if (w.gui().manualWBDialog) EXPECT_EQ(w.gui().manualWBDialog->pages->currentIndex(), 1);
       }},
      {"i", pref_key::ManualWBEditMode, "0",
       [&](KMO_MainWindow& w) {
         if (w.gui().manualWBDialog) EXPECT_EQ(w.gui().manualWBDialog->pages->currentIndex(), 0);
       }},
      {"i", pref_key::KMOOwnSelectionMode, "1",
       [&](KMO_MainWindow& w) {
         // The model and the two views each hold their own copy of this mode. They have to agree,
         // or selecting in one view would follow other rules than the model.
         EXPECT_TRUE(w.thumbnailData()->model->ownSelection);
         EXPECT_TRUE(w.thumbnailData()->filmstripView->ownSelectionMode);
         EXPECT_TRUE(w.thumbnailData()->gridView->ownSelectionMode);
       }},
      {"i", pref_key::KMOOwnSelectionMode, "0",
       [&](KMO_MainWindow& w) {
         EXPECT_FALSE(w.thumbnailData()->model->ownSelection);
         EXPECT_FALSE(w.thumbnailData()->filmstripView->ownSelectionMode);
       }},
      {"i", pref_key::DialogsFont, "17",
       [&, before = window.stateForTest().style.dialogStyle](KMO_MainWindow& w) {
         // The copy named before was taken when the table was built, ahead of the first edit, so
         // this compares with the style the window started with and not with the one left by the
         // previous row.
         EXPECT_NE(w.stateForTest().style.dialogStyle, before);
       }},
      {"i", pref_key::BackgroundTone, "90",
       [&](KMO_MainWindow& w) {
         // The grey is the edited number itself, while the two colours are compared with what the
         // style table holds after the edit. The row thus tests that the decoder was given the
         // current style, without fixing any colour.
         EXPECT_EQ(w.gui().viewGrid->sharedBlock.backgroundGrey, 90);
         const kmo_interface_style_t& style = w.stateForTest().style;
         EXPECT_EQ(w.thumbnailData()->decoder->signColor, style.styleTable.value("filmstripIconColor"));
         EXPECT_EQ(w.thumbnailData()->decoder->fontColor, style.styleTable.value("filmstripIconFontColor"));
       }},
      {"i", pref_key::WBShowMode, "1",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.gui().bottomBar.wbTuneButton->sampleText, "1999mrD/-273"); }},
      // The redrawn image's four multipliers widen the samples.
      {"i", pref_key::WBShowMode, "2",
       [&](KMO_MainWindow& w) {
         EXPECT_EQ(w.gui().bottomBar.wbTuneButton->sampleText, "1.00 1.00 1.00 1.00");
       }},
      {"i", pref_key::WBShowMode, "3",
       [&](KMO_MainWindow& w) {
         EXPECT_EQ(w.gui().bottomBar.wbTuneButton->sampleText, "+1.00 1.00 +1.00 1.00");
       }},
      {"i", pref_key::WBShowMode, "0",
       [&](KMO_MainWindow& w) { EXPECT_EQ(w.gui().bottomBar.wbTuneButton->sampleText, "9999K/-273"); }},
      {"i", pref_key::UseXMP, "0", [&](KMO_MainWindow&) { EXPECT_FALSE(action("Window_XMP")->isEnabled()); }},
      {"i", pref_key::UseXMP, "1", [&](KMO_MainWindow&) { EXPECT_TRUE(action("Window_XMP")->isEnabled()); }},
  };
  // Rows depend on their order. The matrix switches show it: the first is left at 1, the second at
  // 0, and turning on the third must then give a mask of exactly 5, which is 1 + 4 without the 2.
  // Moving or dropping one of those rows changes the number to expect.
  for (const Edit& edit : edits) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(edit.kind, edit.key.text(), edit.value).toStdString());
    apply({QStringLiteral("%1 %2 %3").arg(QLatin1String(edit.kind), edit.key.text(), edit.value)});
    // Only integer settings are read back, since prefInt() has no use for the one "f" row. This
    // tells a value that the dialog refused or limited apart from one that was kept but did not
    // reach its target.
    if (QLatin1String(edit.kind) == QLatin1String("i"))
      EXPECT_EQ(QString::number(prefInt(prefs(), edit.key)), edit.value) << "the edit was not kept";
    edit.check(window);
  }
}

// Opening the preferences closes an open white-balance editor and frees the
// hide-all command; the slow-media table shows its volume type column only
// while folders are not handled the simple way.
TEST_F(PrefsApplyWindow, OpeningThemClosesTheWhiteBalanceEditorAndSetsTheVolumeColumn) {
  KMO_SetManualWB* wb = window.gui().manualWBDialog;
  ASSERT_NE(wb, nullptr);
  ASSERT_NE(action("HideAll"), nullptr);
  // Both values are tried on the same window, so the column has to be hidden in the first round
  // and shown again in the second.
  for (int simple : {1, 0}) {
    SCOPED_TRACE(simple);
    // Written straight into the settings: the column has to follow what is stored when the dialog
    // opens, without an edit made in it.
    prefs().ints[pref_key::SimpleFoldersHandling] = simple;
    // Each round first brings about the opposite of what is expected, an open editor and a
    // disabled command. Without this the second round would pass on what the first one left
    // behind.
    wb->show();
    action("HideAll")->setEnabled(false);
    // No edit is made, so whatever changes comes from running the preferences alone.
    apply({});
    EXPECT_FALSE(wb->isVisible());
    EXPECT_TRUE(action("HideAll")->isEnabled());
    KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
    ASSERT_NE(dialog, nullptr);
    QTableView* volumes = dialog->page<KMO_PrefsPagePerformance>()->prefixView;
    ASSERT_NE(volumes, nullptr);
    EXPECT_EQ(volumes->isColumnHidden(1), simple > 0);
  }
}

// Colour management edited: a display profile that cannot be read is
// reported and grades nothing; a readable one builds the processing
// profiles' maps, by either way of building them; turned off, nothing is
// graded.
TEST_F(PrefsApplyWindow, DisplayProfilesFollowTheColourManagementEdits) {
  KMO_ColourProfiles& display = window.displayController()->colourProfiles();
  QStringList messages;
  // Collects each report as "title: text" for the checks below. The callback refers to a local
  // list, so it may be called only while the test body runs; this test records nothing for
  // TearDown() to apply.
  display.colourMessage = [&](int, const QString& title, const QString& text) { messages << title + ": " + text; };
  const QDir dir(folder.path());
  // Two names for the same profile data. Going from one to the other changes the path, and with it
  // the label to expect, while the colours stay the same.
  ASSERT_TRUE(QFile::copy(QStringLiteral(":/icc/SRGB.icc"), dir.filePath("display.icc")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(":/icc/SRGB.icc"), dir.filePath("display2.icc")));
  // A reference to the grid's live block, so each check sees the state after the latest apply().
  // The maps are found by profile key, and the first two profiles are looked up as samples of the
  // whole set.
  const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  const QString srgb = KMO_RawProcessor::profileByIndex(0)->key, second = KMO_RawProcessor::profileByIndex(1)->key;

  const QString missing = dir.filePath("missing.icc");
  // All five settings go in with one acceptance, so the unreadable path is met once and exactly
  // one message is due. Split over several calls, the same path could be reported again.
  apply({"i " + pref_key::ColorManagement + " 1", "i " + pref_key::CMDefaultProfile + " 0",
         "i " + pref_key::CMWarnOnBadDisplayProfiles + " 1", "i " + pref_key::LegacyColordataInit + " 1",
         "s " + pref_key::CMManualProfilePath + " " + missing});
  // Fatal, because first() below needs a list that is not empty.
  ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('\n'));
  EXPECT_TRUE(messages.first().startsWith("Color profile problem: Cannot load color profile from " + missing))
      << qPrintable(messages.first());
  // The label names the profile that was asked for, even though it could not be loaded; it is no
  // sign of success. The missing map is.
  EXPECT_EQ(display.displayProfileLabel(), missing);
  EXPECT_FALSE(block.gradingTextures.contains(srgb));

  // Emptied so that the next check speaks of the coming apply() alone.
  messages.clear();
  apply({"s " + pref_key::CMManualProfilePath + " " + dir.filePath("display.icc")});
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  EXPECT_EQ(display.displayProfileLabel(), dir.filePath("display.icc"));
  // The profile is held whole: as many bytes as the file on disk has.
  EXPECT_EQ(display.displayProfileData().size(), QFileInfo(dir.filePath("display.icc")).size());
  EXPECT_TRUE(block.gradingTextures.contains(srgb)) << "built one by one";
  EXPECT_TRUE(block.gradingTextures.contains(second));
  EXPECT_TRUE(block.gradingEnabled);

  // With the legacy switch at 1 the maps were built one by one; at 0 they are built as a list. The
  // results to expect are the same, only the path differs.
  apply({"i " + pref_key::LegacyColordataInit + " 0", "s " + pref_key::CMManualProfilePath + " " + dir.filePath("display2.icc")});
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  EXPECT_EQ(display.displayProfileLabel(), dir.filePath("display2.icc"));
  EXPECT_TRUE(block.gradingTextures.contains(srgb)) << "built as a list";
  EXPECT_TRUE(block.gradingTextures.contains(second));

  // Turning management off must clear the switch that the drawing reads. Whether the maps
  // themselves are kept is not tested.
  apply({"i " + pref_key::ColorManagement + " 0"});
  EXPECT_FALSE(block.gradingEnabled);
  EXPECT_TRUE(messages.isEmpty());
}

// What the readers, the thumbnail database and the file-name cache are
// given follows each edit: the size limits, the database's flags and least
// decode time, the thumbnail and reading options, the pairing of files; the
// database's clear command is offered while the database is used.
TEST_F(PrefsApplyWindow, WhatTheReadersAreGivenFollowsEachEdit) {
  // The limits are published as a count in units of 2^20, so an edit of 11 is expected as 11 *
  // 1048576 = 11534336.
  const qint64 M = 1048576;
  // runtimeInt64() takes no window: the values read here are those the window has handed on for
  // its readers, not its own settings.
  auto published = [](int key) { return runtimeInt64(key); };
  // One 64-bit value carries two things: the flags in the upper half and the least decode time in
  // the lower, where the row for 123 masks it out. The cast to unsigned comes before the shift, so
  // zeros move in from the left even when the top bit is set.
  auto dbFlags = [&] { return quint64(published(GP_THUMB_DB)) >> 32; };
  KMO_FileNameCache* names = window.root().caches.fileNameCache();
  ASSERT_NE(names, nullptr);
  ASSERT_NE(window.root().caches.threadController(), nullptr);
  // The number of threads asked for, not the number running at the moment, so the rows need not
  // wait for threads to start or end.
  auto workers = [&] { return window.root().caches.threadController()->requestedThreads(THR_WORKER); };
  // Preview and full limits of each format get different numbers, 11 and 21 for PNG for example,
  // so a mix-up of the two would fail. Compression 2 must set the flag for 30 and leave the one
  // for 90 clear, which is why both bits are in its mask.
  const std::vector<Edit> edits = {
      {"i", pref_key::MaxPNGPreviewMpix, "11", [&](auto&) { EXPECT_EQ(published(GP_PNG_PREVIEW_LIMIT), 11 * M); }},
      {"i", pref_key::MaxPNGMpix, "21", [&](auto&) { EXPECT_EQ(published(GP_PNG_LIMIT), 21 * M); }},
      {"i", pref_key::MaxTIFFPreviewMpix, "13", [&](auto&) { EXPECT_EQ(published(GP_TIFF_PREVIEW_LIMIT), 13 * M); }},
      {"i", pref_key::MaxTIFFMpix, "23", [&](auto&) { EXPECT_EQ(published(GP_TIFF_LIMIT), 23 * M); }},
      {"i", pref_key::MaxHEICPreviewMpix, "17", [&](auto&) { EXPECT_EQ(published(GP_HEIC_PREVIEW_LIMIT), 17 * M); }},
      {"i", pref_key::MaxHEICMpix, "27", [&](auto&) { EXPECT_EQ(published(GP_HEIC_LIMIT), 27 * M); }},
      {"i", pref_key::TIFFSupportMode, "2", [&](auto&) { EXPECT_EQ(published(GP_TIFF_SUPPORT_MODE), 2); }},
      {"i", pref_key::MaxTIFFForRAWCheck, "19", [&](auto&) { EXPECT_EQ(published(GP_TIFF_RAW_CHECK_SIZE), 19 * M); }},
      {"i", pref_key::ThumbnailDatabasePixMinProcTime, "123",
       [&](auto&) { EXPECT_EQ(published(GP_THUMB_DB) & 0xffffffff, 123); }},
      {"i", pref_key::p_ThumbnailDatabaseUse, "0",
       [&](auto&) {
         // The mask leaves out the other flags in the same upper half, such as those for the
         // compression.
         EXPECT_EQ(dbFlags() & TDB_USE, 0u);
         EXPECT_FALSE(action("ClearThumbsDB")->isEnabled());
       }},
      {"i", pref_key::p_ThumbnailDatabaseUse, "1",
       [&](auto&) {
         EXPECT_EQ(dbFlags() & TDB_USE, quint64(TDB_USE));
         EXPECT_TRUE(action("ClearThumbsDB")->isEnabled());
       }},
      {"i", pref_key::ThumbnailDatabaseThumbCompression, "2",
       [&](auto&) { EXPECT_EQ(dbFlags() & (TDB_JPEG_30 | TDB_JPEG_90), quint64(TDB_JPEG_30)); }},
      {"i", pref_key::ThumbnailsAutoBright, "1", [&](auto&) { EXPECT_EQ(published(GP_THUMB_OPTIONS) & 0x2, 0x2); }},
      {"i", pref_key::ThumbnailsAutoBright, "0", [&](auto&) { EXPECT_EQ(published(GP_THUMB_OPTIONS) & 0x2, 0); }},
      {"i", pref_key::HQThumbnails, "1", [&](auto&) { EXPECT_EQ(published(GP_METADATA_OPTIONS) & 0x10, 0x10); }},
      {"i", pref_key::HQThumbnails, "0", [&](auto&) { EXPECT_EQ(published(GP_METADATA_OPTIONS) & 0x10, 0); }},
      {"i", pref_key::XMPPNGEnable, "1", [&](auto&) { EXPECT_EQ(published(GP_METADATA_OPTIONS) & 0x100, 0x100); }},
      {"i", pref_key::JoinRawAndJpeg, "1", [&](auto&) { EXPECT_EQ(names->joinFlags.load() & 1u, 1u); }},
      {"i", pref_key::JoinRawAndJpeg, "0", [&](auto&) { EXPECT_EQ(names->joinFlags.load() & 1u, 0u); }},
      {"i", pref_key::HEICJoinRAW, "1", [&](auto&) { EXPECT_EQ(names->joinFlags.load() & 2u, 2u); }},
      {"i", pref_key::HEICJoinRAW, "0", [&](auto&) { EXPECT_EQ(names->joinFlags.load() & 2u, 0u); }},
      // The metadata readers of the shown folder's volume.
      {"i", pref_key::ThumbnailPrefetchThreads2, "3", [&](auto&) { EXPECT_EQ(workers(), 3); }},
      {"i", pref_key::ThumbnailPrefetchThreads2, "5", [&](auto&) { EXPECT_EQ(workers(), 5); }},
  };
  ASSERT_NE(action("ClearThumbsDB"), nullptr);
  // A database opened again opens in the test's folder.
  restoreAtEnd("s", pref_key::p_ThumbnailDatabasePath);
  // Both settings are recorded before the first edit below. Recorded after it, the test's own
  // database path would be put back, and that path vanishes with the folder.
  restoreAtEnd("i", pref_key::p_ThumbnailDatabaseUse);
  apply({"s " + pref_key::p_ThumbnailDatabasePath + " " + QDir(folder.path()).filePath("db")});
  applyEach(edits);
}

// The panels, the XMP panel's buttons, the reject commands and what the
// readers are given of the XMP and EXIF settings follow each edit.
TEST_F(PrefsApplyWindow, PanelsButtonsAndRejectCommandsFollowEachEdit) {
  KMO_GI_XMPWindow* xmp = window.gui().xmpWindow;
  ASSERT_NE(xmp, nullptr);
  // The rows below reach for the button at index 1, which this makes sure of.
  ASSERT_EQ(xmp->labelButtons.size(), 6);
  QPushButton* reject = xmp->ratingButtons.at(0);
  const QList<KMO_DockWidget*> panels = window.findChildren<KMO_DockWidget*>();
  // Guards against an empty search: the loop over the panels would pass without looking at
  // anything if none were found.
  ASSERT_GE(panels.size(), 5);
  QAction* clearRejected = action("ClearRejected");
  ASSERT_NE(clearRejected, nullptr);
  // The setting is worded the other way round: NoTransparencyOutsideWindows at 1 expects false
  // here, at 0 true.
  auto panelsTranslucent = [&](bool translucent) {
    for (KMO_DockWidget* panel : panels) EXPECT_EQ(panel->opacityOutsideParent, translucent) << panel->objectName().toStdString();
  };
  // The global trash folder exists: a missing one is asked about in a box.
  for (const QString& key : {pref_key::GlobalTrashFolderName, pref_key::LocalTrashFolderName})
    restoreAtEnd("s", key);
  restoreAtEnd("i", pref_key::UseGlobalTrashFolder);
  // The folder must be there before its path goes into the settings, because a later row turns the
  // global trash folder on.
  ASSERT_TRUE(QDir(folder.path()).mkpath("trash"));
  // Known starting point for the table: XMP on, the custom label named Keeper, the global trash
  // folder off but already set to a folder that exists. The label and trash rows below depend on
  // it.
  apply({"i " + pref_key::UseXMP + " 1", "s " + pref_key::XmpCustomLabel1 + " Keeper",
         "i " + pref_key::UseGlobalTrashFolder + " 0",
         "s " + pref_key::GlobalTrashFolderName + " " + QDir(folder.path()).filePath("trash")});
  const std::vector<Edit> edits = {
      {"i", pref_key::NoTransparencyOutsideWindows, "1", [&](auto&) { panelsTranslucent(false); }},
      {"i", pref_key::NoTransparencyOutsideWindows, "0", [&](auto&) { panelsTranslucent(true); }},
      {"i", pref_key::UseGPSStatus, "0", [&](auto&) { EXPECT_FALSE(runtimeExifSettings().useGPS); }},
      {"i", pref_key::UseGPSStatus, "1", [&](auto&) { EXPECT_TRUE(runtimeExifSettings().useGPS); }},
      {"i", pref_key::GPSDataSource, "2", [&](auto&) { EXPECT_EQ(runtimeExifSettings().gpsDataSource, 2); }},
      {"i", pref_key::ShowXMPRejectButton, "0", [&](auto&) { EXPECT_TRUE(reject->isHidden()); }},
      {"i", pref_key::ShowXMPRejectButton, "1", [&](auto&) { EXPECT_FALSE(reject->isHidden()); }},
      {"i", pref_key::XMPReadonly, "1", [&](auto&) { EXPECT_FALSE(reject->isEnabled()); }},
      {"i", pref_key::XMPReadonly, "0", [&](auto&) { EXPECT_TRUE(reject->isEnabled()); }},
      // Turned off, the XMP panel goes; turned on again, it comes back.
      {"i", pref_key::UseXMP, "0", [&](auto&) { EXPECT_FALSE(xmp->manualVisible); }},
      {"i", pref_key::UseXMP, "1", [&](auto&) { EXPECT_TRUE(xmp->manualVisible); }},
      {"i", pref_key::XmpLabelStyle, "3",
       [&](auto&) {
         // The text Keeper comes from the apply() before the table; this row edits only the label
         // style.
         EXPECT_EQ(xmp->labelButtons.at(1)->toolTip(), "Set label to: Keeper");
         EXPECT_EQ(runtimeXMPConfig().labelStyle, 3);
       }},
      {"s", pref_key::LocalTrashFolderName, "_Culled",
       [&](auto&) {
         // The command carries the name of the local folder and is offered, as the global folder
         // is still off at this point.
         EXPECT_EQ(clearRejected->text(), "Clear _Culled subfolder");
         EXPECT_TRUE(clearRejected->isVisible());
         EXPECT_TRUE(clearRejected->isEnabled());
       }},
      {"i", pref_key::UseGlobalTrashFolder, "1",
       [&](auto&) {
         // With the global folder in use the command is withdrawn and its text returns to
         // _Rejected, although the local name is still set to _Culled.
         EXPECT_EQ(clearRejected->text(), "Clear _Rejected subfolder");
         EXPECT_FALSE(clearRejected->isVisible());
         EXPECT_FALSE(clearRejected->isEnabled());
       }},
  };
  applyEach(edits);
}

// The keys follow the feature switches edited in the dialog: the window
// takes the features the settings make, and a command of a feature group
// keeps its keys only while the features satisfy the group.
TEST_F(PrefsApplyWindow, KeysFollowTheFeatureSwitches) {
  const kmo_keyact_t& keyact = window.keyact();
  // Checks the rule and gathers the commands that have keys, in the order of the id list, so two
  // results can be compared directly. It has to use EXPECT: the fatal assertions return without a
  // value, which a lambda that returns a list does not allow.
  auto commandsWithKeys = [&] {
    // The features the window holds must equal those computed afresh from the stored settings.
    EXPECT_EQ(window.root().featureSet, quint32(makeFeaturesFromSettings(prefs())));
    QStringList withKeys;
    for (const QString& id : keyact.shortcuts.ids) {
      const KMO_ShortcutItem& item = keyact.shortcuts.items[id];
      QAction* a = keyact.action_map.value(id);
      // Left out are ids without a command and commands that belong to no feature group, since a
      // feature switch has no say over them.
      if (!a || item.groupMask == 0) continue;
      // The rule is tested in one direction only: an unsatisfied group must have no keys, while a
      // satisfied one may have none either, because a command need not have a key assigned.
      if (!menu_rules::featureMaskSatisfied(item.groupMask, window.root().featureSet))
        EXPECT_TRUE(a->shortcuts().isEmpty()) << id.toStdString();
      if (!a->shortcuts().isEmpty()) withKeys << id;
    }
    return withKeys;
  };
  struct Switch {
    QString key;
    int value;
    bool movesKeys;
  };
  // The last column tells whether the list of commands with keys differs from the one after the
  // row before. Starting with large jumps on, the first row repeats that and moves nothing, the
  // second turns them off and does, and the fourth turns them on again. The batch switch, in
  // between and at the end, must leave the list alone.
  const Switch switches[] = {
      {pref_key::EnableLargeJumps, 1, false},      {pref_key::EnableLargeJumps, 0, true},
      {pref_key::SingleFileKeysAsBatch, 1, false}, {pref_key::EnableLargeJumps, 1, true},
      {pref_key::SingleFileKeysAsBatch, 0, false},
  };
  // Fixes the starting point; the setting may have been saved either way by an earlier window.
  apply({"i " + pref_key::EnableLargeJumps + " 1"});
  QStringList before = commandsWithKeys();
  for (const Switch& s : switches) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(s.key).arg(s.value).toStdString());
    apply({QStringLiteral("i %1 %2").arg(s.key).arg(s.value)});
    const QStringList withKeys = commandsWithKeys();
    EXPECT_EQ(withKeys != before, s.movesKeys) << withKeys.join(' ').toStdString();
    // Each row is measured against its predecessor, not against the start.
    before = withKeys;
  }
}

// Focus peaking edited while it is shown: a kind still allowed takes the
// new opacity in the scene; a kind no longer allowed turns focus peaking
// off, with its command unchecked.
TEST_F(PrefsApplyWindow, ShownFocusPeakingFollowsTheAllowedKinds) {
  KMO_DisplayControls& controls = window.displayController()->controls();
  const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  QAction* edges = action("FocusPeakEdge");
  ASSERT_NE(edges, nullptr);
  // Switched on directly, so the tests below concern only what the preferences do to focus peaking
  // that is already shown.
  controls.setFocusPeaking(2);
  // Needed first: a QAction that is not checkable reports itself as unchecked whatever
  // setChecked() was told.
  edges->setCheckable(true);
  edges->setChecked(true);
  // Mode 14 still allows kind 2, so the kind stays and the scene takes the opacity.
  apply({"i " + pref_key::FPMode + " 14", "f " + pref_key::FocusPeakOpacity + " 0.25"});
  EXPECT_EQ(controls.focusPeaking(), 2);
  EXPECT_FLOAT_EQ(block.focusPeakOpacity, 0.25f);
  EXPECT_TRUE(block.displayFlags & DISPLAY_FLAG_EDGES);
  EXPECT_TRUE(edges->isChecked());

  // Mode 4 no longer allows kind 2. The new opacity arrives in the same acceptance but is not
  // passed on, so the scene keeps 0.25.
  apply({"i " + pref_key::FPMode + " 4", "f " + pref_key::FocusPeakOpacity + " 0.5"});
  EXPECT_EQ(controls.focusPeaking(), 0);
  EXPECT_FALSE(edges->isChecked());
  EXPECT_FLOAT_EQ(block.focusPeakOpacity, 0.25f) << "nothing shown takes the opacity";
}

// A theme previewed in the dialog and then cancelled: the window wears the
// previewed colours while the dialog is open and its own ones again after.
TEST_F(PrefsApplyWindow, ACancelledPreviewGivesTheWindowItsThemeBack) {
  QStatusBar* bar = window.gui().bottomBar.bar;
  ASSERT_NE(bar, nullptr);
  // Stored directly and then taken over by an empty apply(), so the colours noted next are those
  // of a theme the window really wears.
  prefs().ints[pref_key::InterfaceColor] = 1;
  apply({});
  const QString before = bar->styleSheet();
  const QString statusColour = window.root().style.styleTable.value(QStringLiteral("statusbar_color"));
  QString previewed;
  bool answered = false;
  QTimer poll;
  poll.setInterval(20);
  // The dialog holds up showPreferences() until it is closed, so the test has to act from inside
  // its event loop. The timer looks every 20 ms until the dialog is visible.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
    // Ticks before the dialog appears are passed over. The flag is set before anything else is
    // done, so a tick that arrives during the preview cannot start a second one.
    if (answered || !dialog->isVisible()) return;
    answered = true;
    // The signal is sent in place of a choice made by hand. The style sheet has to be read before
    // reject(), as cancelling brings the old one back.
    emit dialog->interfaceChanged({210, 5, 5});
    previewed = bar->styleSheet();
    dialog->reject();
  });
  poll.start();
  // KMO_PREFS_EDITS is not set here, so it is left to the timer to close the dialog.
  window.prefsController()->showPreferences();
  poll.stop();
  // Without an answer the previewed text would still be empty and would differ from the old style
  // sheet for the wrong reason.
  ASSERT_TRUE(answered);
  EXPECT_NE(previewed, before);
  EXPECT_EQ(bar->styleSheet(), before);
  EXPECT_EQ(window.root().style.styleTable.value(QStringLiteral("statusbar_color")), statusColour);
  EXPECT_EQ(prefs().ints.value(pref_key::InterfaceColor), 1);
}

// With a raw file shown and the keys acting on it alone, the XMP panel's
// controls follow the XMP switch, and the rotation commands follow it or,
// without XMP, their own switch.
TEST_F(PrefsApplyWindow, XmpAndRotationControlsFollowTheirSwitches) {
  KMO_GI_XMPWindow* xmp = window.gui().xmpWindow;
  ASSERT_NE(xmp, nullptr);
  ASSERT_NE(window.gui().bottomBar.rotateLeft, nullptr);
  QWidget* rotate = window.gui().bottomBar.rotateLeft;
  // The tooltip tells the two states apart: the invitation to edit is there only while XMP is on.
  const QString editable = "XMP/IPTC Title <p>Double-click to edit", fixed = "XMP/IPTC Title ";
  // Rotation is expected whenever one of the two switches is on. The last case repeats the first,
  // this time coming from XMP switched on, so turning it off is tested as well.
  struct Case {
    int useXMP, rotateWithoutXMP;
    bool xmpEnabled, rotation;
  } cases[] = {
      {0, 0, false, false},
      {0, 1, false, true},
      {1, 0, true, true},
      {0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useXMP << " " << c.rotateWithoutXMP);
    apply({"i " + pref_key::SingleFileKeysAsBatch + " 0", "i " + pref_key::UseXMP + QStringLiteral(" %1").arg(c.useXMP),
           "i " + pref_key::AllowRotationWOXMP + QStringLiteral(" %1").arg(c.rotateWithoutXMP)});
    // A switch of XMP opens the file again.
    ASSERT_TRUE(kmo::test::showsIdle(window, kmo::test::barsFile(folder.path(), 1)));
    // Looked at only once the file is shown again; before that the controls could still be in the
    // state of the reopening.
    EXPECT_EQ(xmp->titleLine->toolTip(), c.xmpEnabled ? editable : fixed);
    EXPECT_EQ(xmp->ratingButtons.at(2)->isEnabled(), c.xmpEnabled);
    EXPECT_EQ(rotate->isEnabled(), c.rotation);
  }
}

// The Lab and float conversion follows the colour management and the
// working space edited: both raw processors take the working space (sRGB
// while unmanaged) and the images' record, the thumbnail readers theirs.
TEST_F(PrefsApplyWindow, BothProcessorsAndTheThumbnailsTakeTheEditedConversion) {
  // Some cases turn colour management on, and the machine may lack a display profile. The message
  // is dropped, as only the conversion is tested here.
  window.displayController()->colourProfiles().colourMessage = [](int, const QString&, const QString&) {};
  // Exact comparison is right here: both records should come from the same calculation with the
  // same arguments. The four white values and the twelve of the matrix are compared as flat runs.
  auto same = [](const LAB2RGB_data_t& a, const LAB2RGB_data_t& b) {
    return a.gamma == b.gamma && a.useGammaTable == b.useGammaTable &&
           std::equal(&a.white[0], &a.white[0] + 4, &b.white[0]) &&
           std::equal(&a.matrix[0][0], &a.matrix[0][0] + 12, &b.matrix[0][0]);
  };
  struct Case {
    int managed, space, thumbnails;
  } cases[] = {{1, 2, 3}, {1, 1, 0}, {0, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.managed << " " << c.space << " " << c.thumbnails);
    apply({QStringLiteral("i %1 %2").arg(pref_key::ColorManagement).arg(c.managed),
           QStringLiteral("i %1 %2").arg(pref_key::RAWInternalProfile).arg(c.space),
           QStringLiteral("i %1 %2").arg(pref_key::CMProfileForThumbnails).arg(c.thumbnails)});
    // The expected record is built from the edited space even when management is off, because that
    // state is an argument of its own. The processors' output space, in contrast, is expected as 0
    // then: the last case edits 3 and must find 0.
    const LAB2RGB_data_t images = LAB2RGB_data_t::getLabAndFloatConversionData(c.space, c.managed > 0, false);
    for (KMO_RawProcessor* proc : processors()) {
      EXPECT_TRUE(same(proc->labConversion, images));
      EXPECT_EQ(proc->outputColorSpace, c.managed > 0 ? c.space : 0) << "the working space";
    }
    // The thumbnail setting is one higher than the space it selects, and 0 selects space 0 too: 3
    // gives 2, 0 gives 0 and 2 gives 1.
    const LAB2RGB_data_t thumbs =
        LAB2RGB_data_t::getLabAndFloatConversionData(c.thumbnails > 0 ? c.thumbnails - 1 : 0, c.managed > 0, true);
    EXPECT_TRUE(same(runtimeConversionData(), thumbs));
  }
}

// An edit that needs the raw data decoded again opens the shown file again
// in place: the view's centre is kept for it and the same file comes back.
TEST_F(PrefsApplyWindow, AnEditThatNeedsTheRawDataAgainReopensTheShownFileInPlace) {
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);
  // Brought to 0 or 1, so that 1 - ble below is the opposite. If it is 1, the loop applies 0 and
  // then 1: each step is a real change, and the setting ends as it began.
  const int ble = prefInt(prefs(), pref_key::UseAdobeBLE) > 0 ? 1 : 0;
  for (int value : {1 - ble, ble}) {
    SCOPED_TRACE(value);
    const QPointF centre = scene->viewCenter();
    kmo_gui_t& gui = window.stateForTest().gui;
    // A marker no view centre is expected to have. It shows that the centre was written anew, even
    // if it equals the one remembered before.
    gui.rememberedViewCenter[0] = gui.rememberedViewCenter[1] = -12345;
    apply({QStringLiteral("i %1 %2").arg(pref_key::UseAdobeBLE).arg(value)});
    EXPECT_DOUBLE_EQ(window.gui().rememberedViewCenter[0], centre.x());
    EXPECT_DOUBLE_EQ(window.gui().rememberedViewCenter[1], centre.y());
    EXPECT_TRUE(kmo::test::showsIdle(window, kmo::test::barsFile(folder.path(), 1)));
  }
  // An edit that needs nothing decoded leaves the remembered centre alone.
  window.stateForTest().gui.rememberedViewCenter[0] = -12345;
  // The wheel setting changes nothing in the decoded data, so the marker must survive.
  apply({"i " + pref_key::WheelDelta + " 210"});
  EXPECT_DOUBLE_EQ(window.gui().rememberedViewCenter[0], -12345);
}

// The focus peaking buttons of the bottom bar wear the marker colours
// edited: one colour for both, then another for the details.
TEST_F(PrefsApplyWindow, TheFocusPeakingButtonsWearTheEditedMarkerColours) {
  QWidget* edges = window.gui().bottomBar.focusPeakEdges;
  QWidget* details = window.gui().bottomBar.focusPeakDetails;
  ASSERT_TRUE(edges && details);
  // One colour for both buttons gives equal style sheets, the basis for the comparisons that
  // follow.
  apply({"i " + pref_key::FP_EdgeColor + " 1", "i " + pref_key::FP_DetailColor + " 1"});
  const QString one = edges->styleSheet();
  EXPECT_EQ(details->styleSheet(), one);
  apply({"i " + pref_key::FP_DetailColor + " 4"});
  EXPECT_EQ(edges->styleSheet(), one);
  EXPECT_NE(details->styleSheet(), one);
  // Equal again at colour 4: the sheet depends on the colour and not on which button wears it.
  apply({"i " + pref_key::FP_EdgeColor + " 4"});
  EXPECT_EQ(edges->styleSheet(), details->styleSheet());
  EXPECT_NE(edges->styleSheet(), one);
}

// The favourite folders wear the built-in icons while they are chosen, the
// white ones with a dark interface and the plain ones with a light one.
TEST_F(PrefsApplyWindow, TheFavouriteFoldersWearTheChosenIcons) {
  ASSERT_TRUE(window.gui().foldersWindow && window.gui().foldersWindow->favoritePanel);
  const KMO_FavoriteFolderModel& model = *window.gui().foldersWindow->favoritePanel->model;
  // Both settings are fixed together, so the provider noted next is the one used with the built-in
  // icons off.
  apply({"i " + pref_key::InterfaceColor + " 1", "i " + pref_key::UseBuiltinFoldersIcons + " 0"});
  const QFileIconProvider* system = model.currentIconProvider();
  apply({"i " + pref_key::UseBuiltinFoldersIcons + " 1"});
  const QFileIconProvider* white = model.currentIconProvider();
  EXPECT_NE(white, system);
  apply({"i " + pref_key::UseBuiltinFoldersIcons + " 0"});
  EXPECT_EQ(model.currentIconProvider(), system);
  // While the built-in icons are off, the interface colour alone must not change the provider.
  apply({"i " + pref_key::InterfaceColor + " 5"});
  EXPECT_EQ(model.currentIconProvider(), system);
  apply({"i " + pref_key::UseBuiltinFoldersIcons + " 1"});
  const QFileIconProvider* plain = model.currentIconProvider();
  EXPECT_NE(plain, system);
  EXPECT_NE(plain, white);
  // The switch stays on and only the colour changes. The pointers are compared, so going back to
  // the dark interface must bring back the same provider object and not a new one like it.
  apply({"i " + pref_key::InterfaceColor + " 1"});
  EXPECT_EQ(model.currentIconProvider(), white);
}

// The external editors' command opens the preferences on their section;
// the plain command opens them where they were left.
TEST_F(PrefsApplyWindow, TheExternalEditorsCommandOpensOnTheirSection) {
  const QString path = QDir(folder.path()).filePath(QStringLiteral("edits.txt"));
  QFile file(path);
  // An empty file makes the dialog accept itself without an edit. apply() is not used because it
  // clears the variable after one call, and here it has to last for two.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  file.close();
  qputenv("KMO_PREFS_EDITS", path.toLocal8Bit());
  KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
  // Stands for the section the user left the dialog on.
  dialog->pageStack->setCurrentIndex(2);
  window.prefsController()->showPreferences();
  EXPECT_EQ(dialog->pageStack->currentIndex(), 2);
  window.prefsController()->showPreferencesEP();
  EXPECT_EQ(dialog->pageStack->currentIndex(), KMO_Prefs_Dialog::externalEditorsSection);
  // The list of sections and the stack of pages must move together.
  EXPECT_EQ(dialog->sectionList->currentRow(), KMO_Prefs_Dialog::externalEditorsSection);
  qunsetenv("KMO_PREFS_EDITS");
}

// The screen sharpening edited while two grid windows are shown: each shown
// window's sharpener takes the new amounts and drops its second setting when
// that is turned off, as the primary one does; the hidden third keeps none.
TEST_F(PrefsApplyWindow, SharpeningEditsReachEveryShownGridWindow) {
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  grid.caps.frameBuffers = true;
  grid.setMultiWindowState(2, false, false, false);
  // Both windows need a ready context and an initialised scene first, since the sharpening
  // programs checked below can only be built then.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(kmo::test::waitForContext(grid.glWidget(i)));
    ASSERT_TRUE(kmo::test::waitFor([&] { return grid.scene(i)->glInitialised; }, 20000)) << i;
  }
  // The amounts are edited in percent and held as factors: 100 becomes 1.0 and 150 becomes 1.5.
  apply({"i " + pref_key::OnScreenUSMEnable + " 1", "i " + pref_key::OnScreenUSM2Enable + " 1",
         "i " + pref_key::OnScreenUSMAmount + " 100", "i " + pref_key::OnScreenUSM2Amount + " 150",
         "f " + pref_key::OnScreenUSMRadius + " 1.0", "f " + pref_key::OnScreenUSM2Radius + " 2.0"});
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const KMO_Sharpener& s = grid.scene(i)->sharpener;
    EXPECT_NE(s.sharpenProgram, nullptr);
    // Index of the last setting in use: 1 with both on, 0 when only the first remains.
    EXPECT_EQ(s.lastSettingIndex, 1);
    EXPECT_FLOAT_EQ(s.amounts[0], 1.0f);
    EXPECT_FLOAT_EQ(s.amounts[1], 1.5f);
  }
  // The third scene exists although its window is hidden, so it can be asked, and it must not have
  // built a program.
  EXPECT_EQ(grid.scene(2)->sharpener.sharpenProgram, nullptr);

  // Only the first amount is checked after this, since the second setting is out of use.
  apply({"i " + pref_key::OnScreenUSMAmount + " 50", "i " + pref_key::OnScreenUSM2Enable + " 0"});
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const KMO_Sharpener& s = grid.scene(i)->sharpener;
    EXPECT_EQ(s.lastSettingIndex, 0);
    EXPECT_FLOAT_EQ(s.amounts[0], 0.5f);
  }
  EXPECT_EQ(grid.scene(2)->sharpener.sharpenProgram, nullptr);
}

// A Qt message handler is a plain function and cannot capture a local list, so the list is reached
// through this pointer. While it is null, messages are dropped.
QStringList* logged = nullptr;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (logged) logged->append(text);
}

// Colour management turned on tests the scenes' filtering again, once; an
// apply that leaves it on does not.
TEST_F(PrefsApplyWindow, TurningColourManagementOnTestsTheFilteringOnce) {
  // A display profile this machine lacks is reported here, not in a box.
  window.displayController()->colourProfiles().colourMessage = [](int, const QString&, const QString&) {};
  QStringList messages;
  apply({"i " + pref_key::ColorManagement + " 0"});
  // Turned off, whatever the window did with it since.
  prefs().ints[pref_key::ColorManagement] = 0;
  // Set before the handler is installed and cleared after the old handler is back, so the handler
  // does not miss its list.
  logged = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
  apply({"i " + pref_key::ColorManagement + " 1"});
  // Counts entries equal to the whole text; a message that merely contains it would not count.
  const int tests = int(messages.count(QStringLiteral("Starting ANISO test")));
  // Kept for the failure text, because the list is emptied before the second apply().
  const QStringList turningOn = messages;
  messages.clear();
  // The same edit once more: on stays on, so no further test is due.
  apply({"i " + pref_key::ColorManagement + " 1"});
  const int again = int(messages.count(QStringLiteral("Starting ANISO test")));
  qInstallMessageHandler(previous);
  logged = nullptr;
  EXPECT_EQ(tests, 1) << qPrintable(turningOn.join("\n"));
  EXPECT_EQ(again, 0);
}

}  // namespace
}  // namespace gl_prefs_apply_window_gl_test
