// The main window's current file and folder, the no-file state, the bottom
// bar's texts, the grid's control overrides, the EXIF panel's retry and the
// RAW probe, on a constructed window with files in temporary folders.
#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QImage>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/base/kmo_undo_stack.h"
#include "fileops/control/fileops_controller.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "culling/control/culling_controller.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/exif/exif_record_builder.h"
#include "panels/kmo_exif_window.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "tests/support/wait_events.h"
#include "thumbnails/base/selection_stats_same.h"
#include "thumbnails/thumbnail_data.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/date_range_filter.h"
#include "panels/kmo_histogram_window.h"
#include "views/kmo_view_grid.h"
#include "window/base/image_kind_controls.h"
#include "views/kmo_view_group_container.h"
#include "vocab/pref_keys.h"
#include "window/image_controls.h"
#include "window/shown_file.h"
#include "window/status_texts.h"
#include "xmp/xmp_data.h"

namespace {

// Keeps the event loop running for at least ms milliseconds, so timers and queued calls that fall
// due during the wait are delivered too, which a single processEvents call would miss. The last
// round can overshoot the time by its own length.
void pumpEvents(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns as soon as nothing is pending, so without this pause an idle wait
    // would spin the processor.
    QThread::msleep(5);
  }
}

// An uncompressed 4 x 4 RGB TIFF of 8-bit samples.
QByteArray plainRgbTiff() {
  // The offsets computed below are only right if the bytes are appended in exactly this order:
  // header, directory, next-directory offset, sample sizes, pixels.
  QByteArray b;
  // Low byte first, to match the "II" mark. The 32-bit writer sends its low half first for the
  // same reason.
  auto u16 = [&b](quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
  auto u32 = [&](quint32 v) {
    u16(quint16(v & 0xffff));
    u16(quint16(v >> 16));
  };
  // With the directory at 8 and nine 12-byte entries, bitsAt is 8 + 2 + 108 + 4 = 122 and dataAt
  // is 122 + 6 = 128. The whole file is then 128 + 48 = 176 bytes. Adding an entry means raising
  // the count here, or both offsets point at the wrong bytes.
  const quint32 ifd = 8, entries = 9, bitsAt = ifd + 2 + entries * 12 + 4, dataAt = bitsAt + 6;
  b.append("II");
  u16(42);
  u32(ifd);
  u16(entries);
  // Writes one 12-byte directory entry. A 16-bit value may be passed through the 32-bit value
  // field because in little-endian order its two bytes come first, where a reader expects them.
  auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
    u16(tag);
    u16(type);
    u32(count);
    u32(value);
  };
  // TIFF wants the entries in ascending tag order, so a new one has to be put in its place and not
  // at the end.
  entry(256, 3, 1, 4);
  entry(257, 3, 1, 4);
  // Three 16-bit sample sizes take 6 bytes and do not fit the 4-byte value field, so the entry
  // holds their offset instead.
  entry(258, 3, 3, bitsAt);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 2);
  entry(273, 4, 1, dataAt);
  entry(277, 3, 1, 3);
  entry(278, 3, 1, 4);
  // The strip's byte count is 4 x 4 pixels x 3 samples = 48, and must equal the number of pixel
  // bytes appended at the end.
  entry(279, 4, 1, 48);
  // A zero offset ends the chain of directories. These are the last 4 bytes counted in bitsAt.
  u32(0);
  u16(8);
  u16(8);
  u16(8);
  b.append(QByteArray(48, char(0x80)));
  return b;
}

// Gives each test a newly constructed main window and two empty folders, A and B, in a temporary
// folder. The window is built as a member, so it already exists when SetUp runs, and a fatal
// failure in SetUp keeps the test body from running.
class CurrentFileWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.openingRoad());
    // Noted before a test body can move the working folder. TearDown goes back to it before the
    // members are destroyed, so the temporary folder is no longer the working folder when it is
    // removed.
    workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir(root.path()).mkpath("A"));
    ASSERT_TRUE(QDir(root.path()).mkpath("B"));
    folderA = QDir(root.path()).filePath("A");
    folderB = QDir(root.path()).filePath("B");
  }
  // setCurrentFile changes the process's working folder.
  void TearDown() override { QDir::setCurrent(workingFolder); }

  // A live reference into the opening road's state. Tests write through it to set up a situation
  // directly, without the side effects of setCurrentFile.
  KMO_OpeningState& state() { return window.openingRoad()->state(); }

  // Leaves a file of zero bytes, closed when f goes out of scope. The tests that use it depend on
  // its path, name and extension, not on content. A second call with the same name gives the same
  // path.
  QString makeFile(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
  }

  // Puts a one-item record straight on the undo stack without any file operation having run, so a
  // test can tell from the stack's size whether records survive a folder change.
  void pushUndoFor(const QString& path) {
    KMO_Undo_record record;
    record.type = 1;
    KMO_Undo_item item;
    item.path = path;
    record.items << item;
    window.fileOpsController()->undo().storeUndo(record);
  }

  // Declared before the window on purpose: members are destroyed in reverse order, so the window
  // is gone before this object deletes the folders and files it may still refer to.
  QTemporaryDir root;
  QString workingFolder, folderA, folderB;
  KMO_MainWindow window;
};

