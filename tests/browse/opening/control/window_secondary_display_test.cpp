// A secondary window of the view grid on a constructed window: the image
// it shows (the one the preference names), that image's decode scale kept
// in range, the kind it marks as copied, the type letter and raw preset of
// its title, and its on-screen sharpening.
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/secondary_openings.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/kmo_secondary_opening_road.h"
#include "browse/opening/secondary_display_adapter.h"
#include "exif/exif_table.h"
#include "mainwindow/kmo_mainwindow.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_state.h"

namespace window_secondary_display_test {
namespace {

TEST(SecondaryDisplayWindow, ItShowsTheChosenImageAndOffersRawSettingsOnlyForTheRawImage) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(road && grid && grid->rawProcessor && grid->scene(1) && grid->view(1) && grid->title(1) &&
              grid->title(1)->copySettingsButton && grid->title(1)->fileNameLabel && grid->prefs);
  KMO_RawProcessor& processor = *grid->rawProcessor;
  KMO_SecondaryDisplayAdapter& display = road->display();
  QMap<QString, qint32>& prefs = window.stateForTest().prefs.ints;
  QMap<QString, qint32>& gridPrefs = grid->prefs->ints;
  KMO_Scene* scene = grid->scene(1);
  KMO_ViewTitle* title = grid->title(1);
  grid->caps.frameBuffers = true;
  int menus = 0;
  display.multiwindowMenus = [&] { ++menus; };
  // The images here hold no pixels: the scene says so instead of showing
  // them, which tells that the image was handed over.
  const KMO_SceneReporter reporter = scene->reporter;
  int handedOver = 0;
  scene->reporter = [&](const QString&, const QString&) { ++handedOver; };

  const struct {
    int shown;  // the image the preference asks for: raw, preview, external
    float scale, viewScale;
    const char* letter;
    int sharpenRawOnly;
    bool sharpened;
  } cases[] = {
      {0, 0.25f, 0.5f, "R", 1, true},  {1, 0.5f, 0.5f, "I", 1, false}, {2, 3.0f, 2.0f, "E", 1, false},
      {1, 2.0f, 2.0f, "I", 0, true},   {0, 1.25f, 1.25f, "R", 0, true}, {2, 0.49f, 0.5f, "E", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "image " << c.shown << " sharpen raw only " << c.sharpenRawOnly);
    for (SubImage_data& image : processor.images) image.flags = 0;
    processor.images[0].flags = SUBIMAGE_DECODED;
    processor.images[c.shown].flags = SUBIMAGE_DECODED;
    processor.images[c.shown].scale = c.scale;
    prefs[pref_key::DefaultFileView] = c.shown + 1;
    gridPrefs[pref_key::OnScreenUSMEnable] = 1;
    prefs[pref_key::SharpenRawOnly] = c.sharpenRawOnly;
    gridPrefs[pref_key::SharpenRawOnly] = c.sharpenRawOnly;
    scene->copiedKind = -1;
    scene->sharpener.enabled = !c.sharpened;
    grid->view(1)->imageScaleFactor = 7.0f;

    display.prepareParameters(QStringLiteral("/photos/shot.cr2"), nullptr, false);
    const int handedBefore = handedOver;
    display.showInWindow(nullptr, 1, false);
    EXPECT_EQ(handedOver, handedBefore + 1);
    EXPECT_EQ(scene->copiedKind, c.shown);
    EXPECT_FLOAT_EQ(grid->view(1)->imageScaleFactor, c.viewScale);

    const int menusBefore = menus;
    display.nameWindow(QStringLiteral("/photos/shot.cr2"), 1);
    EXPECT_EQ(title->fileNameLabel->property("_type").toString(), QString::fromLatin1(c.letter));
    EXPECT_EQ(bool(title->preset.flags & raw_processing_preset_t::VALID), c.shown == 0);
    EXPECT_EQ(title->copySettingsButton->isEnabled(), c.shown == 0);
    EXPECT_EQ(scene->sharpener.enabled, c.sharpened);
    EXPECT_EQ(menus, menusBefore + 1);
  }

