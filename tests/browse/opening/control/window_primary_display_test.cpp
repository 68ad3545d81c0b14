// The main view's display adapter on a constructed window: what it answers
// about and sets on the primary window (orientation, fit mode, decode
// scale, the processors' GPU link), the window hooks it signals and the
// answers it asks for, the profile check, and when it lets a neighbour or an opening
// file be processed ahead.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QString>
#include <QTransform>

#include "browse/opening/base/kmo_display_ports.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/open_request_flags.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "mainwindow/kmo_mainwindow.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "render/kmo_scene.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_window_state.h"

namespace window_primary_display_test {
namespace {

struct Window {
  KMO_MainWindow window;
  KMO_ViewGrid* grid = nullptr;
  KMO_MainDisplayAdapter* display = nullptr;
  KMO_RawProcessor* processor = nullptr;
  bool ready() {
    if (window.constructionFailed() || !window.openingRoad()) return false;
    grid = window.gui().viewGrid;
    display = &window.openingRoad()->display();
    processor = window.root().rawProcessor;
    return grid && grid->scene(-1) && grid->view(-1) && processor;
  }
};

// The scene's orientation is kept to 1..8 both ways; the fit mode to the
// modes that exist; the decode scale and the scene's "no image" go to the
// primary window, and the zoom carried to the next file is the view's.
TEST(MainDisplayAdapterWindow, ThePrimaryWindowKeepsItsOrientationAndFitModeInRange) {
  Window w;
  ASSERT_TRUE(w.ready());
  KMO_Scene* scene = w.grid->scene(-1);
  KMO_View* view = w.grid->view(-1);
  const struct {
    int set, kept;
  } orientations[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 7}, {8, 8}, {9, 8}, {40, 8}};
  for (const auto& c : orientations) {
    SCOPED_TRACE(c.set);
    scene->orientation = 4;
    w.display->setSceneOrientation(c.set);
    EXPECT_EQ(scene->orientation, c.kept);
    EXPECT_EQ(w.display->sceneOrientation(), c.kept);
    scene->orientation = 4;
    w.display->rotateView(c.set);
    EXPECT_EQ(scene->orientation, c.kept);
    // An orientation set behind the adapter's back is read in range too.
    scene->orientation = c.set;
    EXPECT_EQ(w.display->sceneOrientation(), c.kept);
  }
  const struct {
    int set;
    KMO_View_Fitmode kept;
  } fits[] = {{-1, KMO_FIT_NONE}, {0, KMO_FIT_NONE},   {1, KMO_FIT_WIDTH},
              {2, KMO_FIT_SCREEN}, {3, KMO_FIT_SCREEN}, {9, KMO_FIT_SCREEN}};
  for (const auto& c : fits) {
    SCOPED_TRACE(c.set);
    view->fitMode = KMO_FIT_WIDTH;
    w.display->setViewFitMode(c.set);
    EXPECT_EQ(view->fitMode, c.kept);
    EXPECT_EQ(w.display->viewFitMode(), int(c.kept));
  }

  w.display->setViewDecodeScale(0.25f);
  EXPECT_FLOAT_EQ(view->imageScaleFactor, 0.25f);
  view->setTransform(QTransform::fromScale(1.5, 1.5));
  EXPECT_DOUBLE_EQ(w.display->primaryViewScale(), 1.5);
  EXPECT_DOUBLE_EQ(w.display->savedNoFileScale(), 0.0);
  EXPECT_DOUBLE_EQ(w.display->savedNoFileDecodeScale(), 1.0);
  w.display->storeZoomInfo();
  EXPECT_DOUBLE_EQ(w.display->savedNoFileScale(), 1.5);
  EXPECT_DOUBLE_EQ(w.display->savedNoFileDecodeScale(), 0.25);