TEST_F(CurrentFileWindow, AnotherFolderMovesTheWorkingFolderAndDropsItsUndoRecords) {
  // With this preference on, a change of folder is expected to empty the undo stack. The last part
  // of the test switches it off and expects the opposite.
  window.stateForTest().prefs.ints[pref_key::UndoClearOnFolderChange] = 1;
  window.foldersController()->foldersOpened();  // the folder tree starts with its panel
  const QString a1 = makeFile(folderA, "a1.dng");
  window.shownFile().setCurrentFile(a1, 0);
  EXPECT_EQ(state().currentFile, a1);
  EXPECT_EQ(state().currentFolder, folderA);
  // The system reports the working folder with symbolic links resolved, and a temporary folder may
  // be reached through one, so the expected path is made canonical as well.
  EXPECT_EQ(QDir::currentPath(), QDir(folderA).canonicalPath());

  // Pushed only after the move into A, so that the later move to B is the first folder change that
  // can drop it.
  pushUndoFor(a1);
  // The same folder, in other letter case, changes nothing.
  window.shownFile().setCurrentFile(makeFile(folderA, "a2.dng"), 0);
  EXPECT_EQ(window.fileOpsController()->undo().stack().size(), 1);
  // The upper-case spelling is a marker. If the comparison minded letter case, the next call would
  // take A for a new folder and write its real spelling over this one.
  state().currentFolder = folderA.toUpper();
  window.shownFile().setCurrentFile(QDir(folderA).filePath("a2.dng"), 0);
  EXPECT_EQ(state().currentFolder, folderA.toUpper());
  // Puts the real spelling back, so the move to B starts from an ordinary state.
  state().currentFolder = folderA;

  window.shownFile().setCurrentFile(makeFile(folderB, "b1.dng"), 0);
  EXPECT_EQ(state().currentFolder, folderB);
  EXPECT_EQ(QDir::currentPath(), QDir(folderB).canonicalPath());
  // The folder tree's marked row moved with it.
  ASSERT_TRUE(window.root().foldersData);
  // Reads the path of the folder tree's current row afresh at each call, as the polling below
  // needs.
  const auto marked = [&] {
    return window.root().foldersData->pathOf(window.root().foldersData->view->currentIndex());
  };
  // The tree may reach the new row only after further events, so the check polls for up to 10
  // seconds and prints the row it ended on if that fails.
  EXPECT_TRUE(kmo::test::waitFor([&] { return marked() == folderB; }, 10000)) << qPrintable(marked());
  EXPECT_EQ(window.fileOpsController()->undo().stack().size(), 0);
  // An empty stack is not enough: the menu action has to follow it, or the user could still choose
  // an undo with nothing behind it.
  QAction* undo = window.keyact().action_map.value("UndoFileOp");
  ASSERT_TRUE(undo);
  EXPECT_FALSE(undo->isEnabled());

  // Kept when the preference is off.
  window.stateForTest().prefs.ints[pref_key::UndoClearOnFolderChange] = 0;
  // This record is made while B is the current folder, so the move back to A is again a real
  // folder change and only the preference can explain that the record stays.
  pushUndoFor(QDir(folderB).filePath("b1.dng"));
  window.shownFile().setCurrentFile(QDir(folderA).filePath("a1.dng"), 0);
  EXPECT_EQ(state().currentFolder, folderA);
  EXPECT_EQ(window.fileOpsController()->undo().stack().size(), 1);

  // No file: the name is gone, and with an empty list the folder too.
  window.shownFile().setCurrentFile(QString(), 3);
  EXPECT_TRUE(state().currentFile.isEmpty());
  EXPECT_TRUE(state().currentFolder.isEmpty());
}

TEST_F(CurrentFileWindow, NoFileWaitsForTheInterfaceAndLeavesNoNameOfAnUnloadedFile) {
  const QString a1 = makeFile(folderA, "a1.dng");
  // While startupState is 0, noFile has to leave the state alone. The name and index set here are
  // the markers that show it did.
  window.root().startupState = 0;
  state().currentFile = a1;
  state().currentImageIndex = 1;
  window.shownFile().noFile(0, false);
  EXPECT_EQ(state().currentFile, a1);
  EXPECT_EQ(state().currentImageIndex, 1);

  window.root().startupState = 1;
  state().currentFolder = folderA;
  // Fills both the bottom bar's file name and the window title, so that their clearing below can
  // be seen.
  window.root().statusTexts.updateStatusBarFilename(false, QStringLiteral("a1.dng"));
  ASSERT_TRUE(window.gui().bottomBar.fileName);
  EXPECT_EQ(window.gui().bottomBar.fileName->text(), "a1.dng");
  EXPECT_EQ(window.windowTitle(), "a1.dng");
  // A kept activation with no selected grid file to name: the names of the
  // unloaded file go as well (a folder without files, say).
  window.shownFile().noFile(0, true);
  EXPECT_TRUE(state().currentFile.isEmpty());
  EXPECT_EQ(state().currentImageIndex, -1);
  EXPECT_TRUE(window.gui().bottomBar.fileName->text().isEmpty());
  // With no file the title falls back to the bare program name.
  EXPECT_EQ(window.windowTitle(), "Kelmora");

  // The call before has already emptied the texts, so they are filled again. Otherwise the checks
  // after the second noFile, now with false as its last argument, would pass without it doing
  // anything.
  window.root().statusTexts.updateStatusBarFilename(false, QStringLiteral("a1.dng"));
  window.shownFile().noFile(0, false);
  EXPECT_TRUE(window.gui().bottomBar.fileName->text().isEmpty());
  EXPECT_TRUE(window.gui().bottomBar.folderName->text().isEmpty());
  EXPECT_EQ(window.windowTitle(), "Kelmora");
  QAction* unload = window.keyact().action_map.value("UnloadFile");
  ASSERT_TRUE(unload);
  // The actions must agree with the state: there is nothing to unload and no image whose
  // overexposure could be shown.
  EXPECT_FALSE(unload->isEnabled());
  EXPECT_FALSE(window.keyact().action_map.value("OverExposure")->isEnabled());
}

