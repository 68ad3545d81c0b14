// What the main window's controls and bottom bar show for the image held by
// the main processor: the channel controls of a monochrome image against a
// colour one, and the file, folder, size and zoom texts of a held image, of
// a named file and of no file, on a constructed window.
#include <QLabel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "thumbnails/thumbnail_data.h"
#include "xmp/xmp_data.h"
#include "panels/kmo_bb_combo.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bb_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_gi_xmp_window.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "shortcuts/base/kmo_keyact.h"
#include "vocab/pref_keys.h"
#include "window/base/image_kind_controls.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_title.h"
#include "window/image_controls.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

namespace {

constexpr int kChannelMenuPlace = 220;

class ShownImageControls : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_TRUE(window.openingRoad());
    ASSERT_TRUE(window.root().rawProcessor);
    workingFolder = QDir::currentPath();
  }
  void TearDown() override {
    // The slots were only marked; nothing was stored in them.
    if (KMO_RawProcessor* p = window.root().rawProcessor)
      for (SubImage_data& image : p->images) image.flags = 0;
    QDir::setCurrent(workingFolder);
  }

  QAction* action(const char* id) { return window.keyact().action_map.value(QString::fromLatin1(id)); }

  // Every channel-related control with its expected enabled state.
  void expectChannelControls(bool enabled) {
    for (const char* id : {"WhiteBalance", "Show_RGBFullcolor", "Show_R_Channel", "Show_G_Channel", "Show_B_Channel",
                           "Show_BW", "Show_BW_Rotate", "Show_RGB_Rotate"}) {
      QAction* a = action(id);
      ASSERT_TRUE(a) << id;
      EXPECT_EQ(a->isEnabled(), enabled) << id;
    }
    QMenu* channels = window.keyact().submenus.value(kChannelMenuPlace, nullptr);
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->isEnabled(), enabled);
    const kmo_bottom_bar_t& bb = window.gui().bottomBar;
    ASSERT_TRUE(bb.wbPresets);
    EXPECT_EQ(bb.wbPresets->isEnabled(), enabled);
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(bb.channelButtons[i]) << i;
      EXPECT_EQ(bb.channelButtons[i]->isEnabled(), enabled) << i;
    }
  }

  QTemporaryDir root;
  QString workingFolder;
  KMO_MainWindow window;
};

TEST_F(ShownImageControls, AMonochromeImageTurnsTheChannelControlsOffAndAColourOneBackOn) {
  KMO_RawProcessor& p = *window.root().rawProcessor;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.wbPresets);
  ASSERT_GT(bb.wbPresets->count(), 1);

  // A colour image first, with the red channel shown.
  p.identity.colors = 3;
  window.imageControls().changeChannelControls();
  expectChannelControls(true);
  ASSERT_TRUE(bb.channelSelector);
  const int colourWidth = bb.channelSelector->width();
  action("Show_R_Channel")->setChecked(true);
  action("Show_RGBFullcolor")->setChecked(false);
  bb.wbPresets->setCurrentIndex(1);

  p.identity.colors = 1;
  window.imageControls().changeChannelControls();
  expectChannelControls(false);
  // The full colour entry stands checked, no single channel does, and the
  // presets show their first entry.
  EXPECT_TRUE(action("Show_RGBFullcolor")->isChecked());
  for (const char* id : {"Show_R_Channel", "Show_G_Channel", "Show_B_Channel", "Show_BW", "Show_BW_Rotate"})
    EXPECT_FALSE(action(id)->isChecked()) << id;
  EXPECT_EQ(bb.wbPresets->currentIndex(), 0);
  // The channel group narrows to the one button a monochrome image keeps.
  EXPECT_LT(bb.channelSelector->width(), colourWidth);

  p.identity.colors = 3;
  window.imageControls().changeChannelControls();
  expectChannelControls(true);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(bb.channelButtons[i]->isHidden()) << i;
  EXPECT_EQ(bb.channelSelector->width(), colourWidth);

  // A colour image after a monochrome one shows the channel chosen again:
  // the checked channel entry is run once more.
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_NE(scene, nullptr);
  p.identity.colors = 1;
  window.imageControls().changeChannelControls();
  EXPECT_EQ(scene->channel, CHANNEL_MONO);
  action("Show_RGBFullcolor")->setChecked(false);
  action("Show_G_Channel")->setChecked(true);
  p.identity.colors = 3;
  window.imageControls().changeChannelControls();
  EXPECT_EQ(scene->channel, CHANNEL_GREEN);
  EXPECT_TRUE(action("Show_G_Channel")->isChecked());
}

