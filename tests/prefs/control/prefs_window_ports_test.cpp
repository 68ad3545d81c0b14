// The window's side of the preferences applier: each call the applier
// makes lands on the running part it names, with the values given.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeLine>

#include "app/base/thumbnail_settings.h"
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "exif/exif_window_settings.h"
#include "fileops/control/fileops_controller.h"
#include "folders/base/kmo_collator.h"
#include "folders/kmo_favorite_folder_model.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_file_icons.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "metadata/kmo_thread_controller.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_view.h"
#include "panels/kmo_stats_window.h"
#include "prefs/base/apply_menu_port.h"
#include "prefs/base/apply_metadata_thread_port.h"
#include "prefs/base/apply_style_port.h"
#include "prefs/base/apply_view_port.h"
#include "prefs/base/browse_actions_apply_port.h"
#include "prefs/base/cache_apply_port.h"
#include "prefs/base/colour_apply_port.h"
#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/base/kmo_prefs_apply_files_ports.h"
#include "prefs/base/style_factory.h"
#include "prefs/base/xmp_apply_port.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_performance.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "processing/tone_curves.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filmstrip.h"
#include "window/kmo_window_state.h"
#include "window/window_caches.h"
#include "window/window_screens.h"
#include "xmp/kmo_xmpw_config.h"