// A file that opened with no image to show (one the program cannot
// process) is still the shown file: the title and the bar name it.
TEST_F(CurrentFileWindow, AFileWithNoImageToShowIsNamedInTheTitleAndTheBar) {
  window.root().startupState = 1;
  const QString a1 = makeFile(folderA, "a1.x3f");
  state().currentFolder = folderA;
  state().currentFile = a1;
  // An empty name with the clear flag off makes the method fall back on the state's current file,
  // shown without its folder. With the flag on, as in the last step, the title is cleared although
  // the state still holds that file.
  window.root().statusTexts.updateStatusBarFilename(false, QString());
  EXPECT_EQ(window.windowTitle(), "a1.x3f");
  ASSERT_TRUE(window.gui().bottomBar.fileName);
  EXPECT_EQ(window.gui().bottomBar.fileName->text(), "a1.x3f");
  // Clearing still clears.
  window.root().statusTexts.updateStatusBarFilename(true, QString());
  EXPECT_EQ(window.windowTitle(), "Kelmora");
}

// Calls setGridControls in three situations: window not shown, window shown with the image page in
// front, and grid really visible. Only the third may change anything, so the controls are first
// put in the state opposite to the one the grid gives them.
TEST_F(CurrentFileWindow, GridControlsChangeNothingWhileTheWindowOrGridIsHidden) {
  QAction* oe = window.keyact().action_map.value("OverExposure");
  QAction* peak = window.keyact().action_map.value("FocusPeak");
  ASSERT_TRUE(oe && peak);
  oe->setEnabled(true);
  peak->setEnabled(true);
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.exposureMinus && bb.exposurePlus && bb.exposureValue);
  for (QWidget* w : {static_cast<QWidget*>(bb.exposureMinus), static_cast<QWidget*>(bb.exposurePlus),
                     static_cast<QWidget*>(bb.exposureValue)})
    w->setEnabled(true);
  bb.exposureValue->setText(QStringLiteral("+0.3"));
  // Page 1 of the central stack holds the grid, yet the window itself has not been shown, so the
  // grid is not visible and the call must do nothing.
  window.gui().centralStack->setCurrentIndex(1);
  window.imageControls().setGridControls();
  EXPECT_TRUE(oe->isEnabled());
  EXPECT_TRUE(peak->isEnabled());
  EXPECT_TRUE(bb.exposurePlus->isEnabled());

  window.resize(1200, 800);
  window.show();
  // Now the window is on screen but page 0, the image, is in front, which is the other way for the
  // grid to be hidden.
  window.gui().centralStack->setCurrentIndex(0);
  pumpEvents(50);
  window.imageControls().setGridControls();
  EXPECT_TRUE(oe->isEnabled());

  // What the grid takes away, as an image leaves it.
  ASSERT_TRUE(bb.zoomRatio && bb.zoomIn && bb.zoomOut);
  bb.zoomRatio->setText(QStringLiteral("50%"));
  for (QWidget* w : {static_cast<QWidget*>(bb.zoomRatio), static_cast<QWidget*>(bb.zoomIn),
                     static_cast<QWidget*>(bb.zoomOut)})
    w->setEnabled(true);
  // The same list drives both the preparation here and the check after the call, so a submenu
  // added to it is covered without a change to this test.
  for (int place : kmo_gridDisabledSubmenus()) {
    ASSERT_TRUE(window.keyact().submenus.value(place)) << place;
    window.keyact().submenus.value(place)->setEnabled(true);
  }
  QAction* hideAll = window.keyact().action_map.value("HideAll");
  ASSERT_TRUE(hideAll);
  // HideAll goes the other way from the rest: the grid turns it on, so it starts disabled.
  hideAll->setEnabled(false);
  // The stepped contrast and the white balance dialog of the image go too.
  window.stateForTest().prefs.ints[pref_key::ToneCurveType] = 5;
  QAction* moreContrast = window.keyact().action_map.value("IncreaseContrast");
  ASSERT_TRUE(moreContrast && window.gui().manualWBDialog);
  moreContrast->setEnabled(true);
  window.gui().manualWBDialog->show();
  window.gui().centralStack->setCurrentIndex(1);
  pumpEvents(50);
  // Guards the third case. If the grid were still hidden the call would do nothing, and the
  // failures below would point at the wrong cause.
  ASSERT_TRUE(window.gui().gridContainer->isVisible());
  window.imageControls().setGridControls();
  EXPECT_FALSE(moreContrast->isEnabled());
  EXPECT_FALSE(window.keyact().action_map.value("DecreaseContrast")->isEnabled());
  EXPECT_FALSE(window.gui().manualWBDialog->isVisible());
  EXPECT_TRUE(bb.zoomRatio->text().isEmpty());
  EXPECT_FALSE(bb.zoomRatio->isEnabled());
  EXPECT_FALSE(bb.zoomIn->isEnabled());
  EXPECT_FALSE(bb.zoomOut->isEnabled());
  for (int place : kmo_gridDisabledSubmenus()) EXPECT_FALSE(window.keyact().submenus.value(place)->isEnabled()) << place;
  EXPECT_TRUE(hideAll->isEnabled());
  EXPECT_FALSE(oe->isEnabled());
  EXPECT_FALSE(peak->isEnabled());
  // The grid shows no image: the exposure controls are off and say so.
  EXPECT_FALSE(bb.exposureMinus->isEnabled());
  EXPECT_FALSE(bb.exposurePlus->isEnabled());
  EXPECT_FALSE(bb.exposureValue->isEnabled());
  // Replaces the "+0.3" set at the start, so no exposure value of an earlier image stays readable
  // over the grid.
  EXPECT_EQ(bb.exposureValue->text(), QStringLiteral("N/A"));
  ASSERT_TRUE(window.gui().bottomBar.wbTuneButton);
  EXPECT_EQ(window.gui().bottomBar.wbTuneButton->toolTip(), "White balance tune disabled: not a RAW image");
  EXPECT_TRUE(window.gui().bottomBar.wbTuneButton->text().isEmpty());
  // The zoom actions keep the state of the last image.
  EXPECT_TRUE(window.keyact().action_map.value("ZoomIn")->isEnabled() ==
              window.keyact().action_map.value("ZoomOut")->isEnabled());
  window.hide();
}