TEST_F(ShownImageControls, FileTextsOfAHeldImageANamedFileAndNoFile) {
  ASSERT_TRUE(root.isValid());
  KMO_RawProcessor& p = *window.root().rawProcessor;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.fileName && bb.folderName && bb.imageSize && bb.zoomRatio && bb.zoomIn && bb.zoomOut);
  window.root().startupState = 1;
  const QString folder = root.path();
  const QString file = QDir(folder).filePath("frame.dng");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  KMO_OpeningState& state = window.openingRoad()->state();
  state.currentFile = file;
  state.currentFolder = folder;

  // A held raw image: its name, folder and size, the longer side first.
  p.images[0].flags = SUBIMAGE_DECODED;
  p.images[0].name = file;
  p.images[0].sliced.descr.width = 300;
  p.images[0].sliced.descr.height = 400;
  state.currentImageIndex = 0;
  bb.zoomIn->setEnabled(true);
  bb.zoomOut->setEnabled(true);
  window.root().statusTexts.updateStatusBarFilename(false, QString());
  EXPECT_EQ(window.windowTitle(), "frame.dng");
  EXPECT_EQ(window.windowFilePath(), file);
  EXPECT_EQ(bb.fileName->text(), "frame.dng");
  EXPECT_EQ(bb.folderName->text(), QDir::toNativeSeparators(folder));
  EXPECT_EQ(bb.imageSize->text(), "400x300");
  // A held image keeps its zoom buttons.
  EXPECT_TRUE(bb.zoomIn->isEnabled());
  EXPECT_TRUE(bb.zoomOut->isEnabled());

  // A JPEG preview shown at a quarter of its size gives its full size.
  p.images[1].flags = SUBIMAGE_DECODED;
  p.images[1].name = file;
  p.images[1].sliced.descr.width = 160;
  p.images[1].sliced.descr.height = 120;
  p.images[1].scale = 4.0f;
  state.currentImageIndex = 1;
  window.root().statusTexts.updateStatusBarFilename(false, QString());
  EXPECT_EQ(bb.imageSize->text(), "640x480");

  // The external JPEG shown: its own name and size.
  p.images[2].flags = SUBIMAGE_DECODED;
  p.images[2].name = QDir(folder).filePath("frame.jpg");
  p.images[2].sliced.descr.width = 200;
  p.images[2].sliced.descr.height = 100;
  state.currentImageIndex = 2;
  window.root().statusTexts.updateStatusBarFilename(false, QString());
  EXPECT_EQ(window.windowTitle(), "frame.jpg");
  EXPECT_EQ(bb.fileName->text(), "frame.jpg");
  EXPECT_EQ(bb.imageSize->text(), "200x100");
  state.currentImageIndex = 1;
  p.images[2].flags = 0;

  // A name given outright: the size and zoom of the previous image go, and
  // the zoom controls are off until the image shows.
  bb.zoomRatio->setText("100%");
  bb.zoomRatio->setEnabled(true);
  window.root().statusTexts.updateStatusBarFilename(false, QStringLiteral("other.dng"));
  EXPECT_EQ(window.windowTitle(), "other.dng");
  EXPECT_EQ(window.windowFilePath(), "other.dng");
  EXPECT_EQ(bb.fileName->text(), "other.dng");
  EXPECT_EQ(bb.folderName->text(), QDir::toNativeSeparators(folder));
  EXPECT_TRUE(bb.imageSize->text().isEmpty());
  EXPECT_TRUE(bb.zoomRatio->text().isEmpty());
  EXPECT_FALSE(bb.zoomRatio->isEnabled());
  EXPECT_FALSE(bb.zoomIn->isEnabled());
  EXPECT_FALSE(bb.zoomOut->isEnabled());

  // Cleared: every text goes, held image or not.
  bb.imageSize->setText("400x300");
  bb.zoomRatio->setText("100%");
  bb.zoomIn->setEnabled(true);
  window.root().statusTexts.updateStatusBarFilename(true, QString());
  EXPECT_EQ(window.windowTitle(), "Kelmora");
  EXPECT_TRUE(window.windowFilePath().isEmpty());
  EXPECT_TRUE(bb.fileName->text().isEmpty());
  EXPECT_TRUE(bb.folderName->text().isEmpty());
  EXPECT_TRUE(bb.imageSize->text().isEmpty());
  EXPECT_TRUE(bb.zoomRatio->text().isEmpty());
  EXPECT_FALSE(bb.zoomIn->isEnabled());

  // Neither a file nor an image nor a name: the texts are cleared as well.
  state.currentFile.clear();
  for (SubImage_data& image : p.images) image.flags = 0;
  bb.fileName->setText("frame.dng");
  window.setWindowTitle("frame.dng");
  window.root().statusTexts.updateStatusBarFilename(false, QString());
  EXPECT_EQ(window.windowTitle(), "Kelmora");
  EXPECT_TRUE(bb.fileName->text().isEmpty());
}