  // A preview asked for gives way to an external image beside it unless
  // the preference keeps the embedded one.
  for (const int external : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "prefer external " << external);
    for (SubImage_data& image : processor.images) image.flags = SUBIMAGE_DECODED;
    prefs[pref_key::DefaultFileView] = 2;
    prefs[pref_key::DisableIntJpegIfExtJpeg] = external;
    display.prepareParameters(QStringLiteral("/photos/shot.cr2"), nullptr, false);
    display.showInWindow(nullptr, 1, false);
    EXPECT_EQ(scene->copiedKind, external ? 2 : 1);
  }
  prefs.remove(pref_key::DisableIntJpegIfExtJpeg);

  // With on-screen sharpening off, or without frame buffers, the window's
  // sharpening is left as it was.
  for (const bool frameBuffers : {true, false}) {
    SCOPED_TRACE(frameBuffers);
    grid->caps.frameBuffers = frameBuffers;
    gridPrefs[pref_key::OnScreenUSMEnable] = frameBuffers ? 0 : 1;
    for (const bool before : {true, false}) {
      scene->sharpener.enabled = before;
      display.nameWindow(QStringLiteral("/photos/shot.cr2"), 1);
      EXPECT_EQ(scene->sharpener.enabled, before);
    }
  }
  // An image that holds nothing is not handed to the scene.
  for (SubImage_data& image : processor.images) image.flags = 0;
  scene->copiedKind = -1;
  const int handedBefore = handedOver;
  display.showInWindow(nullptr, 1, false);
  EXPECT_EQ(handedOver, handedBefore);
  EXPECT_EQ(scene->copiedKind, -1);

  grid->caps.frameBuffers = true;
  display.multiwindowMenus = nullptr;
  scene->reporter = reporter;
  for (SubImage_data& image : processor.images) image.flags = 0;
}

// The secondary window turns its scene by the preview's EXIF orientation,
// else the external image's; a preview that keeps its stored orientation
// gives that one; with neither known, or a value outside 1..8, it stands
// upright.
TEST(SecondaryDisplayWindow, TheSceneTakesThePreviewsOrientationElseTheExternalImages) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_SecondaryOpeningRoad* road = window.openingController()->secondaryOpenings().road();
  KMO_ViewGrid* grid = window.gui().viewGrid;
  ASSERT_TRUE(road && grid && grid->rawProcessor && grid->scene(1));
  KMO_RawProcessor& processor = *grid->rawProcessor;
  KMO_SecondaryDisplayAdapter& display = road->display();
  KMO_Scene* scene = grid->scene(1);
  const KMO_SceneReporter reporter = scene->reporter;
  scene->reporter = [](const QString&, const QString&) {};
  processor.imageMeta.resize(3);

  constexpr quint32 keepsStored = 0x400;
  const struct {
    quint32 previewFlags, externalFlags;
    int previewExif, externalExif, stored;
    int expected;
  } cases[] = {
      {SUBIMAGE_METADATA, SUBIMAGE_METADATA, 6, 8, 0, 6},
      {0, SUBIMAGE_METADATA, 6, 8, 0, 8},
      {0, 0, 6, 8, 0, 1},
      {SUBIMAGE_METADATA, 0, 9, 8, 0, 1},
      {SUBIMAGE_METADATA | keepsStored, SUBIMAGE_METADATA, 6, 8, 3, 3},
      {keepsStored, SUBIMAGE_METADATA, 6, 8, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "preview " << c.previewFlags << " external " << c.externalFlags);
    for (SubImage_data& image : processor.images) image.flags = SUBIMAGE_DECODED;
    processor.images[1].flags |= c.previewFlags;
    processor.images[2].flags |= c.externalFlags;
    processor.images[1].orientation = c.stored;
    exif_item_set_int(processor.imageMeta[1].exif.tags, 274, c.previewExif);
    exif_item_set_int(processor.imageMeta[2].exif.tags, 274, c.externalExif);
    scene->orientation = 5;
    display.prepareParameters(QStringLiteral("/photos/turned.cr2"), nullptr, false);
    display.showInWindow(nullptr, 1, false);
    EXPECT_EQ(scene->orientation, c.expected);
  }
  scene->reporter = reporter;
  for (SubImage_data& image : processor.images) image.flags = 0;
}

}  // namespace
}  // namespace window_secondary_display_test
