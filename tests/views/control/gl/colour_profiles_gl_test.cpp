// The display controller on a shown window: the size limits of a display
// profile and of an embedded profile, each at its edge, the progress of the
// maps' build, and the primary window's sharpener set up from the settings.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "processing/raw_processor.h"
#include "render/base/local_data_folder.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/event_counter.h"
#include "tests/support/log_capture.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/wait_events.h"
#include "views/control/colour_profiles.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "views/control/sharpening_commands.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

namespace views_control_colour_profiles_gl_test {
namespace {

QByteArray srgbProfile() {
  QFile file(QStringLiteral(":/icc/SRGB.icc"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A grey profile of gamma 2.2, as a monochrome image embeds it.
QByteArray greyProfile() {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  QByteArray bytes(int(size), '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(curve);
  return bytes;
}

class DisplayControllerGL : public testing::Test {
 protected:
  // The red values of the first `count` texels of a grading map's top row,
  // read back with the primary window's context.
  QVector<int> mapRow(const QString& key, int count) {
    KMO_Scene* scene = window.gui().viewGrid->scene(-1);
    const uint texture = window.gui().viewGrid->sharedBlock.gradingTextures.value(key);
    QVector<int> red;
    if (!texture) return red;
    scene->glWidget->makeCurrent();
    QOpenGLFunctions* f = scene->glWidget->context()->functions();
    GLuint framebuffer = 0;
    f->glGenFramebuffers(1, &framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uchar> texels(size_t(count) * 4);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    f->glReadPixels(0, 0, count, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    f->glBindFramebuffer(GL_FRAMEBUFFER, scene->glWidget->defaultFramebufferObject());
    f->glDeleteFramebuffers(1, &framebuffer);
    scene->glWidget->doneCurrent();
    for (int i = 0; i < count; ++i) red << texels[size_t(4 * i)];
    return red;
  }

  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(kmo::test::showWithGL(window));
    display = window.displayController();
    colour = &display->colourProfiles();
    boxMessage = colour->colourMessage;
    colour->colourMessage = [this](int, const QString& title, const QString& text) {
      messages << title + ": " + text;
    };
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::ColorManagement] = 1;
    prefs.ints[pref_key::CMDefaultProfile] = 0;
    prefs.ints[pref_key::CMWarnOnBadDisplayProfiles] = 1;
    prefs.ints[pref_key::LegacyColordataInit] = 1;
  }

  // Builds the display maps from a manual display profile holding `data`.
  void useDisplayProfile(const QByteArray& data, QProgressDialog* progress = nullptr) {
    const QString path = folder.filePath(QStringLiteral("display-%1.icc").arg(++files));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
    file.close();
    window.stateForTest().prefs.strings[pref_key::CMManualProfilePath] = path;
    messages.clear();
    colour->makeDisplayProfiles(true, 0, progress);
    // Later GL work of another window must not land in the primary one's
    // context. With a progress dialog the build lets events through, and a
    // view painted then keeps its own context current as every paint does,
    // so the build's own release is seen only without one.
    if (!progress) EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  }

  QTemporaryDir folder;
  KMO_MainWindow window;
  KMO_DisplayController* display = nullptr;
  KMO_ColourProfiles* colour = nullptr;
  // The controller's own way of telling a colour problem: a message box.
  KMO_ColourProfiles::colour_message_t boxMessage;
  QStringList messages;
  int files = 0;
};

// Nine bytes or fewer are no profile ("cannot load"); ten bytes are read as
// one and handed to the colour engine, which cannot build from them.
TEST_F(DisplayControllerGL, ADisplayProfileOfTenBytesIsTriedAndOfNineIsNone) {
  const struct {
    int size;
    const char* message;
  } cases[] = {{0, "Cannot load color profile from"},
               {9, "Cannot load color profile from"},
               {10, "Cannot build color transform for"},
               {64, "Cannot build color transform for"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    useDisplayProfile(QByteArray(c.size, 'x'));
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(messages.first().contains(QLatin1String(c.message))) << qPrintable(messages.first());
    EXPECT_EQ(colour->displayProfileData().size(), c.size);
    EXPECT_TRUE(window.gui().viewGrid->sharedBlock.gradingTextures.isEmpty() ||
                window.gui().viewGrid->sharedBlock.gradingTextures.keys() ==
                    QStringList{QStringLiteral("zero")});
  }
  // A real profile builds the processing profiles' maps without a word.
  useDisplayProfile(srgbProfile());
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  EXPECT_TRUE(
      window.gui().viewGrid->sharedBlock.gradingTextures.contains(KMO_RawProcessor::profileByIndex(0)->key));
}

// Built one by one, the map of the first processing profile through an sRGB
// display is the identity: along its first row the red output climbs from
// black to full red in the grid's own steps of two.
TEST_F(DisplayControllerGL, TheMapOfSRGBThroughAnSRGBDisplayIsTheIdentity) {
  const QString key = KMO_RawProcessor::profileByIndex(0)->key;
  for (const QString& name : QDir(kmo_localDataFolder()).entryList({QStringLiteral("*.png")}, QDir::Files))
    QFile::remove(QDir(kmo_localDataFolder()).filePath(name));
  useDisplayProfile(srgbProfile());
  ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  const QVector<int> row = mapRow(key, 128);
  ASSERT_EQ(row.size(), 128);
  for (int i = 0; i < row.size(); ++i)
    EXPECT_NEAR(row[i], 2 * i, 2) << i << ": " << testing::PrintToString(row);
}

// An embedded profile of up to 8 MiB gets its map; one byte more is refused
// before the colour engine sees it; a key already mapped is only touched.
TEST_F(DisplayControllerGL, AnEmbeddedProfileOfEightMebibytesIsMappedAndOneByteMoreIsNot) {
  useDisplayProfile(srgbProfile());
  ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  QByteArray embedded = srgbProfile();
  ASSERT_GT(embedded.size(), 100);
  embedded.append(QByteArray((8 << 20) - embedded.size(), '\0'));
  const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-a"), embedded, false), 0);
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  EXPECT_TRUE(block.gradingTextures.contains(QStringLiteral("embedded-a")));
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-a"), QByteArray(), false), 0)
      << "already mapped";
  embedded.append('\0');
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-b"), embedded, false), 1);
  EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("embedded-b")));
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-c"), QByteArray(64, 'x'), false), 1);

  // A grey profile is mapped from the grey ramp only: as a colour one it
  // gives no transform.
  const QByteArray grey = greyProfile();
  ASSERT_GT(grey.size(), 100);
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-grey"), grey, true), 0);
  EXPECT_TRUE(block.gradingTextures.contains(QStringLiteral("embedded-grey")));
  // Its first row runs from black up through the grey levels, one step a
  // texel.
  const QVector<int> row = mapRow(QStringLiteral("embedded-grey"), 16);
  ASSERT_EQ(row.size(), 16);
  EXPECT_LT(row.first(), 8);
  for (int i = 1; i < row.size(); ++i)
    EXPECT_GE(row[i], row[i - 1]) << i << ": " << testing::PrintToString(row);
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-grey-as-colour"), grey, false), 1);
  EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("embedded-grey-as-colour")));
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);

  // Without a display profile nothing is mapped.
  useDisplayProfile(QByteArray(9, 'x'));
  EXPECT_EQ(colour->checkOrCreateProfile(QStringLiteral("embedded-d"), srgbProfile(), false), 1);
  EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("embedded-d")));
}