// Any one image slot held is enough for the bar and the title to name the
// image shown rather than the file: the raw image, the preview and the
// external JPEG alike, each alone.
TEST_F(ShownImageControls, EachImageSlotHeldAloneNamesTheShownImage) {
  ASSERT_TRUE(root.isValid());
  KMO_RawProcessor& p = *window.root().rawProcessor;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.fileName && bb.imageSize);
  window.root().startupState = 1;
  KMO_OpeningState& state = window.openingRoad()->state();
  state.currentFolder = root.path();
  state.currentFile = QDir(root.path()).filePath("frame.dng");
  const char* names[3] = {"slot0.dng", "slot1.dng", "slot2.jpg"};
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    for (SubImage_data& image : p.images) image.flags = 0;
    SubImage_data& image = p.images[slot];
    image.flags = SUBIMAGE_DECODED;
    image.name = QDir(root.path()).filePath(QLatin1String(names[slot]));
    image.sliced.descr.width = 200;
    image.sliced.descr.height = 100;
    image.scale = 1.0f;
    state.currentImageIndex = slot;
    window.root().statusTexts.updateStatusBarFilename(false, QString());
    EXPECT_EQ(window.windowTitle(), QLatin1String(names[slot]));
    EXPECT_EQ(bb.fileName->text(), QLatin1String(names[slot]));
    EXPECT_EQ(bb.imageSize->text(), QStringLiteral("200x100"));
  }
}

// The bar's folder name is shortened in the middle to six pixels less than
// its label's widest: over room around the name's own width it is shown
// whole from some room on and shortened below it, each time as the room
// less six pixels allows.
TEST_F(ShownImageControls, BarNamesAreShortenedToSixPixelsBelowTheirLabelsWidth) {
  KMO_BB_TwoWidthLabel* label = window.gui().bottomBar.folderName;
  ASSERT_TRUE(label);
  const QString folder = QStringLiteral("/photos/2026/a-long-shoot-folder-name");
  const QString native = QDir::toNativeSeparators(folder);
  const QFontMetrics metrics = label->fontMetrics();
  const int width = metrics.horizontalAdvance(native);
  const int widest = label->maximumWidth();
  bool whole = false, shortened = false;
  for (int room = width - 4; room <= width + 12; ++room) {
    SCOPED_TRACE(room - width);
    label->setMaximumWidth(room);
    window.root().statusTexts.updateStatusBarFoldername(folder);
    EXPECT_EQ(label->text(), metrics.elidedText(native, Qt::ElideMiddle, room - 6));
    (label->text() == native ? whole : shortened) = true;
  }
  EXPECT_TRUE(whole && shortened);
  label->setMaximumWidth(widest);
}