namespace prefs_window_ports_test {

namespace {

// A whole main window is built anew for each test, so settings held by its own parts start fresh.
// Process-wide state outlives it: KMO_Collator's dash flag, the values in KMO_RuntimeConfig and
// the tables of file_type_detector. A test that changes such state has to save it and put it back,
// or later tests in the same process start from its leftovers.
class PrefsWindowPorts : public ::testing::Test {
 protected:
  KMO_MainWindow window;
  // The applier port belongs to the window's controller, and the fixture keeps no copy of it. The
  // tests go through it to the narrower ports (menuPort(), viewPort(), xmpPort() and so on), then
  // read the result from the window's own parts, so a port that merely remembered its argument
  // would fail.
  KMO_PrefsApplierPort& port() { return window.prefsController()->applierPort(); }
  // View number -1 stands for the main view here. The result isn't checked for null, so a test
  // asserts on it before using it.
  KMO_View* mainView() { return window.gui().viewGrid->view(-1); }
};

// The port takes one flag for two properties of the action. A hidden QAction reads as disabled
// anyway, so the turn with true carries the weight: there the action must be visible and enabled
// as well.
TEST_F(PrefsWindowPorts, AnActionShownOrHiddenIsAlsoEnabledOrDisabled) {
  QAction* action = window.keyact().action_map.value(QStringLiteral("DebugLogFile"));
  ASSERT_NE(action, nullptr);
  // The sequence false, true, false holds a change in both directions, whatever state the window
  // gave the action at start.
  for (bool shown : {false, true, false}) {
    port().menuPort().setActionShown(QStringLiteral("DebugLogFile"), shown);
    EXPECT_EQ(action->isVisible(), shown);
    EXPECT_EQ(action->isEnabled(), shown);
  }
  // An unknown action is no fault.
  port().menuPort().setActionShown(QStringLiteral("NoSuchAction"), true);
}

// Three settings with three different holders: a static flag of the collator, a bit in the list
// state's pending work, and two fields of the thumbnail data.
TEST_F(PrefsWindowPorts, SortingAndShiftClickSettingsReachTheirHolders) {
  // The flag is static, shared by the whole process rather than owned by this window, so its value
  // is kept here and written back after the loop.
  const int dashFlag = KMO_Collator::ignoreDashFlag;
  for (int value : {1, 0}) {
    port().menuPort().setIgnoreDashes(value);
    EXPECT_EQ(KMO_Collator::ignoreDashFlag, value);
  }
  KMO_Collator::ignoreDashFlag = dashFlag;

  // The pending word starts with a bit already set, so the request has to be added to it and not
  // stored over it: 0x1 with 0x10 added gives 0x11, while a plain store would leave 0x10 and lose
  // the work already waiting.
  window.context().listState().pendingWork.storeRelaxed(0x1);
  port().menuPort().requestResort();
  EXPECT_EQ(window.context().listState().pendingWork.loadAcquire(), 0x11u);

  ASSERT_NE(window.thumbnailData(), nullptr);
  // Both values change from one turn to the next, so a setting left over from the turn before
  // can't pass for the new one.
  for (const auto& [start, expand] : {std::pair<int, bool>{2, true}, {1, false}, {0, true}}) {
    port().menuPort().setShiftClick(start, expand);
    EXPECT_EQ(window.thumbnailData()->shiftClickRangeStart, uint32_t(start));
    EXPECT_EQ(window.thumbnailData()->shiftClickExpand, expand);
  }
}

TEST_F(PrefsWindowPorts, FeaturesGivenAreTheFeaturesRead) {
  // The port hands out the window's feature word itself, so the tests below compare it with
  // root().featureSet as well as reading it back through the port.
  const quint32 before = port().menuPort().features();
  EXPECT_EQ(before, window.root().featureSet);
  // Flipping a bit with XOR gives a word that surely differs from the old one, whatever that was:
  // 0x1B would become 0x19, and 0x19 would become 0x1B.
  port().menuPort().setFeatures(before ^ 0x2u);
  EXPECT_EQ(port().menuPort().features(), before ^ 0x2u);
  EXPECT_EQ(window.root().featureSet, before ^ 0x2u);
  // Giving back the old word restores the window and is also the second direction of the check.
  port().menuPort().setFeatures(before);
  EXPECT_EQ(port().menuPort().features(), before);
}

TEST_F(PrefsWindowPorts, ViewSettingsReachTheMainView) {
  ASSERT_NE(mainView(), nullptr);
  // Switched on and then off again, so a port that could set the flag but not clear it would fail
  // on the second turn.
  for (bool on : {true, false}) {
    port().viewPort().setZoomAndPanWithinVisibleArea(on);
    EXPECT_EQ(mainView()->panWithinVisibleArea, on);
  }
  for (int ms : {150, 40}) {
    port().viewPort().setWheelInterval(ms);
    EXPECT_EQ(mainView()->wheel.interval, ms);
  }
  // The port takes the Qt scroll bar policy as a plain int, which is why the pairs hold ints and
  // the view's value is cast before it is compared. The width travels in the same call and changes
  // along with the policy.
  for (const auto& [policy, width] :
       {std::pair<int, int>{Qt::ScrollBarAlwaysOff, 9}, {Qt::ScrollBarAsNeeded, 14}}) {
    port().viewPort().setScrollbarsPolicy(policy, width);
    EXPECT_EQ(int(mainView()->scrollBarPolicy), policy);
    EXPECT_EQ(mainView()->scrollBarWidth, width);
  }
}

TEST_F(PrefsWindowPorts, TheFocusPeakingOpacityReachesTheScenes) {
  for (float opacity : {0.35f, 0.8f}) {
    // Just the opacity is followed here; the second argument stays 0 and nothing is checked about
    // it.
    port().viewPort().setSceneFocus(opacity, 0);
    EXPECT_FLOAT_EQ(window.gui().viewGrid->sharedBlock.focusPeakOpacity, opacity);
  }
}

TEST_F(PrefsWindowPorts, SceneColoursReachTheSharedBlock) {
  // The two cases have no value in common in any field, so a colour kept from the first case shows
  // up in the second. Edge and detail also differ within a case: swapped, the first would give 0
  // and 3 instead of 3 and 0.
  const struct {
    int grey, edge, detail;
    float opacity;
  } cases[] = {{35, 3, 0, 0.25f}, {0, 0, 4, 1.0f}};
  for (const auto& c : cases) {
    port().viewPort().setSceneColours(c.grey, c.edge, c.detail, c.opacity);
    // The shared block belongs to the view grid, and this is a reference to it, so the checks read
    // what the scenes share and not a copy.
    const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
    EXPECT_EQ(block.backgroundGrey, c.grey);
    EXPECT_EQ(block.edgeColorIndex, c.edge);
    EXPECT_EQ(block.detailColorIndex, c.detail);
    EXPECT_FLOAT_EQ(block.exposureMarkOpacity, c.opacity);
  }
}

TEST_F(PrefsWindowPorts, TheShownViewAndFileAreReported) {
  // Page 1 of the central stack is the one that counts as the grid. The view port and the menu
  // port each answer this question, and the next line holds them to the same answer.
  EXPECT_EQ(port().viewPort().gridVisible(), window.gui().centralStack->currentIndex() == 1);
  EXPECT_EQ(port().menuPort().gridVisible(), port().viewPort().gridVisible());
  EXPECT_EQ(port().viewPort().currentFile(), window.context().currentFile());
  // No image is loaded: no channels to fit the white balance buttons to.
  EXPECT_EQ(port().viewPort().loadedImageChannels(), 0);
}

TEST_F(PrefsWindowPorts, ListIconColoursGivenAreTheColoursRead) {
  // The list's icon colours live in the metadata decoder, so without one there would be nowhere to
  // look for them.
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  port().stylePort().setListIconColours(QStringLiteral("#102030"), QStringLiteral("#405060"));
  EXPECT_EQ(window.thumbnailData()->decoder->signColor, QStringLiteral("#102030"));
  EXPECT_EQ(window.thumbnailData()->decoder->fontColor, QStringLiteral("#405060"));
  // The colours come back through two out parameters. The same two strings are used again for the
  // style's colours below, where they still hold the decoder's values, so that second call has to
  // overwrite both.
  QString icon, font;
  port().stylePort().listIconColours(&icon, &font);
  EXPECT_EQ(icon, QStringLiteral("#102030"));
  EXPECT_EQ(font, QStringLiteral("#405060"));

  // These colours differ from the ones just given to the decoder. styleIconColours() must answer
  // from the style table and listIconColours() from the decoder; reading the wrong source would
  // return #102030 or #405060.
  window.stateForTest().style.styleTable[QStringLiteral("filmstripIconColor")] = QStringLiteral("#aa0000");
  window.stateForTest().style.styleTable[QStringLiteral("filmstripIconFontColor")] =
      QStringLiteral("#00bb00");
  port().stylePort().styleIconColours(&icon, &font);
  EXPECT_EQ(icon, QStringLiteral("#aa0000"));
  EXPECT_EQ(font, QStringLiteral("#00bb00"));
}

// The raw processors' settings go to both processors: the window's and the
// view grid's.
TEST_F(PrefsWindowPorts, RawProcessorSettingsReachBothProcessors) {
  ASSERT_NE(window.root().rawProcessor, nullptr);
  ASSERT_TRUE(window.gui().viewGrid->rawProcessor);
  // Plain pointers to both processors, for looping over them. Ownership stays where it was; the
  // grid holds its processor in a smart pointer, hence the get().
  const std::vector<KMO_RawProcessor*> processors{window.root().rawProcessor,
                                                  window.gui().viewGrid->rawProcessor.get()};
  KMO_RawProcessorsApplyPort& raw = port().rawProcessorsPort();
  // Two turns give every switch both of its values and every number two different ones, so nothing
  // can pass on a default or on a value kept from the first turn.
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    const bool on = turn == 0;
    // The four limits lie about a thousand apart, so arguments in the wrong order can't match. In
    // the second turn they are 1002, 2003, 3004 and 4005.
    raw.setImageLimits(1001 + turn, 2002 + turn, 3003 + turn, 4004 + turn);
    raw.setToneCurve(2 - turn);
    // Given the opposite of the linear exposure reset that follows, so the two switches can't be
    // confused with each other unnoticed.
    raw.setBaselineExposure(!on);
    raw.setLinearExposureReset(on);
    // The boost lands in a field named toneShift. One value is positive and one negative, so the
    // sign has to survive the way through the port.
    raw.setBoost(on ? 0.75f : -0.5f);
    // The matrix sources land in altMatrixMask, as 5 and then 6.
    raw.setColorMatrixSources(5 + turn);
    raw.setAutoExposureIsoCeiling(1600 * (turn + 1));
    for (const KMO_RawProcessor* proc : processors) {
      EXPECT_EQ(proc->maxJpegPixels, 1001 + turn);
      EXPECT_EQ(proc->maxPngPixels, 2002 + turn);
      EXPECT_EQ(proc->maxTiffPixels, 3003 + turn);
      EXPECT_EQ(proc->maxHeicPixels, 4004 + turn);
      EXPECT_EQ(proc->toneCurve, 2 - turn);
      EXPECT_EQ(proc->useBaselineExposure, !on);
      EXPECT_EQ(proc->linearExposureReset, on);
      EXPECT_FLOAT_EQ(proc->toneShift, on ? 0.75f : -0.5f);
      EXPECT_EQ(proc->altMatrixMask, 5 + turn);
      EXPECT_EQ(proc->aeMaxIso, 1600 * (turn + 1));
    }
    // The port offers one boost for both processors, so it is read back once, after both have been
    // checked.
    EXPECT_FLOAT_EQ(raw.boost(), on ? 0.75f : -0.5f);
  }
  // Nothing is loaded.
  EXPECT_FALSE(raw.imageLoaded());
  EXPECT_FALSE(raw.rawLoaded());
  // With nothing loaded the colour filter code is 0, so a caller can take 0 as no pattern to work
  // with.
  EXPECT_EQ(raw.colourFilterCode(), 0u);
}

// One switch drives four separate targets: two actions, the dragging in both thumbnail views and a
// flag of the main scene.
TEST_F(PrefsWindowPorts, ActionsAndSwitchesOfTheFileBlocksFollowTheirValues) {
  // Off comes first and on second, so the loop leaves the actions enabled for the XMP panel check
  // after it.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    port().thumbDBPort().setClearThumbsDBEnabled(on);
    EXPECT_EQ(window.keyact().action_map.value(QStringLiteral("ClearThumbsDB"))->isEnabled(), on);
    port().thumbnailPort().setXMPPanelAvailable(on);
    EXPECT_EQ(window.keyact().action_map.value(QStringLiteral("Window_XMP"))->isEnabled(), on);
    port().thumbnailPort().setThumbnailDrag(on);
    ASSERT_TRUE(window.thumbnailData()->filmstripView && window.thumbnailData()->gridView);
    // The filmstrip and the grid are separate views, and the one call has to change both.
    EXPECT_EQ(window.thumbnailData()->filmstripView->dragEnabled(), on);
    EXPECT_EQ(window.thumbnailData()->gridView->dragEnabled(), on);
    port().displayPort().setSyncUpload(on);
    // The upload switch is a single bit among the scene's texture flags. It is masked out so that
    // the other flags, whatever they are, don't matter.
    EXPECT_EQ((window.gui().viewGrid->scene(-1)->textureFlags & TEXFLAG_SYNC_UPLOAD) != 0, on);
  }
  // The XMP panel made unavailable is also taken off the screen.
  ASSERT_NE(window.gui().xmpWindow, nullptr);
  // The panel is made visible first. Without this a panel that was already hidden would satisfy
  // the check below even if the call did nothing.
  window.gui().xmpWindow->setManualVisible(true);
  port().thumbnailPort().setXMPPanelAvailable(false);
  EXPECT_FALSE(window.gui().xmpWindow->manualVisible);
  port().thumbnailPort().setXMPPanelAvailable(true);
}