// An unsupported file puts its message over the image; hiding it, as every
// displayed image does, shows the image page again.
// No file in a folder that lists none: the folder goes too and the paging
// streak starts again; in a folder that lists files both stay.
TEST_F(CurrentFileWindow, NoFileInAnEmptyListForgetsTheFolderAndThePagingStreak) {
  const QString a1 = makeFile(folderA, "a1.dng");
  // The two passes differ only in whether the thumbnail model lists a file. The first ends with an
  // empty folder, so the second has to get it back from setCurrentFile before its result means
  // anything, which the ASSERT in the loop makes sure of.
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "files listed" : "no files listed");
    DualFileInfoList files;
    if (listed) files << DualFileInfo(QFileInfo(a1));
    QList<DualFileInfo> sortMissing, filterMissing;
    thumbnail_data_t* thumbs = window.thumbnailData();
    thumbs->model->setDataList(files, true, thumbs->decoder, 1, sortMissing, filterSettings(), filterMissing,
                               dateRangeFilter(), false, false);
    window.shownFile().setCurrentFile(a1, 0);
    ASSERT_EQ(state().currentFolder, folderA);
    // Any value but 0 would do. It shows whether the streak was reset: 5 becomes 0 with an empty
    // list and stays 5 with a listed file.
    state().prefetchStreak = 5;
    window.shownFile().setCurrentFile(QString(), 0);
    EXPECT_TRUE(state().currentFile.isEmpty());
    EXPECT_EQ(state().currentFolder, listed ? folderA : QString());
    EXPECT_EQ(state().prefetchStreak, listed ? 5 : 0);
  }
}

TEST_F(CurrentFileWindow, UnsupportedImageMessageStandsOverTheImageUntilHidden) {
  window.resize(1200, 800);
  window.show();
  pumpEvents(50);
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  // The container's page 0 is the image and page 1 the message, so the current index tells which
  // of the two the user sees.
  QStackedWidget* pages = grid.container(-1)->pages;
  ASSERT_TRUE(pages);
  KMO_HistogramWindow* histogram = window.gui().histogramWindow;
  ASSERT_TRUE(histogram);
  // Both flags start opposite to what unsupportedImage should leave, so each check below needs a
  // real change.
  histogram->showHint = true;
  histogram->disabled = false;
  window.shownFile().unsupportedImage(QStringLiteral("Unsupported file"), QString());
  EXPECT_EQ(grid.messageLabel->text(), QStringLiteral("Unsupported file"));
  EXPECT_EQ(pages->currentIndex(), 1);
  // The histogram is off, without the hint to read the file.
  EXPECT_TRUE(histogram->disabled);
  EXPECT_FALSE(histogram->showHint);
  // Hiding has to do both things: empty the text and bring the image page back. A cleared text
  // alone would leave an empty message page over the image.
  grid.hideMessage();
  EXPECT_TRUE(grid.messageLabel->text().isEmpty());
  EXPECT_EQ(pages->currentIndex(), 0);
  window.hide();
}

TEST_F(CurrentFileWindow, ImageKindStatesAndTheRotationIndicator) {
  // No image: the raw-only controls off, focus peaking on.
  state().currentImageIndex = -1;
  window.imageControls().setJPEGRAWACtions();
  EXPECT_FALSE(window.keyact().action_map.value("OverExposure")->isEnabled());
  EXPECT_FALSE(window.keyact().action_map.value("WhiteBalance")->isEnabled());
  EXPECT_TRUE(window.keyact().action_map.value("FocusPeak")->isEnabled());

  KMO_BB_VariableTextButton* indicator = window.gui().bottomBar.rotationAngle;
  ASSERT_TRUE(indicator);
  // The indicator takes an orientation code, not an angle: 6 reads as 90 with a degree sign, 5 as
  // 90F.
  window.root().statusTexts.updateStatusBarRotation(6);
  EXPECT_EQ(indicator->text(), QStringLiteral("90") + QChar(0x00B0));
  // The load time of -1 does not hold back the rotation that comes with it, so the text changes
  // from code 6 to code 5.
  window.root().statusTexts.updateStatusBar(-1.0f, 5);
  EXPECT_EQ(indicator->text(), "90F");
  // Batch mode covers the text with dashes. Switching it off brings back 90F although no code is
  // passed, so the last rotation has to be remembered meanwhile.
  window.root().statusTexts.updateStatusBarRotationBatch(true);
  EXPECT_EQ(indicator->text(), "---");
  window.root().statusTexts.updateStatusBarRotationBatch(false);
  EXPECT_EQ(indicator->text(), "90F");
  // A load time with rotation 0 shows the unrotated state; a negative
  // rotation leaves the indicator as it was.
  window.root().statusTexts.updateStatusBarRotation(0);
  const QString unrotated = indicator->text();
  ASSERT_NE(unrotated, "90F");
  // Code 5 is shown first so that the following 0 has something to replace. The second pair
  // repeats this with -1, where 90F must survive.
  window.root().statusTexts.updateStatusBarRotation(5);
  window.root().statusTexts.updateStatusBar(-1.0f, 0);
  EXPECT_EQ(indicator->text(), unrotated);
  window.root().statusTexts.updateStatusBarRotation(5);
  window.root().statusTexts.updateStatusBar(-1.0f, -1);
  EXPECT_EQ(indicator->text(), "90F");

  // The arguments are shown, total and selected, while the text puts the total first: 3, 7, 2
  // reads "7 files (3 shown, 2 selected)".
  window.root().statusTexts.updateTitleBarImageCounts(3, 7, 2);
  EXPECT_EQ(window.gui().gridHeaderLabel2->text(), "7 files (3 shown, 2 selected)");
  window.root().statusTexts.updateStatusBarSelectionStatus(true);
  EXPECT_EQ(window.gui().bottomBar.fileNameSelected->text(), "Sel");
}