TEST_F(ShownImageControls, ImageChoiceButtonsAreOffWithoutAFileAndFollowTheHeldImages) {
  KMO_RawProcessor& p = *window.root().rawProcessor;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.viewRaw && bb.viewInternalJpeg && bb.viewExternalJpeg);
  KMO_OpeningState& state = window.openingRoad()->state();
  KMO_BB_FixedTextButton* buttons[3] = {bb.viewRaw, bb.viewInternalJpeg, bb.viewExternalJpeg};

  state.currentFile = QDir(root.path()).filePath("frame.dng");
  p.images[0].flags = SUBIMAGE_DECODED;
  p.images[1].flags = SUBIMAGE_DECODED;
  state.currentImageIndex = 1;
  window.root().statusTexts.updateImageSelectionButtons();
  EXPECT_TRUE(bb.viewRaw->isEnabled());
  EXPECT_TRUE(bb.viewInternalJpeg->isEnabled());
  EXPECT_TRUE(bb.viewInternalJpeg->isChecked());
  EXPECT_FALSE(bb.viewRaw->isChecked());
  EXPECT_EQ(bb.viewRaw->text(), "R");
  EXPECT_EQ(bb.viewInternalJpeg->text(), "I");
  // No external JPEG held: its button goes; the title names the shown kind.
  EXPECT_TRUE(bb.viewExternalJpeg->isHidden());
  EXPECT_FALSE(bb.viewRaw->isHidden());
  KMO_ViewTitle* title = window.gui().viewGrid->title(-1);
  ASSERT_TRUE(title && title->fileTypeLabel);
  EXPECT_EQ(title->fileTypeLabel->text(), "I");

  // A JPEG alone: its button says so and is the one checked.
  p.images[0].flags = 0;
  window.root().statusTexts.updateImageSelectionButtons();
  EXPECT_EQ(bb.viewInternalJpeg->text(), "J");
  EXPECT_TRUE(bb.viewInternalJpeg->isChecked());

  // Without a file the three buttons show again, and their box widens to
  // hold them.
  ASSERT_TRUE(bb.rawJpegSelector);
  const int narrow = bb.rawJpegSelector->width();
  state.currentFile.clear();
  window.root().statusTexts.updateImageSelectionButtons();
  for (KMO_BB_FixedTextButton* b : buttons) {
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(b->isHidden());
  }
  EXPECT_GT(bb.rawJpegSelector->width(), narrow);
  EXPECT_TRUE(title->fileTypeLabel->text().isEmpty());
}

// The image kind's rule reaches every action, submenu and bottom-bar button
// it names, for a raw image in colour and in monochrome, a preview and no
// image.
TEST_F(ShownImageControls, ImageKindStatesReachTheirActionsSubmenusAndButtons) {
  KMO_RawProcessor& p = *window.root().rawProcessor;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  const QMap<QString, QWidget*> buttons = {
      {"OE", bb.overExposure},  {"UE", bb.underExposure},      {"S", bb.shadowBoost},
      {"H", bb.highlightBoost}, {"L", bb.linearMode},          {"D", bb.focusPeakDetails},
      {"E", bb.focusPeakEdges}, {"WB", bb.wbPresets}};
  for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) ASSERT_TRUE(it.value()) << qPrintable(it.key());
  ASSERT_TRUE(bb.exposureValue);
  struct Case {
    int shown, colours;
    bool decoded;
  } cases[] = {{0, 3, true}, {0, 1, true}, {1, 3, true}, {-1, 3, false}, {0, 3, true}};
  for (const Case& c : cases) {
    p.identity.colors = c.colours;
    p.images[0].flags = c.decoded ? SUBIMAGE_DECODED : 0;
    window.openingRoad()->state().currentImageIndex = c.shown;
    window.imageControls().setJPEGRAWACtions();

    kmo_image_kind_inputs_t in;
    in.shownIndex = c.shown;
    in.colours = c.colours;
    in.anyImagePresent = c.decoded;
    in.toneCurveType = window.stateForTest().prefs.ints.value(pref_key::ToneCurveType);
    in.exposureCorrectionOn = p.exposureCorrection;
    in.dngFromRgb = p.dngFromRgb;
    in.boostHighlightsChecked = action("BoostHighlights")->isChecked();
    const kmo_image_kind_controls_t want = kmo_imageKindControls(in);
    ASSERT_FALSE(want.actions.isEmpty());
    for (auto it = want.actions.cbegin(); it != want.actions.cend(); ++it)
      if (QAction* a = window.keyact().action_map.value(it.key()))
        EXPECT_EQ(a->isEnabled(), it.value()) << c.shown << c.colours << qPrintable(it.key());
    for (auto it = want.submenus.cbegin(); it != want.submenus.cend(); ++it) {
      QMenu* menu = window.keyact().submenus.value(it.key(), nullptr);
      ASSERT_TRUE(menu) << it.key();
      EXPECT_EQ(menu->isEnabled(), it.value()) << c.shown << c.colours << it.key();
    }
    for (auto it = want.buttons.cbegin(); it != want.buttons.cend(); ++it)
      EXPECT_EQ(buttons.value(it.key())->isEnabled(), it.value()) << c.shown << c.colours << qPrintable(it.key());
    EXPECT_EQ(bb.exposureValue->isEnabled(), want.exposureButtons) << c.shown << c.colours;
  }
  // A raw image shows the exposure warnings' checked states on its buttons;
  // another image leaves the buttons as they were.
  for (const bool over : {true, false}) {
    SCOPED_TRACE(over);
    action("OverExposure")->setChecked(over);
    action("UnderExposure")->setChecked(!over);
    window.openingRoad()->state().currentImageIndex = 0;
    window.imageControls().setJPEGRAWACtions();
    EXPECT_EQ(bb.overExposure->isChecked(), over);
    EXPECT_EQ(bb.underExposure->isChecked(), !over);
    action("OverExposure")->setChecked(!over);
    action("UnderExposure")->setChecked(over);
    window.openingRoad()->state().currentImageIndex = 1;
    window.imageControls().setJPEGRAWACtions();
    EXPECT_EQ(bb.overExposure->isChecked(), over);
    EXPECT_EQ(bb.underExposure->isChecked(), !over);
  }
}