// Without float textures nothing renders raw data on the GPU: the scene
// reports no GPU raw processing and GPU rendering is not possible; the
// switch given still reaches the display that opens the images.
TEST_F(PrefsWindowPorts, TheGPURenderingSwitchReachesTheDisplayAndASceneWithoutGPURawSaysSo) {
  ASSERT_NE(window.gui().viewGrid->scene(-1), nullptr);
  // The test rests on this scene reporting no GPU capabilities, so that is confirmed before the
  // port is asked about them.
  EXPECT_EQ(window.gui().viewGrid->scene(-1)->GPURenderCaps(), 0u);
  EXPECT_FALSE(port().displayPort().sceneHasGPURaw());
  // Asked before any switch is given. This is the port's answer about what the scene can do; the
  // display's function of the same name, used in the loop, reports the switch instead.
  EXPECT_FALSE(port().displayPort().gpuRenderingPossible());
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    port().displayPort().setGPURendering(on);
    EXPECT_EQ(window.openingRoad()->display().gpuRenderingPossible(), on);
  }
}

// The metadata workers are set up for the current folder, or while there is
// none, for the folder last asked to be opened.
TEST_F(PrefsWindowPorts, TheMetadataFolderIsTheCurrentOneElseTheOneLastOpened) {
  // A reference to the running state, so the folders written below are the ones the port sees.
  KMO_OpeningState& state = window.openingRoad()->state();
  const QString current = state.currentFolder, opened = state.openedFolder;
  state.currentFolder = QStringLiteral("/photos/current");
  state.openedFolder = QStringLiteral("/photos/opened");
  EXPECT_EQ(port().metadataThreadPort().metadataFolder(), QStringLiteral("/photos/current"));
  // An empty current folder is what stands for none. The opened folder is still set from before,
  // so the answer must change from one to the other with no further call.
  state.currentFolder.clear();
  EXPECT_EQ(port().metadataThreadPort().metadataFolder(), QStringLiteral("/photos/opened"));
  // Both folders go back to their old values before the window is torn down.
  state.currentFolder = current;
  state.openedFolder = opened;
}

// The extension tables are made again from the preferences now set: an
// added raw extension is known to the window afterwards.
TEST_F(PrefsWindowPorts, TheExtensionTablesAreMadeAgainFromThePreferences) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  const QString before = prefs.strings.value(QStringLiteral("AdditionalRawExts"));
  // An extension made up for the test, so its presence in the masks afterwards can come from this
  // preference alone. rebuildExtensionData() takes no argument and reads the preferences, so the
  // new text must be stored before the call.
  prefs.strings[pref_key::AdditionalRawExts] = QStringLiteral("*.zzq");
  port().fileTypesPort().rebuildExtensionData();
  EXPECT_TRUE(window.stateForTest().extInfo.rawMasks.contains(QStringLiteral("*.zzq")));
  prefs.strings[pref_key::AdditionalRawExts] = before;
  // The second rebuild shows that the tables are made from scratch: an extension taken out of the
  // preference disappears, which merely adding to the old tables would not achieve.
  port().fileTypesPort().rebuildExtensionData();
  EXPECT_FALSE(window.stateForTest().extInfo.rawMasks.contains(QStringLiteral("*.zzq")));
}

// While the thumbnails have no metadata reader, a thumbnail profile given
// reaches nothing and breaks nothing.
TEST_F(PrefsWindowPorts, AThumbnailProfileWithoutAMetadataReaderIsLeftAlone) {
  ASSERT_NE(window.thumbnailData(), nullptr);
  // The pointer is set aside and returned after the call, because the window's other parts expect
  // to find the decoder again, up to and including its teardown.
  KMO_MetadataDecoder* decoder = window.thumbnailData()->decoder;
  window.thumbnailData()->decoder = nullptr;
  // Real bytes are given for both profiles, so the call has something it would want to hand on.
  // Getting past this line without a crash is the whole check.
  port().colourPort().setThumbnailColorProfile(1, QByteArray("profile"), QByteArray("display"));
  window.thumbnailData()->decoder = decoder;
  SUCCEED();
}

TEST_F(PrefsWindowPorts, TheRawCacheTakesItsLimit) {
  ASSERT_NE(window.root().caches.rawCache(), nullptr);
  // The limit goes through unchanged, in the unit it was given in, and a second value has to
  // replace the first.
  for (int mpix : {48, 120}) {
    port().rawProcessorsPort().setCacheRawMpixLimit(mpix);
    EXPECT_EQ(window.root().caches.rawCache()->rawMpixLimit(), mpix);
  }
}

// A sweep over the ports for actions, caches, colour and XMP in one window. Its parts follow one
// another but don't build on each other's values.
TEST_F(PrefsWindowPorts, ProcessingBlocksReachTheirActionsPanelsAndCaches) {
  KMO_BrowseActionsApplyPort& actions = port().browseActionsPort();
  QAction* action = window.keyact().action_map.value(QStringLiteral("ClearThumbsDB"));
  ASSERT_NE(action, nullptr);
  // (A hidden action also reads as disabled: the enabled state is looked
  // at while the action is shown.)
  for (bool on : {false, true}) {
    // Shown first in both turns, since the turn with false ends by hiding the action. Without this
    // line the second turn would find it hidden, and it would read as disabled although it had
    // just been enabled.
    actions.setActionVisible(QStringLiteral("ClearThumbsDB"), true);
    actions.setActionEnabled(QStringLiteral("ClearThumbsDB"), on);
    EXPECT_EQ(action->isEnabled(), on);
    actions.setActionVisible(QStringLiteral("ClearThumbsDB"), on);
    EXPECT_EQ(action->isVisible(), on);
  }
  actions.setActionText(QStringLiteral("ClearThumbsDB"), QStringLiteral("Forget the thumbnails"));
  EXPECT_EQ(action->text(), QStringLiteral("Forget the thumbnails"));
  // Unknown actions are no fault.
  actions.setActionEnabled(QStringLiteral("NoSuchAction"), true);
  actions.setActionVisible(QStringLiteral("NoSuchAction"), true);
  actions.setActionText(QStringLiteral("NoSuchAction"), QStringLiteral("x"));

  const kmo_gui_t& g = window.gui();
  // The dock panels the one translucency switch has to reach. A panel missed by the port is named
  // in the failure message by its object name.
  const std::vector<KMO_DockWidget*> panels{g.xmpWindow,       g.sortFilterWindow, g.exifWindow,
                                            g.histogramWindow, g.statsWindow,      g.filmstripWindow,
                                            g.foldersWindow};
  for (bool translucent : {false, true}) {
    actions.setPanelsTranslucentOutside(translucent);
    for (const KMO_DockWidget* panel : panels) {
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->opacityOutsideParent, translucent) << panel->objectName().toStdString();
    }
  }

  KMO_CacheApplyPort& caches = port().cachePort();
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
  // The two limits go to different fields of the same metadata cache. Their values differ, so a
  // mix-up between budget and entry count can't pass.
  caches.setThumbnailBudgetKB(4321);
  caches.setMetadataEntryLimit(765);
  EXPECT_EQ(window.thumbnailData()->decoder->metadataCache().budgetKB.load(), 4321);
  EXPECT_EQ(window.thumbnailData()->decoder->metadataCache().maxEntries.load(), 765);
  // The words 0x5 and 0x12 have no bit in common. The second must replace the first: a port that
  // added bits to the old word would end up with 0x17.
  for (quint32 bits : {0x5u, 0x12u}) {
    caches.setRawOptionWord(bits);
    EXPECT_EQ(caches.rawOptionWord(), bits);
    EXPECT_EQ(window.root().caches.rawCache()->optionWord(), bits);
  }

  KMO_ColourApplyPort& colour = port().colourPort();
  for (int profile : {3, 0}) {
    colour.setInternalProfile(profile);
    EXPECT_EQ(colour.internalProfile(), profile);
    // The internal profile is stored in each raw processor as its output colour space. The
    // window's and the grid's have to agree, and the port's own answer has to match them.
    EXPECT_EQ(window.root().rawProcessor->outputColorSpace, profile);
    EXPECT_EQ(g.viewGrid->rawProcessor->outputColorSpace, profile);
  }
  for (bool managed : {true, false}) {
    colour.setSceneColorManaged(managed);
    // Colour management of the scenes is kept as gradingEnabled in the block they share.
    EXPECT_EQ(g.viewGrid->sharedBlock.gradingEnabled, managed);
  }

  KMO_XMPApplyPort& xmp = port().xmpPort();
  // Hidden beforehand, so that the panel being visible afterwards is the work of the call.
  g.xmpWindow->setManualVisible(false);
  xmp.showXMPPanel();
  EXPECT_TRUE(g.xmpWindow->manualVisible);
}