TEST_F(CurrentFileWindow, ASecondIdenticalBatchRatingCallDoesNothing) {
  // In the rating buttons index 0 is reject, 1 is "no rating" and 2 to 6 are one to five stars, so
  // a rating r ends at index r + 1. Label buttons use the label's own number, with 0 for clearing.
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.ratingButtons[0] && bb.ratingButtons[6] && bb.labelButtons[0]);
  selectionStatsSame same;
  same.flags = 3;
  same.rating = 3;
  same.label = 2;
  window.root().statusTexts.updateStatusBarRatingLabelBatch(true, same);
  EXPECT_EQ(bb.ratingButtons[0]->property("bmode").toInt(), 1);
  // QIcon has no equality operator, but copies of one icon share a cache key. With a common rating
  // of 3, index 4 is the last bold asterisk and index 5 the first plain one.
  EXPECT_EQ(bb.ratingButtons[4]->icon().cacheKey(), bb.boldAsteriskIcon.cacheKey());
  EXPECT_EQ(bb.ratingButtons[5]->icon().cacheKey(), bb.asteriskIcon.cacheKey());
  // Label 2 is common to the selection, so its button gets mode 2 while its neighbour stays at the
  // plain batch mode 1.
  EXPECT_EQ(bb.labelButtons[2]->property("bmode").toInt(), 2);
  EXPECT_EQ(bb.labelButtons[3]->property("bmode").toInt(), 1);

  // Marks that a repeated styling pass would overwrite.
  bb.ratingButtons[4]->setIcon(QIcon());
  bb.labelButtons[2]->setProperty("bmode", 7);
  window.root().statusTexts.updateStatusBarRatingLabelBatch(true, same);
  EXPECT_TRUE(bb.ratingButtons[4]->icon().isNull());
  EXPECT_EQ(bb.labelButtons[2]->property("bmode").toInt(), 7);

  // All rejected: plain asterisks and the reject button's second mode.
  same.rating = -1;
  // The changed rating makes this a new request, so the styling runs again in spite of the check
  // for repeats.
  window.root().statusTexts.updateStatusBarRatingLabelBatch(true, same);
  EXPECT_EQ(bb.ratingButtons[0]->property("bmode").toInt(), 2);
  EXPECT_EQ(bb.ratingButtons[2]->icon().cacheKey(), bb.asteriskIcon.cacheKey());

  // Leaving batch mode has to undo the styling completely: stars in place of asterisks and mode 0
  // on the buttons, or the next single file would show batch marks.
  window.root().statusTexts.updateStatusBarRatingLabelBatch(false, same);
  EXPECT_EQ(bb.ratingButtons[0]->property("bmode").toInt(), 0);
  EXPECT_EQ(bb.ratingButtons[0]->property("rvalue").toInt(), -3);
  EXPECT_EQ(bb.ratingButtons[2]->icon().cacheKey(), bb.starIcon.cacheKey());
  EXPECT_EQ(bb.labelButtons[2]->property("bmode").toInt(), 0);
}

TEST_F(CurrentFileWindow, ExifRetryStopsOnceTheCacheEntryAppears) {
  const QString file = makeFile(folderA, "a1.dng");
  state().currentFile = file;
  KMO_BB_TwoWidthLabel* summary = window.gui().bottomBar.exifData;
  ASSERT_TRUE(summary && window.thumbnailData() && window.thumbnailData()->decoder);
  // A marker text: as long as it stands, no retry has written a summary.
  summary->setText("before");
  // The missing entry is asked of the decoder, as a metadata job.
  KMO_MetadataDecoder& decoder = *window.thumbnailData()->decoder;
  // Paused so that the new job stays in the queue long enough to be counted. Unpaused, the decoder
  // could take it before the count is read.
  decoder.fetchPaused = 1;
  const int queued = decoder.pendingMetadataJobs();
  window.shownFile().updateExif(file, QString());
  EXPECT_EQ(decoder.pendingMetadataJobs(), queued + 1);
  decoder.fetchPaused = 0;
  // Time for retries to run while the cache has no entry with a summary. They must leave the label
  // as it is and not blank it.
  pumpEvents(700);
  EXPECT_EQ(summary->text(), "before");

  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->flags = 0x12;
  item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
  item->exif->display.values.insert("exifsummary", "1/250 f/8");
  window.thumbnailData()->decoder->metadataCache().put(file, item);
  // The next retry finds the entry.
  QElapsedTimer retried;
  // The wait ends as soon as the text arrives. The 60 seconds are only a limit for a slow machine.
  retried.start();
  while (summary->text() != "1/250 f/8" && retried.elapsed() < 60000) pumpEvents(20);
  EXPECT_EQ(summary->text(), "1/250 f/8");
  // No retry is left running: the label keeps what is put in it.
  summary->setText("after");
  pumpEvents(1200);
  EXPECT_EQ(summary->text(), "after");
}