TEST_F(ShownImageControls, RotationAndSingleFileSwitchesReachTheBottomBar) {
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.rotateLeft && bb.rotateRight && bb.overExposure && bb.underExposure);
  window.imageControls().enableRotationControls();
  EXPECT_TRUE(bb.rotateLeft->isEnabled());
  EXPECT_TRUE(bb.rotateRight->isEnabled());
  EXPECT_TRUE(action("Rotate_90_CW")->isEnabled());
  window.imageControls().disableRotationControls();
  EXPECT_FALSE(bb.rotateLeft->isEnabled());
  EXPECT_FALSE(bb.rotateRight->isEnabled());
  EXPECT_FALSE(action("Rotate_90_CW")->isEnabled());

  for (QWidget* w : {static_cast<QWidget*>(bb.overExposure), static_cast<QWidget*>(bb.underExposure)})
    w->setEnabled(true);
  window.imageControls().disableSingleFileProcessingActions();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(bb.channelButtons[i]->isEnabled()) << i;
  EXPECT_FALSE(bb.overExposure->isEnabled());
  EXPECT_FALSE(bb.underExposure->isEnabled());
  EXPECT_FALSE(action("ZoomIn")->isEnabled());
  window.imageControls().enableSingleFileProcessingActions();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(bb.channelButtons[i]->isEnabled()) << i;
  EXPECT_TRUE(action("ZoomIn")->isEnabled());
}