// The XMP port: the panel's reject button and label tips, and the EXIF and
// XMP settings published for the metadata readers; with no file shown there
// is no raw data and no label to read.
TEST_F(PrefsWindowPorts, TheXMPPortReachesThePanelAndPublishesItsSettings) {
  // A copy, taken before anything is published. The settings are shared by the whole process, and
  // the calls below replace them.
  const ExifWindowSettings publishedBefore = runtimeExifSettings();
  // Publishes the saved settings again when the test is left. As a destructor it also runs when
  // one of the ASSERT checks returns early, which a line at the end of the test would not.
  struct Republish {
    // A reference to the copy above. That copy is declared first and so destroyed last, which
    // keeps the reference valid while the destructor runs.
    const ExifWindowSettings& settings;
    ~Republish() { KMO_RuntimeConfig::instance().set(GP_EXIF_SETTINGS, KMO_GlobalParamsItem(settings)); }
  } republish{publishedBefore};
  KMO_XMPApplyPort& xmp = port().xmpPort();
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_NE(panel, nullptr);
  const QStringList names{"One", "Two", "Three", "Four", "Five"};
  // The first flag shows or hides the reject button, rating button 0; the second makes the buttons
  // read-only. The names are for labels 1 to 5, while the list counts from 0, so label 3 gets
  // names[2] and its tip reads "Set label to: Three".
  xmp.setXMPPanelButtons(false, false, names);
  EXPECT_TRUE(panel->ratingButtons[0]->isHidden());
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(panel->labelButtons[j]->toolTip(), QStringLiteral("Set label to: ") + names[j - 1]) << j;
  xmp.setXMPPanelButtons(true, true, {"A", "B", "C", "D", "E"});
  EXPECT_FALSE(panel->ratingButtons[0]->isHidden());
  // Shown yet disabled: read-only doesn't hide the reject button, it stops it from being pressed.
  EXPECT_FALSE(panel->ratingButtons[0]->isEnabled()) << "read-only";
  EXPECT_EQ(panel->labelButtons[5]->toolTip(), QStringLiteral("Set label to: E"));

  for (const auto& [shown, source] : {std::pair<bool, int>{false, 2}, {true, 1}}) {
    SCOPED_TRACE(source);
    // The generation counts how often this key was published. It must rise by exactly one per
    // call, so the GPS switch and the data source go out together and not as two separate changes.
    const int generation = KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS);
    xmp.publishExifGps(shown, source);
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_EXIF_SETTINGS), generation + 1);
    EXPECT_EQ(runtimeExifSettings().useGPS, shown);
    EXPECT_EQ(runtimeExifSettings().gpsDataSource, source);
    // The window keeps exif settings of its own beside the published ones. Both have to change, or
    // a later publication from the window's copy would bring the old GPS values back.
    EXPECT_EQ(window.root().exifSettings.useGPS, shown);
    EXPECT_EQ(window.root().exifSettings.gpsDataSource, source);
  }
  // The XMP settings have a key and a generation of their own, apart from the EXIF settings
  // published just before.
  const int xmpGeneration = KMO_RuntimeConfig::generation(GP_XMP_CONFIG);
  xmp.publishXMPConfig();
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_XMP_CONFIG), xmpGeneration + 1);
  EXPECT_EQ(runtimeXMPConfig().settingsString, window.root().xmpConfig.settingsString);
  EXPECT_EQ(xmp.xmpLabels(), window.root().xmpConfig.xmpLabels());

  EXPECT_FALSE(xmp.rawDataLoaded());
  // A value that stands for the caller's own. When no label can be read the call returns false and
  // must leave this alone, so the caller may go on using what it had.
  int label = 7;
  EXPECT_FALSE(xmp.readCurrentLabel(&label));
  EXPECT_EQ(label, 7);
}

// With no file shown, the colour, cache and browse ports answer from the
// window: no image without raw data, no X-Trans sensor, no profile of the
// file's own, sharpening as the views' frame buffers allow, the machine's
// memory, the shown file and the window's features.
TEST_F(PrefsWindowPorts, WithNoFileShownThePortsAnswerFromTheWindow) {
  KMO_ColourApplyPort& colour = port().colourPort();
  // -1 means that the file brings no profile of its own; 0 can't serve for that, since it is used
  // elsewhere as a profile number.
  EXPECT_EQ(colour.fileProfile(), -1);
  EXPECT_FALSE(colour.showsImageWithoutRaw());
  EXPECT_FALSE(colour.isXTrans());
  // Whether frame buffers exist depends on the graphics the test runs with, so the value is read
  // and not assumed.
  const bool frameBuffers = window.gui().viewGrid->caps.frameBuffers;
  EXPECT_EQ(colour.framebufferObjects(), frameBuffers);
  EXPECT_EQ(colour.screenSharpeningAvailable(), frameBuffers);
  // First the opposite, then the real value, which leaves the capabilities as they were. The port
  // has to look them up at every call: an answer kept from the first question would be wrong on
  // one of the turns.
  for (bool buffers : {!frameBuffers, frameBuffers}) {
    window.gui().viewGrid->caps.frameBuffers = buffers;
    EXPECT_EQ(colour.framebufferObjects(), buffers);
    EXPECT_EQ(colour.screenSharpeningAvailable(), buffers);
  }

  EXPECT_EQ(port().cachePort().systemMemoryMiB(), KMO_Prefs::systemMemory());

  KMO_BrowseActionsApplyPort& actions = port().browseActionsPort();
  EXPECT_EQ(actions.currentFilePath(), window.context().currentFile());
  EXPECT_EQ(actions.featureWord(), window.root().featureSet);
  // A flipped bit shows that the port reads the word as it stands now. The same XOR applied again
  // below restores it.
  window.root().featureSet = window.root().featureSet ^ 0x4u;
  EXPECT_EQ(actions.featureWord(), window.root().featureSet);
  window.root().featureSet = window.root().featureSet ^ 0x4u;
}