// Each map built one by one advances the progress by a step after the first
// one; a profile that builds nothing cancels and hides it. Colour
// management turned off forgets the display profile, silently.
TEST_F(DisplayControllerGL, TheProgressAdvancesPerMapAndABrokenProfileCancelsIt) {
  QProgressDialog good(QStringLiteral("start"), QString(), 0, 10, &window);
  good.setValue(0);
  good.show();
  useDisplayProfile(srgbProfile(), &good);
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  EXPECT_EQ(good.labelText(), QStringLiteral("Initializing color transform maps"));
  EXPECT_EQ(good.value(), 3) << "the first step and one per processing profile";
  EXPECT_FALSE(good.wasCanceled());
  EXPECT_TRUE(good.isVisible());

  QProgressDialog broken(QStringLiteral("start"), QString(), 0, 10, &window);
  broken.setValue(0);
  broken.show();
  useDisplayProfile(QByteArray(64, 'x'), &broken);
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(broken.wasCanceled());
  EXPECT_FALSE(broken.isVisible());

  window.stateForTest().prefs.ints[pref_key::ColorManagement] = 0;
  useDisplayProfile(srgbProfile());
  EXPECT_TRUE(colour->displayProfileData().isEmpty());
  EXPECT_TRUE(messages.isEmpty());
}