// Losing the shown file, to no file or to one that cannot be shown, turns
// the commands of a single image off even when a file had turned them on:
// zoom, channels, exposure marks and their bottom-bar buttons.
TEST_F(ShownImageControls, LosingTheShownFileTurnsTheSingleImageCommandsOff) {
  window.root().startupState = 1;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.overExposure && bb.underExposure);
  const struct {
    const char* what;
    std::function<void()> lose;
  } cases[] = {
      {"no file", [&] { window.shownFile().noFile(0, false); }},
      {"no file, activation kept", [&] { window.shownFile().noFile(1, true); }},
      {"unsupported", [&] { window.shownFile().unsupportedImage(QStringLiteral("Unsupported file"), QString()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window.imageControls().enableSingleFileProcessingActions();
    for (QWidget* w : {static_cast<QWidget*>(bb.overExposure), static_cast<QWidget*>(bb.underExposure)})
      w->setEnabled(true);
    for (const char* id : {"ZoomIn", "FitToScreen", "Show_R_Channel", "OverExposure", "WhiteBalance"})
      action(id)->setEnabled(true);
    ASSERT_TRUE(action("ZoomIn")->isEnabled());
    c.lose();
    for (const char* id : {"ZoomIn", "FitToScreen", "Show_R_Channel", "OverExposure", "WhiteBalance"})
      EXPECT_FALSE(action(id)->isEnabled()) << id;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(bb.channelButtons[i]->isEnabled()) << i;
    EXPECT_FALSE(bb.overExposure->isEnabled());
    EXPECT_FALSE(bb.underExposure->isEnabled());
  }
}

// A file's XMP values reach the panel, the bottom bar and the menus; no
// file, or one that cannot be shown, clears them all again.
TEST_F(ShownImageControls, XmpValuesReachEveryPlaceAndNoFileClearsThem) {
  window.root().startupState = 1;
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  KMO_GI_XMPWindow* panel = window.gui().xmpWindow;
  ASSERT_TRUE(panel && bb.ratingButtons[5] && bb.labelButtons[2] && bb.rotateLeft && bb.rotationAngle &&
              bb.exifData && bb.viewRaw);
  const auto checkedStars = [&] {
    int n = 0;
    for (int i = 2; i < 7; ++i) n += bb.ratingButtons[i]->isChecked() ? 1 : 0;
    return n;
  };
  bb.rotateLeft->setEnabled(false);
  window.shownFile().initXMPValues(4, 2, 6, QStringLiteral("Harbour"), QStringLiteral("At dawn"));
  EXPECT_EQ(panel->getRating(), 4);
  EXPECT_EQ(panel->getLabel(), 2);
  EXPECT_EQ(panel->titleText, "Harbour");
  EXPECT_EQ(panel->descriptionText, "At dawn");
  EXPECT_EQ(checkedStars(), 4);
  EXPECT_TRUE(bb.labelButtons[2]->isChecked());
  EXPECT_TRUE(action("XmpRating4")->isChecked());
  EXPECT_TRUE(action("XMPLabelSecond")->isChecked());
  EXPECT_EQ(bb.rotationAngle->text(), QStringLiteral("90") + QChar(0x00B0));
  EXPECT_TRUE(bb.rotateLeft->isEnabled());
  EXPECT_TRUE(bb.rotateRight->isEnabled());

  // A rotation below zero leaves the indicator as it was.
  window.shownFile().initXMPValues(1, 0, -1, QString(), QString());
  EXPECT_EQ(bb.rotationAngle->text(), QStringLiteral("90") + QChar(0x00B0));
  EXPECT_EQ(checkedStars(), 1);
  EXPECT_FALSE(bb.labelButtons[2]->isChecked());
  EXPECT_FALSE(action("XMPLabelSecond")->isChecked());

  window.shownFile().initXMPValues(4, 2, 6, QStringLiteral("Harbour"), QStringLiteral("At dawn"));
  bb.exifData->setText("1/250 f/8");
  window.shownFile().noFile(0, false);
  EXPECT_EQ(panel->getRating(), 0);
  EXPECT_EQ(panel->getLabel(), 0);
  EXPECT_TRUE(panel->titleText.isEmpty());
  EXPECT_TRUE(panel->descriptionText.isEmpty());
  EXPECT_EQ(checkedStars(), 0);
  EXPECT_FALSE(bb.labelButtons[2]->isChecked());
  EXPECT_FALSE(action("XmpRating4")->isChecked());
  EXPECT_FALSE(action("XMPLabelSecond")->isChecked());
  EXPECT_TRUE(bb.exifData->text().isEmpty());
  EXPECT_EQ(bb.viewRaw->text(), "R");
  EXPECT_EQ(bb.viewInternalJpeg->text(), "I");
  EXPECT_EQ(bb.viewExternalJpeg->text(), "J");
  EXPECT_FALSE(action("ZoomIn")->isEnabled());
  EXPECT_FALSE(action("UnloadFile")->isEnabled());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(bb.channelButtons[i]->isEnabled()) << i;

  // A file that cannot be shown: the values go and the XMP and rotation
  // commands are off.
  window.shownFile().initXMPValues(3, 1, 0, QStringLiteral("Harbour"), QString());
  bb.exifData->setText("1/250 f/8");
  window.imageControls().enableRotationControls();
  window.shownFile().unsupportedImage(QStringLiteral("Unsupported file"), QString());
  EXPECT_EQ(panel->getRating(), 0);
  EXPECT_EQ(panel->getLabel(), 0);
  EXPECT_TRUE(panel->titleText.isEmpty());
  EXPECT_EQ(checkedStars(), 0);
  EXPECT_TRUE(bb.exifData->text().isEmpty());
  EXPECT_FALSE(action("XmpRating3")->isChecked());
  EXPECT_FALSE(action("XmpRating3")->isEnabled());
  EXPECT_FALSE(action("Rotate_90_CW")->isEnabled());
  EXPECT_FALSE(bb.rotateLeft->isEnabled());
  EXPECT_FALSE(bb.ratingButtons[4]->isEnabled());
  EXPECT_FALSE(action("ZoomIn")->isEnabled());
}

// A file's rotation reaches the bottom bar's indicator and turns the rotate
// buttons on, the unrotated one (0) as much as any other; only a rotation
// below zero (none known) leaves both as they were.
TEST_F(ShownImageControls, AKnownRotationIncludingNoneReachesTheIndicatorAndTheRotateButtons) {
  window.root().startupState = 1;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(bb.rotateLeft && bb.rotateRight && bb.rotationAngle);
  const QString degree(QChar(0x00B0));
  const struct {
    int rotation;
    QString text;
    bool enabled;
  } steps[] = {
      {6, QStringLiteral("90") + degree, true},
      {0, QStringLiteral("0") + degree, true},
      {-1, QStringLiteral("0") + degree, false},
      {3, QStringLiteral("180") + degree, true},
      {-1, QStringLiteral("180") + degree, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.rotation);
    bb.rotateLeft->setEnabled(false);
    bb.rotateRight->setEnabled(false);
    window.shownFile().initXMPValues(2, 0, s.rotation, QString(), QString());
    EXPECT_EQ(bb.rotationAngle->text(), s.text);
    EXPECT_EQ(bb.rotateLeft->isEnabled(), s.enabled);
    EXPECT_EQ(bb.rotateRight->isEnabled(), s.enabled);
  }
}

// The bottom bar's white-balance list holds the processor's presets by
// name, at the processor's choice, with the two entries only a shown file
// fills not offered.
TEST_F(ShownImageControls, WhiteBalanceListHoldsThePresetsWithTheFileOnlyOnesOff) {
  const KMO_RawProcessor& p = *window.root().rawProcessor;
  KMO_BB_Combo* list = window.gui().bottomBar.wbPresets;
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), int(p.wbTable.size()));
  ASSERT_GT(list->count(), 4);
  for (int row = 0; row < list->count(); ++row) {
    EXPECT_EQ(list->itemText(row), KMO_RawProcessor::index2wbname(p.wbTable[row].code)) << row;
    const bool offered = list->model()->flags(list->model()->index(row, 0)) & Qt::ItemIsEnabled;
    EXPECT_EQ(offered, row != 3 && row != 4) << row;
  }
  EXPECT_EQ(list->currentIndex(), p.wbIndex);
}