// What the file blocks publish for the metadata and thumbnail readers: the
// thumbnail and reader words, the disk cache's storage and the image size
// limits, each under its own key; and what the window answers them.
TEST_F(PrefsWindowPorts, TheFileBlocksPublishWhatTheReadersLookUp) {
  // The readers of later tests in this process find the values as they were.
  struct Restore {
    // Key and value, the latter as 64 bits for all the keys, so none of the words is cut short
    // while it is kept.
    std::vector<std::pair<int, qint64>> saved;
    Restore() {
      for (int key : {GP_THUMB_OPTIONS, GP_METADATA_OPTIONS, GP_THUMB_DB, GP_PNG_PREVIEW_LIMIT, GP_PNG_LIMIT,
                      GP_TIFF_PREVIEW_LIMIT, GP_TIFF_LIMIT, GP_TIFF_SUPPORT_MODE, GP_HEIC_PREVIEW_LIMIT,
                      GP_HEIC_LIMIT, GP_TIFF_RAW_CHECK_SIZE})
        saved.emplace_back(key, runtimeInt64(key));
    }
    ~Restore() {
      for (const auto& [key, value] : saved)
        KMO_RuntimeConfig::instance().set(key, KMO_GlobalParamsItem(value));
    }
  } restore;
  KMO_ThumbnailApplyPort& thumbnails = port().thumbnailPort();
  for (int word : {0x15, 0x2}) {
    const int generation = KMO_RuntimeConfig::generation(GP_THUMB_OPTIONS);
    // The second word, 0x2, shares no bit with 0x15, so it has to replace the first word and not
    // be merged into it.
    thumbnails.publishThumbnailOptions(word);
    EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_THUMB_OPTIONS), word);
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_THUMB_OPTIONS), generation + 1);
  }
  // The first word has its top bit set. It must arrive as the positive number 2147484688; passed
  // through a signed 32-bit value on the way it would turn negative and fail the comparison.
  for (quint32 word : {0x80000410u, 0x20u}) {
    const int generation = KMO_RuntimeConfig::generation(GP_METADATA_OPTIONS);
    thumbnails.publishReaderOptions(word);
    EXPECT_EQ(runtimeInt64(GP_METADATA_OPTIONS), qint64(word));
    EXPECT_EQ(KMO_RuntimeConfig::generation(GP_METADATA_OPTIONS), generation + 1);
  }
  // Bit 0 of the feature set is the answer. It is checked as found, then flipped, so both answers
  // are seen whichever one the window starts with.
  EXPECT_EQ(thumbnails.singleFileKeys(), (window.root().featureSet & 1u) != 0);
  window.root().featureSet = window.root().featureSet ^ 1u;
  EXPECT_EQ(thumbnails.singleFileKeys(), (window.root().featureSet & 1u) != 0);
  window.root().featureSet = window.root().featureSet ^ 1u;
  EXPECT_EQ(thumbnails.activeThumbnailFile(), QString()) << "no file is listed";

  // The storage word is the one the parameters make in their own order.
  const ThumbnailDbParams storage[] = {{true, false, 2, 350, true}, {false, true, 1, 20, false}};
  for (const ThumbnailDbParams& params : storage) {
    SCOPED_TRACE(params.minProcMs);
    // Builds the expected word with the function that takes the parameters one by one. The test
    // thereby relies on the packing without repeating it.
    set_thumbnail_db_params(params.use, params.smallThumbs, params.compression, params.minProcMs,
                            params.filesProcessing);
    const qint64 made = runtimeInt64(GP_THUMB_DB);
    // Overwrites the expected word before the port is called. Otherwise a port that published
    // nothing would leave the right value standing and pass.
    set_thumbnail_db_params(false, false, 0, 0, false);
    port().thumbDBPort().publishStorageOptions(params);
    EXPECT_EQ(runtimeInt64(GP_THUMB_DB), made);
    // The low 32 bits carry the minimum processing time unchanged, 350 and then 20; the other
    // parameters lie above them.
    EXPECT_EQ(runtimeInt64(GP_THUMB_DB) & 0xffffffff, params.minProcMs);
  }

  // Every limit gets a number of its own, so a limit published under another one's key is noticed.
  ImageSizeLimits limits;
  limits.pngPreviewMpix = 11;
  limits.pngMpix = 12;
  limits.tiffPreviewMpix = 13;
  limits.tiffMpix = 14;
  limits.tiffSupportMode = 2;
  limits.heicPreviewMpix = 15;
  limits.heicMpix = 16;
  limits.tiffRawCheckMpix = 17;
  port().rawProcessorsPort().publishImageSizeLimits(limits);
  // A megapixel is counted as 1024 * 1024 pixels here, not as a million: the PNG preview limit of
  // 11 is published as 11534336. The TIFF support mode is no size and goes out as the plain 2.
  const qint64 mpix = 1048576;
  const std::pair<int, qint64> keys[] = {
      {GP_PNG_PREVIEW_LIMIT, 11 * mpix},  {GP_PNG_LIMIT, 12 * mpix},
      {GP_TIFF_PREVIEW_LIMIT, 13 * mpix}, {GP_TIFF_LIMIT, 14 * mpix},
      {GP_TIFF_SUPPORT_MODE, 2},          {GP_HEIC_PREVIEW_LIMIT, 15 * mpix},
      {GP_HEIC_LIMIT, 16 * mpix},         {GP_TIFF_RAW_CHECK_SIZE, 17 * mpix}};
  for (const auto& [key, value] : keys) EXPECT_EQ(runtimeInt64(key), value) << key;
  EXPECT_EQ(port().rawProcessorsPort().toneCurveCount(), tonecurve_count);
}

// The applier's own calls on the window and its dialog.
TEST_F(PrefsWindowPorts, TheApplierReachesTheWindowAndItsDialog) {
  KMO_PrefsApplierPort& applier = port();
  // Addresses are compared, not contents. The applier must work on the window's live preferences
  // and on the dialog's edited ones; a copy with equal values would pass a comparison by value and
  // then lose every change.
  EXPECT_EQ(&applier.prefs(), &window.stateForTest().prefs);
  EXPECT_EQ(&applier.dialogPrefs(), &window.prefsController()->dialog()->prefs);
  EXPECT_EQ(applier.graphicsMode(), window.root().graphicsMode);
  KMO_Prefs_Dialog& dialog = *window.prefsController()->dialog();
  // The section list and the page stack are two widgets that have to move together, so both are
  // checked for every section.
  for (int section : {4, 0, 9}) {
    applier.selectDialogSection(section);
    EXPECT_EQ(dialog.pageStack->currentIndex(), section);
    EXPECT_EQ(dialog.sectionList->currentRow(), section);
  }
  for (int mode : {2, 0}) {
    applier.setDialogGraphicsMode(mode);
    EXPECT_EQ(dialog.graphicsMode, mode);
  }
  QTableView* volumes = dialog.page<KMO_PrefsPagePerformance>()->prefixView;
  ASSERT_NE(volumes, nullptr);
  // Again the same object and not an equal one: what the applier writes into the table has to
  // appear on the dialog's page.
  EXPECT_EQ(&applier.dialogVolumeTable(), &dialog.page<KMO_PrefsPagePerformance>()->prefixList);
  for (bool shown : {false, true}) {
    applier.showVolumeTypeColumn(shown);
    // The volume type is column 1 of the view. Qt asks whether a column is hidden, hence the
    // negation.
    EXPECT_EQ(volumes->isColumnHidden(1), !shown);
  }

  QAction* hideAll = window.keyact().action_map.value(QStringLiteral("HideAll"));
  ASSERT_NE(hideAll, nullptr);
  // Disabled first, so that the enabled state afterwards comes from the call.
  hideAll->setEnabled(false);
  applier.enableHideAll();
  EXPECT_TRUE(hideAll->isEnabled());

  // The white balance dialog is closed only while it is open.
  KMO_SetManualWB* wb = window.gui().manualWBDialog;
  ASSERT_NE(wb, nullptr);
  wb->show();
  applier.closeManualWB();
  EXPECT_FALSE(wb->isVisible());
  EXPECT_FALSE(applier.imageLoaded());

  // Cleared, the statistics table is greyed.
  ASSERT_TRUE(window.gui().statsWindow && window.gui().statsWindow->statsView);
  // Set to 0 so that the 1 expected afterwards, the greyed state, is the work of clearStats().
  window.gui().statsWindow->statsView->setSheetState(0);
  applier.clearStats();
  EXPECT_EQ(window.gui().statsWindow->statsView->sheetState, 1);
}

// The colour conversion of images reaches both raw processors.
TEST_F(PrefsWindowPorts, TheImageConversionReachesBothProcessors) {
  KMO_ColourApplyPort& colour = port().colourPort();
  // The two turns differ in colour space and in colour management, so the data left in the
  // processors by the first can't stand in for the second.
  for (const auto& [space, managed] : {std::pair<int, bool>{2, true}, {0, false}}) {
    SCOPED_TRACE(space);
    const LAB2RGB_data_t data = LAB2RGB_data_t::getLabAndFloatConversionData(space, managed, false);
    colour.setImageConversion(data, false);
    for (const KMO_RawProcessor* proc :
         {window.root().rawProcessor, window.gui().viewGrid->rawProcessor.get()}) {
      ASSERT_NE(proc, nullptr);
      // A sample of the conversion is compared: the gamma, one white value, one matrix entry and
      // the table switch. That is enough to tell whose data the processor holds.
      EXPECT_FLOAT_EQ(proc->labConversion.gamma, data.gamma);
      EXPECT_FLOAT_EQ(proc->labConversion.white[0], data.white[0]);
      EXPECT_FLOAT_EQ(proc->labConversion.matrix[0][0], data.matrix[0][0]);
      EXPECT_EQ(proc->labConversion.useGammaTable, data.useGammaTable);
    }
  }
  EXPECT_EQ(colour.fileProfile(), -1);
  EXPECT_FALSE(colour.isXTrans());
  // The thumbnails' conversion is published anew.
  const int generation = KMO_RuntimeConfig::generation(GP_CONVERSION);
  // Thumbnails are read elsewhere and take their conversion from the published settings, not from
  // the two processors. The generation is how a new one is recognised.
  colour.publishThumbnailConversion(LAB2RGB_data_t::getLabAndFloatConversionData(1, true, true));
  EXPECT_EQ(KMO_RuntimeConfig::generation(GP_CONVERSION), generation + 1);
}