// The primary window's sharpener takes both settings' radii and amounts
// (percent), drops the second one when it is off and keeps its state within
// the settings that remain.
TEST_F(DisplayControllerGL, ThePrimarySharpenerTakesTheSettingsAndKeepsItsStateWithinThem) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.floats[pref_key::OnScreenUSMRadius] = 1.5f;
  prefs.ints[pref_key::OnScreenUSMAmount] = 120;
  prefs.ints[pref_key::OnScreenUSM2Enable] = 1;
  prefs.floats[pref_key::OnScreenUSM2Radius] = 2.5f;
  prefs.ints[pref_key::OnScreenUSM2Amount] = 80;
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_Sharpener& sharpener = scene->sharpener;
  display->sharpening().setupPrimarySharpener();
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  ASSERT_NE(sharpener.sharpenProgram, nullptr);
  EXPECT_EQ(sharpener.lastSettingIndex, 1);
  EXPECT_FLOAT_EQ(sharpener.kernelSigma[0], 1.5f);
  EXPECT_FLOAT_EQ(sharpener.kernelSigma[1], 2.5f);
  EXPECT_FLOAT_EQ(sharpener.amounts[0], 1.2f);
  EXPECT_FLOAT_EQ(sharpener.amounts[1], 0.8f);

  sharpener.state = 1;
  prefs.ints[pref_key::OnScreenUSM2Enable] = 0;
  display->sharpening().setupPrimarySharpener();
  EXPECT_EQ(sharpener.lastSettingIndex, 0);
  EXPECT_EQ(sharpener.state, 0);
  sharpener.state = -1;
  display->sharpening().setupPrimarySharpener();
  EXPECT_EQ(sharpener.state, -1) << "off stays off";

  // A scene without GL is left as it is.
  scene->deinitGL();
  prefs.floats[pref_key::OnScreenUSMRadius] = 3.0f;
  display->sharpening().setupPrimarySharpener();
  EXPECT_FLOAT_EQ(sharpener.kernelSigma[0], 1.5f);
}

// The bar's sharpening button brings the sharpener's state within the
// levels the settings offer: with sharpening always on ("OnScreenUSMMode")
// a sharpener left off starts at the first level; otherwise off stays off,
// and a state above the last setting comes down to it. The button and its
// command show the level.
TEST_F(DisplayControllerGL, TheSharpeningButtonKeepsTheSharpenerWithinTheOfferedLevels) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  KMO_Sharpener& sharpener = window.gui().viewGrid->scene(-1)->sharpener;
  KMO_BB_FixedTextButton* button = window.gui().bottomBar.usm;
  ASSERT_NE(button, nullptr);
  const struct {
    int alwaysOn;
    int secondSetting;
    int state;
    int after;
  } cases[] = {{1, 0, -1, 0}, {0, 0, -1, -1}, {1, 1, -1, 0}, {0, 1, 1, 1}, {1, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "always on " << c.alwaysOn << ", second setting " << c.secondSetting
                                    << ", state " << c.state);
    prefs.ints[pref_key::OnScreenUSMEnable] = 1;
    prefs.ints[pref_key::OnScreenUSMMode] = c.alwaysOn;
    prefs.ints[pref_key::OnScreenUSM2Enable] = c.secondSetting;
    sharpener.state = c.state;
    window.layoutController()->setupProcButtons();
    EXPECT_EQ(sharpener.state, c.after);
    EXPECT_EQ(button->isChecked(), c.after >= 0);
  }
}

// Built one by one, the maps are the two first profiles' and the raw
// profile's; a build that only follows a changed profile drops that
// profile's map, builds the raw profile's again (from its stored file) and
// keeps the others' textures.
TEST_F(DisplayControllerGL, AChangedProfileAloneIsDroppedAndTheRawProfilesMapBuiltAgain) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  const auto key = [](int index) { return KMO_RawProcessor::profileByIndex(index)->key; };
  prefs.ints[pref_key::RAWInternalProfile] = 3;
  QProgressDialog progress(QStringLiteral("start"), QString(), 0, 10, &window);
  progress.setValue(0);
  useDisplayProfile(srgbProfile(), &progress);
  ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  EXPECT_EQ(progress.value(), 4) << "the first step, two processing profiles and the raw one";
  for (int index : {0, 1, 3}) EXPECT_TRUE(block.gradingTextures.contains(key(index))) << index;
  EXPECT_FALSE(block.gradingTextures.contains(key(2)));
  const uint first = block.gradingTextures.value(key(0)), second = block.gradingTextures.value(key(1));

  // Profile 1 is no raw profile: nothing is dropped for it.
  prefs.ints[pref_key::RAWInternalProfile] = 2;
  colour->makeDisplayProfiles(false, 1, nullptr);
  EXPECT_EQ(block.gradingTextures.value(key(1)), second);
  EXPECT_TRUE(block.gradingTextures.contains(key(2)));
  EXPECT_TRUE(block.gradingTextures.contains(key(3))) << "kept: profile 3 did not change";

  LogCapture log;
  colour->makeDisplayProfiles(false, 3, nullptr);
  EXPECT_FALSE(block.gradingTextures.contains(key(3)));
  EXPECT_TRUE(block.gradingTextures.contains(key(2)));
  EXPECT_EQ(block.gradingTextures.value(key(0)), first);
  EXPECT_EQ(block.gradingTextures.value(key(1)), second);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Color profile for ID= 2 loaded from stored map")))
      << qPrintable(LogCapture::lines().join('\n'));
  EXPECT_TRUE(messages.isEmpty());
}