  scene->imageShown = true;
  w.display->setSceneNoImage();
  EXPECT_FALSE(scene->imageShown);
}

// The processors' GPU word and their link to the primary scene are set
// together; the GPU rendering the window found possible is answered back.
TEST(MainDisplayAdapterWindow, TheProcessorsGPUWordAndSceneLinkFollowTheCall) {
  Window w;
  ASSERT_TRUE(w.ready());
  KMO_ProcessingScene* scene = w.grid->scene(-1);
  w.display->setProcessorsGPU(0x15u, true);
  EXPECT_EQ(w.processor->procData.flags, 0x15u);
  EXPECT_EQ(w.processor->procData.scene, scene);
  w.display->setProcessorsGPU(0u, false);
  EXPECT_EQ(w.processor->procData.flags, 0u);
  EXPECT_EQ(w.processor->procData.scene, nullptr);

  for (const bool on : {true, false, true}) {
    w.display->setGPURendering(on);
    EXPECT_EQ(w.display->gpuRenderingPossible(), on);
  }
  w.display->setGPURendering(false);
}

// Each window hook is a signal the window's controls hear, sent once per
// call; an information text reaches whoever shows it with its title and
// style, and is only logged while nobody does. The focus-peaking kinds are
// the window's display controls', and an embedded profile's grading map is
// made by the colour management handed over, once it has a name and data.
TEST(MainDisplayAdapterWindow, WindowHooksReachTheirSignalsAndAnswers) {
  Window w;
  ASSERT_TRUE(w.ready());
  using D = KMO_MainDisplayAdapter;
  D& d = *w.display;
  // The window's information box is taken away, so nobody shows the text.
  QObject::disconnect(&d, &D::informationWanted, nullptr, nullptr);
  d.showInformation(QStringLiteral("T"), QStringLiteral("x"), true);

  QSignalSpy overlay(&d, &D::feedbackOverlayHidden), wb(&d, &D::whiteBalancePresetsFollow),
      copy(&d, &D::copySettingsButtonsFollow), usm(&d, &D::sharpeningCheckWanted),
      exposure(&d, &D::exposureReadoutFollows), informed(&d, &D::informationWanted);
  d.hideFeedbackOverlay();
  d.updateWBControls();
  d.updateWBControls();
  d.enableCopySettingsButtons();
  d.checkUSMPossible();
  d.displayExposureValue();
  EXPECT_EQ(overlay.count(), 1);
  EXPECT_EQ(wb.count(), 2);
  EXPECT_EQ(copy.count(), 1);
  EXPECT_EQ(usm.count(), 1);
  EXPECT_EQ(exposure.count(), 1);
  EXPECT_EQ(informed.count(), 0);
  d.showInformation(QStringLiteral("Cannot show"), QStringLiteral("No image"), true);
  ASSERT_EQ(informed.count(), 1);
  EXPECT_EQ(informed[0][0].toString(), QStringLiteral("Cannot show"));
  EXPECT_EQ(informed[0][1].toString(), QStringLiteral("No image"));
  EXPECT_TRUE(informed[0][2].toBool());
  d.showInformation(QStringLiteral("A"), QStringLiteral("B"), false);
  ASSERT_EQ(informed.count(), 2);
  EXPECT_FALSE(informed[1][2].toBool());

  KMO_DisplayControls& controls = w.window.displayController()->controls();
  const int peakingBefore = controls.focusPeaking();
  for (const int kinds : {0, 2, 8}) {
    controls.setFocusPeaking(kinds);
    EXPECT_EQ(d.focusPeakingState(), kinds);
  }
  controls.setFocusPeaking(peakingBefore);

  // A profile needs both a name and data before the maps are asked.
  struct GradingMaps : KMO_GradingMapPort {
    int checkOrCreateProfile(const QString& key, const QByteArray& icc, bool mono) override {
      madeName = key;
      madeGrey = mono;
      return icc.size() + 10;
    }
    QString madeName;
    bool madeGrey = false;
  } maps;
  d.answerWith(controls, maps);
  EXPECT_EQ(d.checkOrCreateProfile(QString(), QByteArray("icc"), false), 1);
  EXPECT_EQ(d.checkOrCreateProfile(QStringLiteral("p"), QByteArray(), false), 1);
  EXPECT_TRUE(maps.madeName.isEmpty());
  EXPECT_EQ(d.checkOrCreateProfile(QStringLiteral("grey"), QByteArray("icc"), true), 13);
  EXPECT_EQ(maps.madeName, QStringLiteral("grey"));
  EXPECT_TRUE(maps.madeGrey);
  EXPECT_EQ(d.checkOrCreateProfile(QString(), QByteArray("icc"), true), 1);
  EXPECT_EQ(maps.madeName, QStringLiteral("grey"));
  d.answerWith(controls, w.window.displayController()->colourProfiles());
}

// A neighbour is prepared only while the primary window shows one of the
// processor's three images alone with a memory mode that keeps a spare
// slot; an opening file is processed ahead while only the primary window
// shows and the memory mode keeps a second image or none is held.
TEST(MainDisplayAdapterWindow, ProcessingAheadNeedsALoneImageAndASpareSlot) {
  Window w;
  ASSERT_TRUE(w.ready());
  KMO_OpeningState& state = w.window.openingRoad()->state();
  QMap<QString, qint32>& prefs = w.window.stateForTest().prefs.ints;
  const qint32 memoryBefore = prefs.value(pref_key::GpuMemoryUsage, 2);
  const int indexBefore = state.currentImageIndex;
  const unsigned shownBefore = w.grid->shownCount;
  const struct {
    const char* what;
    unsigned secondary;
    int shown, decoded, memory;
    bool lone, ahead;
  } cases[] = {
      {"raw image, mode 2", 0, 0, 0, 2, true, true},
      {"preview, mode 3", 0, 1, 1, 3, true, true},
      {"external image, mode 2", 0, 2, 2, 2, true, true},
      {"mode 1 keeps no spare slot", 0, 0, 0, 1, false, false},
      {"a secondary window shows", 1, 0, 0, 2, false, false},
      {"no image index", 0, -1, 0, 2, false, true},
      {"index past the images", 0, 3, 0, 2, false, true},
      {"the shown image holds no data", 0, 1, 0, 2, false, true},
      {"nothing held, mode 1", 0, 0, -1, 1, false, true},
      {"nothing held, mode 0", 0, -1, -1, 0, false, true},
      {"nothing held, a secondary window", 2, 0, -1, 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (SubImage_data& image : w.processor->images) image.flags = 0;
    if (c.decoded >= 0) w.processor->images[c.decoded].flags = SUBIMAGE_DECODED;
    w.grid->shownCount = c.secondary;
    state.currentImageIndex = c.shown;
    prefs[pref_key::GpuMemoryUsage] = c.memory;
    EXPECT_EQ(w.display->showsLoneImage(), c.lone);
    EXPECT_EQ(w.display->mayProcessAheadOfOpen(), c.ahead);
  }
  for (SubImage_data& image : w.processor->images) image.flags = 0;
  w.grid->shownCount = shownBefore;
  state.currentImageIndex = indexBefore;
  prefs[pref_key::GpuMemoryUsage] = memoryBefore;
}


// The interface update after a display re-fits the channel controls only
// when the colour count differs from that of the image shown before; the
// file becomes the current one and the window hears of the display with
// the direction of the step. A grid view without raw handling leaves the
// channel controls alone.
TEST(MainDisplayAdapterWindow, TheInterfaceUpdateRefitsTheChannelControlsOnlyWhenTheColourCountChanged) {
  Window w;
  ASSERT_TRUE(w.ready());
  KMO_Scene* scene = w.grid->scene(-1);
  KMO_OpeningState& state = w.window.openingRoad()->state();
  int direction = 0, displays = 0;
  // The window hears of the display here instead of the road's idle step.
  QObject::disconnect(w.display, &KMO_MainDisplayAdapter::displayed, nullptr, nullptr);
  const QMetaObject::Connection heard =
      QObject::connect(w.display, &KMO_MainDisplayAdapter::displayed, [&](int d) {
        direction = d;
        ++displays;
      });
  const QString file = QStringLiteral("/nonexistent-kelmora-folder/shown.dng");
  const struct {
    const char* what;
    int before;
    bool gridRawOff;
    bool refitted;
  } cases[] = {
      {"same count as before", 1, false, false},
      {"a colour image before", 3, false, true},
      {"no image before", 0, false, true},
      {"grid view without raw handling", 3, true, false},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Controls set for a colour image; the image now shown has one colour.
    w.processor->identity.colors = 3;
    w.window.imageControls().changeChannelControls();
    ASSERT_NE(scene->channel, CHANNEL_MONO);
    w.processor->identity.colors = 1;
    ++step;
    w.display->updateInterface(file, nullptr, step % 2 ? 1 : -1, 0u, 1.0, c.before, c.gridRawOff);
    EXPECT_EQ(scene->channel == CHANNEL_MONO, c.refitted);
    EXPECT_EQ(state.currentFile, file);
    EXPECT_EQ(displays, step);
    EXPECT_EQ(direction, step % 2 ? 1 : -1);
  }
  QObject::disconnect(heard);
  w.processor->identity.colors = 3;
}


// With a free zoom the next file takes the zoom handed over from the one
// before; a reload keeps the view as it stands. Either way the zooms kept
// per image index are dropped, except in a grid view without raw handling.
TEST(MainDisplayAdapterWindow, TheInterfaceUpdateCarriesTheZoomOverUnlessTheFileIsReloaded) {
  Window w;
  ASSERT_TRUE(w.ready());
  KMO_OpeningState& state = w.window.openingRoad()->state();
  w.window.stateForTest().prefs.ints[pref_key::ImageZoomNextFile] = 0;
  const QString file = QStringLiteral("/nonexistent-kelmora-folder/zoomed.dng");
  w.display->setViewFitMode(0);
  w.display->setViewDecodeScale(1.0f);
  w.display->updateInterface(file, nullptr, 1, 0u, 2.0, 3, false);
  const double atTwo = w.display->primaryViewScale();
  w.display->setViewFitMode(0);
  w.display->updateInterface(file, nullptr, 1, 0u, 0.5, 3, false);
  const double atHalf = w.display->primaryViewScale();
  EXPECT_NEAR(atTwo, 4 * atHalf, 1e-6);
  state.imageZoomByIndex.insert(1, 3.0);
  w.display->setViewFitMode(0);
  w.display->updateInterface(file, nullptr, 1, open_flags::ReloadRequest, 2.0, 3, false);
  EXPECT_NEAR(w.display->primaryViewScale(), atHalf, 1e-6);
  EXPECT_TRUE(state.imageZoomByIndex.isEmpty());
  state.imageZoomByIndex.insert(1, 3.0);
  w.display->updateInterface(file, nullptr, 1, 0u, 2.0, 3, true);
  EXPECT_EQ(state.imageZoomByIndex.size(), 1);
  state.imageZoomByIndex.clear();
}

}  // namespace
}  // namespace window_primary_display_test