TEST_F(PrefsWindowPorts, WhiteBalancePageFocusPeakingAndThePanelsForTheGrid) {
  KMO_SetManualWB* wb = window.gui().manualWBDialog;
  ASSERT_NE(wb, nullptr);
  for (int page : {1, 0, 1}) {
    port().viewPort().setManualWBPage(page);
    EXPECT_EQ(wb->pages->currentIndex(), page);
  }
  const int bits = port().viewPort().focusPeakingBits();
  // Flips the lowest bit and then restores the word. The view port sets it, and the display port
  // has to report the same word, since both speak of one setting.
  for (int wanted : {bits ^ 1, bits}) {
    port().viewPort().setFocusPeakingBits(wanted);
    EXPECT_EQ(port().viewPort().focusPeakingBits(), wanted);
    EXPECT_EQ(port().displayPort().focusPeakingBits(), wanted);
  }
  // The filmstrip hidden for the grid comes back when the grid asks for it.
  KMO_DockWidget* filmstrip = window.gui().filmstripWindow;
  ASSERT_NE(filmstrip, nullptr);
  // hideCauses is a set of reasons, one bit each. The panel is hidden for the grid reason, and
  // showing it for the grid must clear that bit; other reasons may still keep it off the screen.
  filmstrip->setProgramVisible(false, KMO_DW_GridMode);
  ASSERT_NE(filmstrip->hideCauses & KMO_DW_GridMode, 0u);
  port().viewPort().showFilmstripForGrid();
  EXPECT_EQ(filmstrip->hideCauses & KMO_DW_GridMode, 0u);

  // A panel floating over the window goes for the grid and comes back.
  KMO_DockWidget* histogram = window.gui().histogramWindow;
  ASSERT_NE(histogram, nullptr);
  histogram->setFloating(true);
  // The panel's top left corner is put at the window's centre, so it really covers part of the
  // window, which is the situation the call is about.
  histogram->setGeometry(QRect(window.geometry().center(), QSize(200, 150)));
  ASSERT_TRUE(histogram->isFloating());
  for (const bool hide : {true, false}) {
    // The same call hides and brings back: true adds the grid reason, false removes it again.
    SCOPED_TRACE(hide);
    port().viewPort().hideFloatingPanelsForGrid(hide);
    EXPECT_EQ((histogram->hideCauses & KMO_DW_GridMode) != 0, hide);
  }
}

// The contrast steps follow the tone curve setting and the switch given.
TEST_F(PrefsWindowPorts, TheContrastStepsFollowTheToneCurveAndTheSwitch) {
  QAction* increase = window.keyact().action_map.value(QStringLiteral("IncreaseContrast"));
  QAction* decrease = window.keyact().action_map.value(QStringLiteral("DecreaseContrast"));
  ASSERT_TRUE(increase && decrease);
  // Enabled needs both the switch and a fitting tone curve setting. Type 5 follows the switch,
  // type 4 is enabled with it on, and type 2 stays disabled although the switch is on.
  const struct {
    int curveType;
    bool on, enabled;
  } cases[] = {{5, true, true}, {5, false, false}, {2, true, false}, {4, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.curveType << " " << c.on);
    // enableContrast() is given just the switch and takes the curve type from the preferences, so
    // the preference has to be written first.
    window.stateForTest().prefs.ints[pref_key::ToneCurveType] = c.curveType;
    port().rawProcessorsPort().enableContrast(c.on);
    EXPECT_EQ(increase->isEnabled(), c.enabled);
    EXPECT_EQ(decrease->isEnabled(), c.enabled);
  }
  EXPECT_FALSE(port().rawProcessorsPort().rawShown());
  EXPECT_FALSE(port().rawProcessorsPort().gridVisible());
}

// The overlay grid menu made again from the preferences shows the grid the
// view shows; a grid no longer offered is turned off, and stays off when it
// is offered again.
TEST_F(PrefsWindowPorts, TheOverlayMenuMadeAgainShowsTheViewsGrid) {
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);
  QAction* off = window.keyact().action_map.value(QStringLiteral("OverlayOff"));
  QAction* second = window.keyact().action_map.value(QStringLiteral("Overlay1"));
  ASSERT_TRUE(off && second);
  // The scene shows overlay 1 while its menu entry is left unchecked on purpose. The check mark
  // expected in the first case can therefore come only from the scene.
  scene->overlayIndex = 1;
  second->setChecked(false);
  // The order matters, because the scene keeps its state from case to case. Bit 1 of the mask
  // offers the second grid. Masks 3 and 2 have it, so the overlay stays; mask 1 lacks it and turns
  // the overlay off; the last 3 shows the entry again, but unchecked.
  const struct {
    int mask;
    bool shown;
  } cases[] = {{3, true}, {2, true}, {1, false}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    window.stateForTest().prefs.ints[pref_key::OverlayGridBitMask] = c.mask;
    port().menuPort().patchGridOverlayMenus();
    EXPECT_EQ(second->isChecked(), c.shown);
    EXPECT_EQ(off->isChecked(), !c.shown);
    EXPECT_EQ(second->isVisible(), (c.mask & 2) != 0);
  }
}

// The pairing word of the file name cache is swapped: the old word is
// handed back, the new one stands.
TEST_F(PrefsWindowPorts, ThePairingWordIsSwappedInTheFileNameCache) {
  KMO_FileNameCache* cache = window.root().caches.fileNameCache();
  ASSERT_NE(cache, nullptr);
  const unsigned before = cache->joinFlags.load();
  // The old word is returned by the same call that stores the new one, so the caller can tell
  // whether the pairing changed without a separate read.
  EXPECT_EQ(port().fileTypesPort().exchangePairingWord(before ^ 0x5u), before);
  EXPECT_EQ(cache->joinFlags.load(), before ^ 0x5u);
  // The second swap restores the cache's word and must hand back the one stored just before.
  EXPECT_EQ(port().fileTypesPort().exchangePairingWord(before), before ^ 0x5u);
  EXPECT_EQ(cache->joinFlags.load(), before);
}