// Built as a list, the maps of the processing profiles and of the raw
// profile are installed with the primary window's context, which is left
// current nowhere; a broken display profile builds none of them.
TEST_F(DisplayControllerGL, TheMapsBuiltAsAListAreInstalledAndLeaveNoContextCurrent) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::LegacyColordataInit] = 0;
  prefs.ints[pref_key::RAWInternalProfile] = 2;
  const KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  useDisplayProfile(srgbProfile());
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  for (int index : {0, 1, 2})
    EXPECT_TRUE(block.gradingTextures.contains(KMO_RawProcessor::profileByIndex(index)->key)) << index;
  useDisplayProfile(QByteArray(64, 'x'));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages.first().contains(QLatin1String("Cannot build color transform for")));
  EXPECT_FALSE(block.gradingTextures.contains(KMO_RawProcessor::profileByIndex(0)->key));
}

// A driver that forces texture filtering on turns colour management, the
// on-screen sharpener and GPU processing off: the warning is shown once, the
// maps are dropped and grading stops, the processor's output space goes back
// to the first one, and the opening road's GPU rendering is switched as the
// lifecycle allows, whichever state it had.
TEST_F(DisplayControllerGL, ForcedDriverFilteringTurnsTheGpuFeaturesOffAndDropsTheMaps) {
  KMO_Prefs& prefs = window.stateForTest().prefs;
  KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  useDisplayProfile(srgbProfile());
  ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  ASSERT_FALSE(block.gradingTextures.isEmpty());
  block.gradingEnabled = true;
  prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  prefs.ints[pref_key::GPUProcessing2] = 1;
  KMO_RawProcessor* processor = window.root().rawProcessor;
  ASSERT_NE(processor, nullptr);
  processor->outputColorSpace = 2;
  ASSERT_NE(window.openingRoad(), nullptr);
  KMO_MainDisplayAdapter& road = window.openingRoad()->display();
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before);
    road.setGPURendering(before);
    int turns = 0;
    const QMetaObject::Connection counting =
        QObject::connect(colour, &KMO_ColourProfiles::gpuProcessingSwitchedOff, [&turns] { ++turns; });
    messages.clear();
    colour->warnAnisoFiltering();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QLatin1String("Incompatible graphics driver settings: ")));
    EXPECT_FALSE(block.gradingEnabled);
    EXPECT_TRUE(block.gradingTextures.isEmpty());
    EXPECT_EQ(prefs.ints.value(pref_key::ColorManagement), 0);
    EXPECT_EQ(prefs.ints.value(pref_key::OnScreenUSMEnable), 0);
    EXPECT_EQ(prefs.ints.value(pref_key::GPUProcessing2), 0);
    EXPECT_EQ(processor->outputColorSpace, 0);
    QObject::disconnect(counting);
    EXPECT_EQ(turns, 1);
    // GPU processing is off now, which the lifecycle's answer follows.
    kmo_lifecycle_service& lifecycle = *window.lifecycleController();
    EXPECT_FALSE(lifecycle.GPURenderingPossible());
    EXPECT_EQ(road.gpuRenderingPossible(), lifecycle.GPURenderingPossible());
  }
}