// A cached entry whose EXIF has no values to show empties the panel and
// the bottom bar's summary that an earlier file filled.
TEST_F(CurrentFileWindow, AnEntryWithoutExifValuesEmptiesThePanelAndTheSummary) {
  const QString file = makeFile(folderA, "e1.dng");
  state().currentFile = file;
  KMO_BB_TwoWidthLabel* summary = window.gui().bottomBar.exifData;
  KMO_ExifWindow* panel = window.gui().exifWindow;
  ASSERT_TRUE(summary && panel && window.thumbnailData() && window.thumbnailData()->decoder);
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  // Stores a new entry for the same file, with the same flags and an EXIF object in both cases.
  // Only the display values differ, so an emptied panel cannot come from a missing entry.
  const auto cacheWith = [&](bool values) {
    SharedMetadataCacheItem item(new MetadataCacheItem);
    item->flags = 0x12;
    item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
    if (values) {
      item->exif->display.values.insert("exifsummary", "1/250 f/8");
      item->exif->display.values.insert("Model", "X-1");
    }
    cache.put(file, item);
  };
  cacheWith(true);
  window.shownFile().updateExif(file, QString());
  // The panel and the summary must really be filled first, or finding them empty at the end would
  // prove nothing.
  ASSERT_EQ(summary->text(), "1/250 f/8");
  ASSERT_GT(panel->model.rowCount(), 0);
  cacheWith(false);
  window.shownFile().updateExif(file, QString());
  EXPECT_TRUE(summary->text().isEmpty());
  EXPECT_EQ(panel->model.rowCount(), 0);
}

// With no file to look up, the panel shows the processor's records: the
// raw record's fields, and the position of the first record with a GPS
// block, here the embedded image's.
TEST_F(CurrentFileWindow, TheExifPanelOfTheHeldImagesTakesThePositionFromTheRecordThatHasOne) {
  KMO_RawProcessor& p = *window.root().rawProcessor;
  ASSERT_GE(p.imageMeta.size(), 3u);
  KMO_ExifWindow* panel = window.gui().exifWindow;
  ASSERT_TRUE(panel);
  // Joins the cells of the panel's table into one string, so two states of the panel can be
  // compared as a whole.
  const auto panelText = [&] {
    QStringList cells;
    for (int row = 0; row < panel->model.rowCount(); ++row)
      for (int column = 0; column < panel->model.columnCount(); ++column)
        cells << panel->model.index(row, column).data().toString();
    return cells.join(QLatin1Char('|'));
  };
  // Rebuilds the records from nothing and returns the panel's text. Clearing the EXIF of the three
  // slots first keeps one call's fields out of the next, so the two results can differ only by the
  // position.
  const auto show = [&](bool embeddedPosition) {
    for (int i = 0; i < 3; ++i) {
      p.imageMeta[i].exif.clear();
      p.images[i].flags = i < 2 ? 0x09 : 0;
    }
    // Record 0 gets thirteen fields: tags 0x9000 to 0x900B with the values 0 to 11, and 0x9209.
    // Record 1 gets 0x9209 alone, plus the position when asked for.
    for (int key = 0; key < 12; ++key) kmo::test::exif::setInts(p.imageMeta[0].exif, 0x9000 + key, {key});
    kmo::test::exif::setInts(p.imageMeta[0].exif, 0x9209, {16});
    kmo::test::exif::setInts(p.imageMeta[1].exif, 0x9209, {16});
    // The position, 48° 51' 30" N and 2° 17' 40" E, goes into record 1 only. Record 0 never has
    // one, so the panel can show it only by looking past the first record.
    if (embeddedPosition) kmo::test::exif::setPosition(p.imageMeta[1].exif, {48, 51, 30}, 'N', {2, 17, 40}, 'E');
    // An empty path means there is no cache entry to find, which sends updateExif to the
    // processor's own records.
    window.shownFile().updateExif(QString(), QString());
    return panelText();
  };
  const QString without = show(false);
  const QString with = show(true);
  for (SubImage_data& image : p.images) image.flags = 0;
  EXPECT_NE(with, without);
  // The latitude's degrees. 48 is not among the plain values set in the records, which are 0 to 11
  // and 16.
  EXPECT_TRUE(with.contains(QLatin1String("48"))) << qPrintable(with);
}

TEST_F(CurrentFileWindow, BatchLookUpTakesTheCachedXmpValuesAndTheExifOrientation) {
  struct Case {
    unsigned flags;
    int rating, orientation;
  } cases[] = {{0x0A, 3, 6}, {0x02, -2, 6}, {0x08, 3, 0}};
  for (const Case& c : cases) {
    // The flags are written in decimal, giving x10, x2 and x8, so each case has a cache entry of
    // its own.
    const QString file = makeFile(folderA, QStringLiteral("x%1.dng").arg(c.flags));
    SharedMetadataCacheItem item(new MetadataCacheItem);
    item->flags = c.flags;
    item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
    item->exif->orientation = 6;
    item->exif->xmp.rating = 3;
    window.thumbnailData()->decoder->metadataCache().put(file, item);
    // The model index is invalid, which leaves the path as the key to the cached values.
    const XMPData values = window.shownFile().getXMPIntermediate(QModelIndex(), file);
    EXPECT_EQ(values.rating, c.rating) << c.flags;
    EXPECT_EQ(values.exifOrientation, c.orientation) << c.flags;
  }
}