// The file-type tables given replace the detector's: the image extensions
// follow the TIFF, PNG and HEIF switches, the added TIFF and HEIF extensions
// and the content analysis switch are taken, and a type found before the
// change is found afresh. The copy and move extensions reach the file
// operations.
TEST_F(PrefsWindowPorts, FileTypeTablesAndCopyMoveExtensionsReachTheirHolders) {
  // The detector's tables belong to the whole process and not to this window. All that is changed
  // below is copied first, for the restoring further down.
  const bool analyse = file_type_detector::fileContentAnalyzeMode();
  const QSet<QString> rgb = file_type_detector::allRGBExt();
  const QSet<QString> tiffExts = file_type_detector::addTiffExt();
  const QSet<QString> heicExts = file_type_detector::heicExt();
  // The tables take extensions as text, so a saved set is turned into a list with spaces between.
  // The order a QSet gives doesn't matter, as the text ends up in a set again.
  const auto joined = [](const QSet<QString>& set) {
    return QStringList(set.values()).join(QLatin1Char(' '));
  };

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("scan.tqx"));
  {
    // The inner block closes the file at its end, so the bytes are on disk before the detector
    // looks at them.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The signature of a little-endian TIFF. Its fourth byte is zero, so the length 4 is given
    // explicitly; otherwise the text would end after three. With the 28 zero bytes the file is 32
    // bytes long.
    f.write(QByteArray("II*\0", 4) + QByteArray(28, '\0'));
  }
  const QFileInfo file(path);

  // TIFF stays switched off while a TIFF extension is added. "*.tqx" is taken as TQX, without the
  // mask and in capitals, but it is missing from the image extensions because they follow the
  // switch.
  KMO_FileTypeTables tables;
  tables.png = true;
  tables.tiffExts = QStringLiteral("*.tqx");
  port().fileTypesPort().initExtTable(tables);
  EXPECT_EQ(file_type_detector::allRGBExt(), QSet<QString>({"PNG", "JPG", "JPEG"}));
  EXPECT_EQ(file_type_detector::addTiffExt(), QSet<QString>({"TQX"}));
  EXPECT_TRUE(file_type_detector::heicExt().isEmpty());
  EXPECT_FALSE(file_type_detector::fileContentAnalyzeMode());
  // Neither the extension nor the contents count at this point, so the file is no image. The call
  // also stores that answer, which the next tables must make the detector forget.
  EXPECT_EQ(file_type_detector::getOrSetCached(file), int(file_type_detector::NotImageExt));

  // No TIFF extensions are given this time, yet TQX is expected among the image extensions: those
  // added by the first call remain. The HEIF extension comes without a mask and is taken in
  // capitals all the same.
  tables = KMO_FileTypeTables{};
  tables.analyse = true;
  tables.tiff = true;
  tables.heic = true;
  tables.heicExts = QStringLiteral("hif");
  port().fileTypesPort().initExtTable(tables);
  EXPECT_EQ(file_type_detector::allRGBExt(), QSet<QString>({"TIF", "TIFF", "TQX", "HIF", "JPG", "JPEG"}));
  EXPECT_EQ(file_type_detector::heicExt(), QSet<QString>({"HIF"}));
  EXPECT_TRUE(file_type_detector::fileContentAnalyzeMode());
  // The same file, now judged by its contents. NotImageExt here would mean that the answer stored
  // earlier had survived the change of tables.
  EXPECT_EQ(file_type_detector::getOrSetCached(file), int(file_type_detector::TiffSignature));

  // An empty text in the tables leaves the added TIFF extensions standing, as seen above, so TQX
  // is removed by setting the saved ones directly. This comes before the tables are given, as the
  // image extensions made from them include the added ones.
  file_type_detector::init_TIFF(joined(tiffExts));
  file_type_detector::init_HEIC(joined(heicExts));
  tables = KMO_FileTypeTables{};
  tables.analyse = analyse;
  // The old switches weren't saved as such; they are recovered from the sets. TIF among the image
  // extensions means TIFF was on, and a non-empty HEIF set means HEIF was.
  tables.tiff = rgb.contains(QStringLiteral("TIF"));
  tables.png = rgb.contains(QStringLiteral("PNG"));
  tables.heic = !heicExts.isEmpty();
  tables.heicExts = joined(heicExts);
  port().fileTypesPort().initExtTable(tables);
  EXPECT_EQ(file_type_detector::allRGBExt(), rgb);

  ASSERT_NE(window.fileOpsController(), nullptr);
  port().fileTypesPort().setCopyMoveExtensions(QStringLiteral("*+.dop dng+pp3"));
  EXPECT_FALSE(window.fileOpsController()->copyMove().copyMoveExtensions().isEmpty());
  // An empty text clears the extensions; it doesn't leave the previous ones in force.
  port().fileTypesPort().setCopyMoveExtensions(QString());
  EXPECT_TRUE(window.fileOpsController()->copyMove().copyMoveExtensions().isEmpty());
}

// The folder refresh period reaches the file name cache's poll timeline:
// a period above 0.05 s runs it with 10 / period + 1 frames in its ten
// seconds, a period at or under that stops it.
TEST_F(PrefsWindowPorts, TheFolderRefreshPeriodReachesTheFileNameCache) {
  KMO_FileNameCache* cache = window.root().caches.fileNameCache();
  ASSERT_NE(cache, nullptr);
  QTimeLine* timeline = cache->timeline();
  ASSERT_NE(timeline, nullptr);
  struct Case {
    float period;
    bool running;
    int endFrame;
  };
  // The frame count drops the fraction: 10 / 0.06 is 166.67, so 167 with the added one. 0.05
  // itself still counts as stopped. Each stopping period follows a running one, and the end frame
  // is then 11, not the 6 or 21 of the case before.
  for (const Case& c : {Case{2.0f, true, 6}, Case{0.05f, false, 11}, Case{0.5f, true, 21},
                        Case{0.0f, false, 11}, Case{0.06f, true, 167}}) {
    port().fileTypesPort().setDirRefresh(c.period);
    EXPECT_EQ(timeline->state() == QTimeLine::Running, c.running) << c.period;
    EXPECT_EQ(timeline->endFrame(), c.endFrame) << c.period;
  }
}

// The checked files are announced again, as many as the model holds; the
// image views take the window's pixel ratio again; the metadata workers run
// as many as asked.
TEST_F(PrefsWindowPorts, TheSelectionPixelRatioAndMetadataWorkersFollowTheirCalls) {
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  const QSet<QString> checked{QStringLiteral("/p/a.cr2"), QStringLiteral("/p/b.cr2")};
  // Written straight into the model and before the spy is set up, so the one signal counted below
  // comes from refreshSelectionCount().
  model->checkSet = checked;
  QSignalSpy announced(&window.context(), &KMO_Context::selectionChanged);
  port().menuPort().refreshSelectionCount();
  // Must hold before the arguments are looked at, since at(0) needs a recorded signal. They are
  // the number checked, the kind of change, the whole checked set and a second set, which is empty
  // here.
  ASSERT_EQ(announced.count(), 1);
  EXPECT_EQ(announced.at(0).at(0).toInt(), 2);
  EXPECT_EQ(announced.at(0).at(1).value<KMO_SELECTION_CHANGED_FLAGS>(), KMO_SELECTION_NEW);
  EXPECT_EQ(announced.at(0).at(2).value<QSet<QString>>(), checked);
  EXPECT_TRUE(announced.at(0).at(3).value<QSet<QString>>().isEmpty());
  model->checkSet.clear();

  // A changed choice of logical pixels reaches every image view at once.
  window.root().startupState = 1;
  // A fixed ratio of 2.0 takes the place of the real screen's, so the result doesn't depend on the
  // machine. With logical pixels off the views take 2.0, with them on 1.0.
  window.root().screens.setWindowPixelRatioForTest([] { return 2.0; });
  for (const int logical : {0, 1}) {
    window.stateForTest().prefs.ints[pref_key::ZoomLogicalPixels] = logical;
    port().menuPort().changeMainScreenRetina();
    for (int view = -1; view < 3; ++view)
      EXPECT_FLOAT_EQ(window.gui().viewGrid->view(view)->pixelRatio, logical ? 1.0f : 2.0f)
          << logical << view;
  }

  ASSERT_NE(window.root().caches.threadController(), nullptr);
  for (const int count : {3, 1}) {
    // Three workers and then one: the number asked for has to go down as well as up.
    port().metadataThreadPort().startMetadataWorkers(count);
    EXPECT_EQ(window.root().caches.threadController()->requestedThreads(THR_WORKER), count);
  }
  window.root().caches.stopAllCaches();
}

using PrefsListedWindowPorts = kmo::test::ListedBarFilesWindow;