// With a shown picture, the driver's forced filtering also has the picture
// processed again in the first output space and uploaded again, with the
// exposure marks as their switches stand.
TEST_F(DisplayControllerGL, ForcedDriverFilteringProcessesAndUploadsTheShownPictureAgain) {
  kmo::test::ColourBarLayout layout;
  ASSERT_TRUE(kmo::test::writeColourBarDng(kmo::test::barsFile(folder.path(), 1).toStdString(), layout));
  window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
  ASSERT_TRUE(kmo::test::showsIdle(window, kmo::test::barsFile(folder.path(), 1)));
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_TRUE(scene->imageShown);
  const auto generations = [scene] {
    QList<quint32> all;
    for (const QMap<int, KMO_Texture*>* map :
         {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
      if (const KMO_Texture* shown = map->value(scene->currentSlot, nullptr))
        if (!shown->current.isEmpty()) all << shown->generation;
    return all;
  };
  ASSERT_FALSE(generations().isEmpty());
  ASSERT_FALSE(generations().contains(0u));

  // The marks' switches are on, their levels in the scene still off.
  KMO_DisplayControlsHost& host = *display->displayHost();
  host.ports().actions.setChecked(QStringLiteral("OverExposure"), true);
  host.ports().actions.setChecked(QStringLiteral("UnderExposure"), true);
  scene->activeOELevels = {100000.0f, 100000.0f, 100000.0f, 100000.0f};
  scene->activeUELevels = {-1.0f, -1.0f, -1.0f, -1.0f};

  LogCapture log;
  colour->warnAnisoFiltering();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("RawProcessor:: reprocess file")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Prepared texture upload started")))
      << "the same picture is uploaded again";
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("texture upload skipped")));
  EXPECT_TRUE(scene->texturesValid);
  EXPECT_TRUE(scene->imageShown);
  EXPECT_FALSE(generations().contains(0u));
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_LT(scene->activeOELevels[size_t(c)], 100000.0f) << "the over-exposure marks are on";
    EXPECT_GE(scene->activeUELevels[size_t(c)], 0.0f) << "the under-exposure marks are on";
  }
  EXPECT_TRUE(host.ports().bar.checked(KMO_BarControl::OverExposure));
  EXPECT_TRUE(host.ports().bar.checked(KMO_BarControl::UnderExposure));
}

// A colour problem is told in a rich-text box over the window, in the
// dialogs' style when the dialogs have their own font.
TEST_F(DisplayControllerGL, AColourProblemIsToldInARichTextBoxOverTheWindow) {
  window.stateForTest().style.dialogStyle = QStringLiteral("QMessageBox { font-size: 17pt; }");
  for (const int dialogsFont : {0, 1}) {
    SCOPED_TRACE(dialogsFont);
    window.stateForTest().prefs.ints[pref_key::DialogsFont] = dialogsFont;
    QString title, text, sheet;
    int icon = -1, format = -1;
    const QWidget* parent = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      sheet = box->styleSheet();
      icon = box->icon();
      format = box->textFormat();
      parent = box->parentWidget();
      box->accept();
    });
    poll.start(20);
    boxMessage(QMessageBox::Warning, QStringLiteral("Color profile problem"),
               QStringLiteral("<b>broken</b>"));
    poll.stop();
    EXPECT_EQ(title, QStringLiteral("Color profile problem"));
    EXPECT_EQ(text, QStringLiteral("<b>broken</b>"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(format, Qt::RichText);
    EXPECT_EQ(parent, &window);
    EXPECT_EQ(sheet, dialogsFont > 0 ? QStringLiteral("QMessageBox { font-size: 17pt; }") : QString());
  }
}

// The display's refreshes of the primary window: a forced one, or one that
// the refresh mode above 1 asks for, repaints; so does a panel change, in
// every mode (in modes 1 and 2 a moment later).
TEST_F(DisplayControllerGL, RefreshesRepaintThePrimaryWindowAsTheRefreshModeSays) {
  KMO_DisplayControlsHost& host = *display->displayHost();
  QWidget* viewport = window.gui().viewGrid->view(-1)->viewport();
  kmo::test::settle(200);
  kmo::test::EventCounter paints(viewport, QEvent::Paint);
  KMO_Prefs& prefs = window.stateForTest().prefs;
  const struct {
    int mode;
    bool force, repaints;
  } cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {0, true, true}, {3, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.force);
    prefs.ints[pref_key::WindowRefreshMode] = c.mode;
    kmo::test::settle(50);
    const int before = paints.count;
    host.ports().window.forceImageRefresh(c.force);
    kmo::test::settle(100);
    EXPECT_EQ(paints.count > before, c.repaints);
  }
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    prefs.ints[pref_key::WindowRefreshMode] = mode;
    kmo::test::settle(50);
    const int before = paints.count;
    host.ports().window.refreshAfterPanelChange(mode);
    EXPECT_TRUE(kmo::test::waitFor([&] { return paints.count > before; }, 10000));
  }
}

}  // namespace
}  // namespace views_control_colour_profiles_gl_test