TEST_F(CurrentFileWindow, BottomBarRatingAndLabelButtonsShowTheFileAndRepaintOnlyOnChange) {
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  KMO_BB_Button* reject = bb.ratingButtons[0];
  // Star n sits at index n + 1, after the reject and "no rating" buttons, so three stars is index
  // 4.
  KMO_BB_Button* star3 = bb.ratingButtons[4];
  ASSERT_TRUE(reject && star3 && bb.labelIndicator && bb.labelButtons[2]);
  const auto checkedStars = [&] {
    int n = 0;
    for (int i = 2; i < 7; ++i) n += bb.ratingButtons[i]->isChecked() ? 1 : 0;
    return n;
  };

  window.cullingController()->bottomBar().setBottomBarRatingButtons(3, false);
  EXPECT_EQ(checkedStars(), 3);
  // Unchecked behind the bar's back. The bar still remembers 3, so a call with 3 leaves the button
  // wrong, and only the call with true as its second argument paints it again.
  star3->setChecked(false);
  window.cullingController()->bottomBar().setBottomBarRatingButtons(
      3, false);  // the same value: nothing repainted
  EXPECT_FALSE(star3->isChecked());
  window.cullingController()->bottomBar().setBottomBarRatingButtons(3, true);
  EXPECT_TRUE(star3->isChecked());
  window.cullingController()->bottomBar().setBottomBarRatingButtons(-1, false);
  EXPECT_TRUE(reject->isChecked());
  EXPECT_EQ(checkedStars(), 0);
  window.cullingController()->bottomBar().setBottomBarRatingButtons(0, false);
  EXPECT_FALSE(reject->isChecked());
  EXPECT_EQ(checkedStars(), 0);

  // The reject button is hidden by default yet still follows the rating.
  window.stateForTest().prefs.ints[pref_key::ShowXMPRejectButton] = 0;
  window.cullingController()->bottomBar().setBottomBarRejectButton();
  EXPECT_TRUE(reject->isHidden());
  // Changes the rating from 0 to -1 so that the buttons are really updated. The hidden button must
  // be checked all the same, ready for when the preference shows it.
  window.cullingController()->bottomBar().setBottomBarRatingButtons(-1, false);
  EXPECT_TRUE(reject->isChecked());

  // A new label style shows through the configuration's generation.
  window.cullingController()->bottomBar().setBottomBarLabel(2, false);
  EXPECT_TRUE(bb.labelButtons[2]->isChecked());
  EXPECT_EQ(bb.labelButtons[2]->property("buttonchecked").toInt(), 1);
  // The emptied tool tip is the marker here: it stays empty when the same label is skipped, and is
  // filled once the generation counter has moved.
  bb.labelIndicator->setToolTip(QString());
  window.cullingController()->bottomBar().setBottomBarLabel(2, false);
  EXPECT_TRUE(bb.labelIndicator->toolTip().isEmpty());
  ++window.stateForTest().xmpConfig.generation;
  window.cullingController()->bottomBar().setBottomBarLabel(2, false);
  EXPECT_TRUE(bb.labelIndicator->toolTip().startsWith("XMP Label: "))
      << qPrintable(bb.labelIndicator->toolTip());
  window.cullingController()->bottomBar().setBottomBarLabel(0, false);
  EXPECT_EQ(bb.labelIndicator->toolTip(), "XMP Label: No Label");

  // Disabled with uncheck, then the previous values shown again repaint.
  window.cullingController()->bottomBar().setBottomBarRatingButtons(4, false);
  window.cullingController()->bottomBar().setBottomBarLabel(3, false);
  window.cullingController()->bottomBar().bottomBarRatingLabelEnable(false, true);
  EXPECT_FALSE(star3->isEnabled());
  EXPECT_EQ(checkedStars(), 0);
  EXPECT_FALSE(bb.labelButtons[3]->isChecked());
  window.cullingController()->bottomBar().bottomBarRatingLabelEnable(true, false);
  // The same 4 and 3 as before the disabling. They are painted only because unchecking also forgot
  // the remembered values; otherwise both calls would be skipped and the buttons would stay blank.
  window.cullingController()->bottomBar().setBottomBarRatingButtons(4, false);
  window.cullingController()->bottomBar().setBottomBarLabel(3, false);
  EXPECT_EQ(checkedStars(), 4);
  EXPECT_TRUE(bb.labelButtons[3]->isChecked());

  // With XMP off a click on a star reaches neither the panel nor the bar's
  // remembered rating.
  ASSERT_TRUE(window.gui().xmpWindow);
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 0;
  const int panelRating = window.gui().xmpWindow->shownRating;
  // The bar was enabled again above, which matters because click() does nothing on a disabled
  // button, and the test would then pass for the wrong reason.
  bb.ratingButtons[6]->click();
  EXPECT_EQ(window.gui().xmpWindow->shownRating, panelRating);
  // The remembered rating is kept as a property of the "no rating" button, where the 4 shown last
  // is stored as 24. A five-star click that got through would have changed it.
  EXPECT_EQ(bb.ratingButtons[1]->property("prevrating").toInt(), 24);
}