// Around a change of the thumbnails' colours the list keeps its place: the
// place in the listed files is remembered first.
TEST_F(PrefsListedWindowPorts, TheListsPlaceIsRememberedAroundAThumbnailChange) {
  ASSERT_NE(window.filmstripParts(), nullptr);
  KMO_FilmstripPositionMemory& memory = window.filmstripParts()->memory();
  // Emptied first, so the row count found afterwards was stored by the call and isn't left from
  // the opening of the list.
  memory.clear(true);
  window.prefsController()->applierPort().colourPort().rememberFilmstripPosition();
  EXPECT_EQ(memory.position().rowCount, paths.size());
}

// The dialogs' style follows the chosen dialogs font, measured against the
// preferences dialog's own font.
TEST_F(PrefsWindowPorts, TheDialogsStyleFollowsTheChosenFont) {
  const KMO_Prefs_Dialog* dialog = window.prefsController()->dialog();
  ASSERT_NE(dialog, nullptr);
  QStringList styles;
  for (const int step : {2, 0}) {
    window.stateForTest().prefs.ints[pref_key::DialogsFont] = step;
    // A marker no real style would equal. If applyDialogsFont() left the style alone, the
    // comparison would fail on it.
    window.stateForTest().style.dialogStyle = QStringLiteral("stale");
    port().stylePort().applyDialogsFont(step);
    // The expected style is made from the point size the preferences give and from the dialog's
    // own default metrics and size. The preference must therefore be stored before both the call
    // and this line.
    const QString wanted = makeDialogStyles(window.stateForTest().prefs.dialogsFont(-1),
                                            dialog->defaultMetrics, dialog->defaultPointSize);
    EXPECT_EQ(window.stateForTest().style.dialogStyle, wanted) << step;
    styles << wanted;
  }
  // Guards the test itself: if both steps made the same style, the comparisons above would say
  // nothing about the font being followed.
  EXPECT_NE(styles[0], styles[1]);
}

// The rotation buttons follow the file blocks' calls; the folder icons
// given land in the favourites.
TEST_F(PrefsWindowPorts, RotationControlsAndFolderIconsFollowTheirCalls) {
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  ASSERT_TRUE(bar.rotateLeft && bar.rotateRight);
  for (const bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    if (on)
      port().thumbnailPort().enableRotationControls();
    else
      port().thumbnailPort().disableRotationControls();
    EXPECT_EQ(bar.rotateLeft->isEnabled(), on);
    EXPECT_EQ(bar.rotateRight->isEnabled(), on);
  }

  ASSERT_TRUE(window.gui().foldersWindow && window.gui().foldersWindow->favoritePanel);
  const KMO_FavoriteFolderModel* favourites = window.gui().foldersWindow->favoritePanel->model;
  // The provider expected for each icon set. Null is a marker for the system's icons, where the
  // window has no provider of its own to compare with.
  const struct {
    KMO_FolderIconSet set;
    QFileIconProvider* provider;
  } sets[] = {{KMO_FolderIconSet::Plain, window.root().icons},
              {KMO_FolderIconSet::White, window.root().whiteIcons},
              {KMO_FolderIconSet::System, nullptr}};
  // The window's two providers must be different objects, or the checks below couldn't tell the
  // plain set from the white one.
  ASSERT_NE(window.root().icons, window.root().whiteIcons);
  for (const auto& c : sets) {
    SCOPED_TRACE(int(c.set));
    port().stylePort().setFolderIcons(c.set);
    if (c.provider) {
      EXPECT_EQ(favourites->currentIconProvider(), c.provider);
    } else {
      // The system's icons: the model's own provider.
      EXPECT_NE(favourites->currentIconProvider(), nullptr);
      // The system set comes after the white one, so a model that ignored the call would still
      // hold the white icons and be caught here.
      EXPECT_NE(favourites->currentIconProvider(), window.root().icons);
      EXPECT_NE(favourites->currentIconProvider(), window.root().whiteIcons);
    }
  }
}

// The thumbnail colour profiles given are published for the thumbnail
// readers, with a new generation, each time.
TEST_F(PrefsWindowPorts, TheThumbnailProfilesGivenArePublished) {
  const QByteArray source("source profile"), display("display profile");
  // First a real space with both profiles, then -1 with empty ones. The empty profiles have to be
  // published too, or the readers would go on using the earlier bytes.
  for (const int kind : {2, -1}) {
    SCOPED_TRACE(kind);
    // One generation covers the space and both profiles. It rises by one per call, although
    // several values are replaced.
    const int generation = KMO_RuntimeConfig::intValue(GP_PROFILE_GENERATION);
    port().colourPort().setThumbnailColorProfile(kind, kind >= 0 ? source : QByteArray(),
                                                 kind >= 0 ? display : QByteArray());
    EXPECT_EQ(port().colourPort().publishedThumbnailSpace(), kind);
    EXPECT_EQ(runtimeByteArray(GP_SOURCE_PROFILE), kind >= 0 ? source : QByteArray());
    EXPECT_EQ(runtimeByteArray(GP_DISPLAY_PROFILE), kind >= 0 ? display : QByteArray());
    EXPECT_EQ(KMO_RuntimeConfig::intValue(GP_PROFILE_GENERATION), generation + 1);
  }
}

// Refreshing the XMP texts after the preferences: the bar's reject button
// shows by its switch, the bar's label buttons and the menu's label and
// exposure entries take the names and steps now set.
TEST_F(PrefsWindowPorts, RefreshedXMPTextsTakeTheNamesAndStepsNowSet) {
  // The state is taken by value, and yet what is written through its prefs and xmpConfig has to
  // reach the window. The test therefore relies on these members referring to the window's own
  // data.
  kmo_window_state_t state = window.stateForTest();
  KMO_XMPApplyPort& xmp = port().xmpPort();
  const QStringList names{"Keep", "Maybe", "Print", "Web", "Later"};
  for (int value = 1; value <= 5; ++value)
    state.xmpConfig.labelSets[qBound(0, state.xmpConfig.labelStyle, 3)][value] = names[value - 1];
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;
  // Looks up an action's present text by its id. It is called after each refresh, so no text from
  // an earlier turn is kept.
  const auto text = [this](const char* id) {
    return window.keyact().action_map.value(QLatin1String(id))->text();
  };
  for (const int reject : {1, 0}) {
    SCOPED_TRACE(reject);
    state.prefs.ints[pref_key::ShowXMPRejectButton] = reject;
    // The preference holds a step number, not an exposure value: 2 reads as 1/4 EV, 5 as 1 EV, and
    // 6, used for the big step, as 2 EV.
    state.prefs.ints[pref_key::ManualExposureStep] = reject ? 2 : 5;
    state.prefs.ints[pref_key::ManualExposureStepBig] = 6;
    // The refresh takes no arguments and reads the names, the reject switch and the steps from the
    // window, so all of them are written before it.
    xmp.refreshXMPTexts();
    ASSERT_NE(bar.ratingButtons[0], nullptr);
    EXPECT_EQ(bar.ratingButtons[0]->isHidden(), reject == 0);
    // Label button 0 clears the label and keeps a fixed tip. The names start at button 1, so
    // button i shows names[i - 1].
    EXPECT_EQ(bar.labelButtons[0]->toolTip(), QStringLiteral("Clear Label"));
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(bar.labelButtons[i]->toolTip(), QStringLiteral("Set XMP Label to: ") + names[i - 1]) << i;
    EXPECT_TRUE(text("XMPLabelSelect").contains(QStringLiteral("Keep")))
        << qPrintable(text("XMPLabelSelect"));
    EXPECT_TRUE(text("Batch_XMPLabelToDo").contains(QStringLiteral("Later")))
        << qPrintable(text("Batch_XMPLabelToDo"));
    EXPECT_EQ(text("ExposurePlus"), reject ? QStringLiteral("Increase exposure by 1/4 EV")
                                           : QStringLiteral("Increase exposure by 1 EV"));
    EXPECT_EQ(text("ExposureMinusBig"), QStringLiteral("Decrease exposure by 2 EV"));
  }
}

}  // namespace

}  // namespace prefs_window_ports_test