// A file whose metadata nobody read yet is read on the spot for a batch
// edit: its sidecar's values come back and are kept for the next asker.
TEST_F(ShownImageControls, BatchLookUpReadsAnUnreadFileOnceAndKeepsIt) {
  ASSERT_TRUE(root.isValid());
  const QString image = QDir(root.path()).filePath("Frame.dng");
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green"};
  layout.width = 60;
  layout.height = 40;
  ASSERT_TRUE(kmo::test::writeColourBarDng(image.toStdString(), layout));
  {
    QFile sidecar(QDir(root.path()).filePath("Frame.xmp"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                  "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/></rdf:RDF></x:xmpmeta>");
  }
  window.stateForTest().prefs.ints[pref_key::UseXMP] = 1;
  KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
  ASSERT_FALSE(cache.getNoLock(image, 0));
  const XMPData values = window.shownFile().getXMPIntermediate(QModelIndex(), image);
  EXPECT_EQ(values.rating, 4);
  const SharedMetadataCacheItem kept = cache.getNoLock(image, 0);
  ASSERT_TRUE(kept && kept->exif);
  EXPECT_EQ(kept->exif->xmp.rating, 4);
  // Nothing to look up without a path.
  EXPECT_EQ(window.shownFile().getXMPIntermediate(QModelIndex(), QString()).rating, XMPData().rating);
}

}  // namespace