// The label buttons name the style's labels in their tool tips, the first
// clears; with XMP on the indicator names the label the panel shows.
// Disabling with uncheck clears every rating and label button but the
// "no rating" and "no label" ones, and forgets what the bar and the panel
// showed, so the next show repaints.
TEST_F(CurrentFileWindow, BottomBarLabelTipsNameTheStylesLabelsAndTheCacheClearForgetsWhatWasShown) {
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel && bb.labelIndicator);
  const QStringList names = window.stateForTest().xmpConfig.xmpLabels();
  ASSERT_GE(names.size(), 5);
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
  // The panel gets label 4 directly, and the indicator's tip must then come from the panel: label
  // 4 is names[3].
  panel->setLabel(4, true);
  ASSERT_EQ(panel->getLabel(), 4);
  bb.labelIndicator->setToolTip(QString());
  window.cullingController()->bottomBar().setBottomLabelEditorColorAndTooltip();
  ASSERT_TRUE(bb.labelButtons[0]);
  EXPECT_EQ(bb.labelButtons[0]->toolTip(), QStringLiteral("Clear Label"));
  // Button k belongs to names[k - 1], as button 0 clears. Button 5 needs names[4], hence the check
  // for at least five names.
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(bb.labelButtons[k]);
    EXPECT_EQ(bb.labelButtons[k]->toolTip(), QStringLiteral("Set XMP Label to: ") + names[k - 1]) << k;
  }
  EXPECT_EQ(bb.labelIndicator->toolTip(), QStringLiteral("XMP Label: ") + names[3]);
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 0;
  bb.labelIndicator->setToolTip(QString());
  window.cullingController()->bottomBar().setBottomLabelEditorColorAndTooltip();
  EXPECT_TRUE(bb.labelIndicator->toolTip().isEmpty()) << "XMP off";

  for (KMO_BB_Button* b : bb.ratingButtons)
    if (b) b->setChecked(true);
  for (KMO_BB_Button* b : bb.labelButtons)
    if (b) {
      b->setChecked(true);
      b->setProperty("buttonchecked", 1);
    }
  // Read back and not assumed, because setChecked has no effect on a button that is not checkable.
  // The checks below then expect these two buttons to keep whatever state they really had.
  const bool noRatingChecked = bb.ratingButtons[1] && bb.ratingButtons[1]->isChecked();
  const bool noLabelChecked = bb.labelButtons[0] && bb.labelButtons[0]->isChecked();
  window.cullingController()->bottomBar().bottomBarRatingLabelEnable(false, true);
  for (int i = 0; i < int(std::size(bb.ratingButtons)); ++i)
    if (bb.ratingButtons[i]) {
      EXPECT_EQ(bb.ratingButtons[i]->isChecked(), i == 1 && noRatingChecked) << "rating button " << i;
      EXPECT_FALSE(bb.ratingButtons[i]->isEnabled()) << "rating button " << i;
    }
  for (int i = 0; i < int(std::size(bb.labelButtons)); ++i)
    if (bb.labelButtons[i]) {
      EXPECT_EQ(bb.labelButtons[i]->isChecked(), i == 0 && noLabelChecked) << "label button " << i;
      // Button 0 keeps the property as well as its state: the 1 set above stays there, and the
      // others go back to 0.
      EXPECT_EQ(bb.labelButtons[i]->property("buttonchecked").toInt(), i == 0 ? 1 : 0) << "label button " << i;
      EXPECT_FALSE(bb.labelButtons[i]->isEnabled()) << "label button " << i;
    }
  window.cullingController()->bottomBar().bottomBarRatingLabelEnable(true, false);
  for (KMO_BB_Button* b : bb.ratingButtons)
    if (b) EXPECT_TRUE(b->isEnabled());

  // Gives the bar and the panel something to forget, so the zeros and the -10 below cannot be
  // leftovers.
  window.cullingController()->bottomBar().setBottomBarRatingButtons(2, false);
  window.cullingController()->bottomBar().setBottomBarLabel(1, false);
  panel->shownRating = 2;
  panel->shownLabel = 1;
  window.cullingController()->bottomBar().clearXMPButtonsCache();
  EXPECT_EQ(bb.ratingButtons[1]->property("prevrating").toInt(), 0);
  EXPECT_EQ(bb.labelIndicator->property("prevlabel").toInt(), 0);
  // The panel's marker for nothing shown. It differs from the ratings and labels used here, so a
  // comparison with the next value finds a change and repaints.
  EXPECT_EQ(panel->shownRating, -10);
  EXPECT_EQ(panel->shownLabel, -10);
}

TEST_F(CurrentFileWindow, RawProbeModesOnADngAPlainTiffAndAJpeg) {
  kmo::test::ColourBarLayout mosaic;
  mosaic.mosaic = true;
  const QString dng = QDir(folderA).filePath("bars.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(dng.toStdString(), mosaic));
  // The same mosaic content under a .tif name, so a difference from the .dng can come only from
  // the name, and one from plain.tif only from the content.
  const QString rawTif = QDir(folderA).filePath("bars.tif");
  ASSERT_TRUE(kmo::test::writeColourBarDng(rawTif.toStdString(), mosaic));
  const QString tif = QDir(folderA).filePath("plain.tif");
  {
    // The inner block closes the file at its end, so the bytes are on disk before the probe opens
    // it.
    QFile f(tif);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(plainRgbTiff());
  }
  const QString jpg = QDir(folderA).filePath("plain.jpg");
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(QColor(200, 100, 50));
  ASSERT_TRUE(image.save(jpg, "JPG"));

  // With this on, a TIFF without a mosaic does not count as raw. That separates plain.tif, with
  // three samples per pixel, from bars.tif, which has the same extension.
  window.stateForTest().prefs.ints[pref_key::NonBayerTIFFIsNotRAW] = 1;
  // Mode 0 never asks the decoder.
  for (const QString& f : {dng, rawTif, tif, jpg})
    EXPECT_FALSE(window.shownFile().isRaw(f, 0)) << qPrintable(f);
  // Mode 2 takes raw data of any candidate.
  EXPECT_TRUE(window.shownFile().isRaw(dng, 2));
  EXPECT_TRUE(window.shownFile().isRaw(rawTif, 2));
  EXPECT_FALSE(window.shownFile().isRaw(tif, 2));
  EXPECT_FALSE(window.shownFile().isRaw(jpg, 2));
  // Mode 1 also needs the maker in the known-raw-TIFF table, which does
  // not list the test pattern's maker.
  EXPECT_FALSE(window.shownFile().isRaw(dng, 1));
  EXPECT_FALSE(window.shownFile().isRaw(rawTif, 1));
  EXPECT_FALSE(window.shownFile().isRaw(tif, 1));
  EXPECT_FALSE(window.shownFile().isRaw(jpg, 1));
}

}  // namespace
