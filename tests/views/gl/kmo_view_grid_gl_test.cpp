#include <QOpenGLWidget>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <QLabel>

#include "processing/kmo_processing_data.h"
#include "render/kmo_scene.h"
#include "render/kmo_sharpen_shader.h"
#include "render/kmo_texture.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/log_capture.h"
#include "tests/support/render/gl_context_choice.h"
#include "tests/support/render/scene_image.h"
#include "tests/support/render/widget_frame.h"
#include "tests/support/wait_events.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "views/kmo_view_title.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

namespace {

// A view grid on screen whose primary scene initialised GL as the main
// window does at start-up.
struct ShownGrid {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  std::unique_ptr<KMO_ViewGrid> grid;

  ShownGrid() {
    prefs.ints[pref_key::GPUCompatibilityMode3] = kmo::test::glCompatibilityMode();
    grid = std::make_unique<KMO_ViewGrid>(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
    grid->resize(1000, 700);
    grid->show();
    kmo::test::requireContext(grid->glWidget(-1));
    grid->scene(-1)->initGL(true, 0, grid->funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  }

  // Shows a four-quadrant picture of `width` x `height` in the primary window.
  void showPrimaryImage(int width, int height) {
    image = std::make_unique<kmo::test::SceneImage>(kmo::test::fourQuadrants(width, height));
    grid->scene(-1)->setPhoto(2, 0, &image->image, QStringLiteral("srgb"), &processing, 0);
  }

  // Shows `count` secondary windows and lets their GL widgets make their
  // contexts.
  void showWindows(unsigned count, bool force = false) {
    grid->setMultiWindowState(count, false, force, false);
    for (unsigned i = 0; i < count && i < 3; ++i) kmo::test::requireContext(grid->glWidget(int(i)));
    QElapsedTimer clock;  // past the grid's 60 ms follow-up
    clock.start();
    while (clock.elapsed() < 80) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::unique_ptr<kmo::test::SceneImage> image;
  KMO_Processing_data_t processing;
};

}  // namespace

// The secondary windows come with GL and with the primary window's shader
// (here bicubic resampling, not the first one).
TEST(ViewGridGL, EveryShownSecondarySceneHasInitialisedGL) {
  for (unsigned count : {1u, 3u}) {
    SCOPED_TRACE(count);
    ShownGrid g;
    ASSERT_TRUE(g.grid->scene(-1)->glInitialised);
    g.grid->scene(-1)->_selectShader(2, 1, 0, 0);
    ASSERT_NE(g.grid->scene(-1)->currentShader, 0);
    g.showWindows(count);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const bool shown = i < int(count);
      EXPECT_EQ(g.grid->container(i)->isVisible(), shown);
      EXPECT_EQ(g.grid->scene(i)->glInitialised, shown);
      if (shown) {
        EXPECT_EQ(g.grid->scene(i)->currentShader, g.grid->scene(-1)->currentShader);
      }
    }
  }
}

// A display mode chosen after the windows are shown reaches every shown
// secondary window; a window not yet on screen keeps its first shader until
// it is initialised (it then takes the primary window's).
TEST(ViewGridGL, AChosenDisplayModeReachesEveryShownSecondaryWindow) {
  ShownGrid g;
  g.showWindows(2);
  const int modes[][4] = {{2, 3, 0, 1}, {1, 1, 0, 0}, {1, 1, 8, 0}, {1, 1, 2, 0}, {0, 2, 4, 0}};
  std::set<int> seen;
  for (const auto& m : modes) {
    SCOPED_TRACE(testing::Message() << m[0] << m[1] << m[2] << m[3]);
    g.grid->selectShader(m[0], m[1], m[2], m[3]);
    const int primary = g.grid->scene(-1)->currentShader;
    seen.insert(primary);
    EXPECT_EQ(g.grid->scene(0)->currentShader, primary);
    EXPECT_EQ(g.grid->scene(1)->currentShader, primary);
    EXPECT_FALSE(g.grid->scene(2)->glInitialised);
    EXPECT_EQ(g.grid->scene(2)->currentShader, 0);
  }
  EXPECT_EQ(seen.size(), 5u) << "each mode chooses its own shader";
  ASSERT_NE(g.grid->scene(-1)->currentShader, 0);
  g.showWindows(3);
  EXPECT_EQ(g.grid->scene(2)->currentShader, g.grid->scene(-1)->currentShader);
}

TEST(ViewGridGL, InitialisesOnceAndAgainAfterDeinit) {
  ShownGrid g;
  g.showWindows(2);
  EXPECT_FALSE(g.grid->initGroup(0));
  g.grid->deinitAll();
  EXPECT_FALSE(g.grid->scene(0)->glInitialised);
  EXPECT_FALSE(g.grid->scene(2)->glInitialised);
  g.showWindows(2, true);
  EXPECT_TRUE(g.grid->scene(0)->glInitialised);
  EXPECT_TRUE(g.grid->scene(1)->glInitialised);
  EXPECT_FALSE(g.grid->scene(2)->glInitialised);
}

namespace {

bool near(QRgb pixel, const QColor& colour) {
  return std::abs(qRed(pixel) - colour.red()) <= 2 && std::abs(qGreen(pixel) - colour.green()) <= 2 &&
         std::abs(qBlue(pixel) - colour.blue()) <= 2;
}

// A window's frame after its next paint.
QImage frameOf(KMO_ViewGrid& grid, int window) {
  const QString mark = window < 0 ? QStringLiteral("primary frame started") : QStringLiteral("secondary frame started");
  const int before = LogCapture::count(mark);
  return kmo::test::paintAndReadFrame(grid.glWidget(window), [&] { return LogCapture::count(mark) > before; });
}

}  // namespace

// The primary image copied into each of the three secondary windows: its
// textures are copied between the shared contexts (nothing is uploaded
// again) and each window shows the picture fitted, quadrant for quadrant;
// a window cleared afterwards gives its textures back.
TEST(ViewGridGL, CopyingThePrimaryImageCopiesItsTexturesIntoEverySecondaryWindow) {
  LogCapture log;
  ShownGrid g;
  g.showWindows(3);
  g.grid->view(-1)->fitMode = KMO_FIT_SCREEN;
  g.showPrimaryImage(1200, 800);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int uploads = LogCapture::count(QStringLiteral("upload"));
    g.grid->setSceneData(i, QStringLiteral("/photos/a.dng"), QStringLiteral("R"), 0, g.grid->scene(-1), 2, 1.0,
                         QPointF(600, 400), 0.5, QVector4D(1, 1, 1, 1), QVector4D(0, 0, 0, 0));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("rgb textures to scene %1").arg(i)));
    EXPECT_EQ(LogCapture::count(QStringLiteral("upload")), uploads);
    EXPECT_TRUE(g.grid->scene(i)->imageShown);
    const QLabel* label = g.grid->title(i)->fileNameLabel;
    EXPECT_EQ(label->property("_fullpath").toString(), QStringLiteral("/photos/a.dng"));
    EXPECT_EQ(label->property("_type").toString(), QStringLiteral("R"));
    EXPECT_EQ(label->property("_index").toInt(), 1);

    const QImage frame = frameOf(*g.grid, i);
    const QPoint c(frame.width() / 2, frame.height() / 2);
    const QPoint offsets[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(near(frame.pixel(c + offsets[q]), kmo::test::quadrantColors[q]))
          << "quadrant " << q << " " << std::hex << frame.pixel(c + offsets[q]);
  }
  EXPECT_EQ(g.grid->filePresentMask(), 7u);

  // Clearing a window empties it and gives its textures back; the others
  // keep theirs.
  const auto heldTiles = [&g](int window) {
    int tiles = 0;
    const KMO_Scene* scene = g.grid->scene(window);
    for (const QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
      for (const KMO_Texture* texture : *map)
        if (texture) tiles += texture->current.size();
    return tiles;
  };
  ASSERT_GT(heldTiles(1), 0);
  g.grid->clearSubwindow(1);
  EXPECT_EQ(g.grid->filePresentMask(), 5u);
  EXPECT_FALSE(g.grid->scene(1)->imageShown);
  EXPECT_FALSE(g.grid->scene(1)->texturesValid);
  EXPECT_EQ(heldTiles(1), 0);
  EXPECT_GT(heldTiles(0), 0);
  EXPECT_GT(heldTiles(2), 0);
}

// A copy's own values reach the window it names: the image scale within
// 0.5 to 2, the zoom of an unfitted view, and the exposure-mark thresholds
// the copy held, channel for channel.
TEST(ViewGridGL, ACopysScaleZoomAndThresholdsReachItsWindow) {
  ShownGrid g;
  g.showWindows(2);
  g.grid->view(-1)->fitMode = KMO_FIT_NONE;
  g.showPrimaryImage(600, 400);
  const struct {
    int window;
    double scale;
    float kept;
    double zoom;
  } cases[] = {{0, 0.1, 0.5f, 0.75}, {1, 0.49, 0.5f, 1.5}, {0, 1.25, 1.25f, 0.5}, {1, 2.5, 2.0f, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window << " " << c.scale);
    ASSERT_TRUE(g.grid->setSceneData(c.window, QStringLiteral("/photos/a.dng"), QStringLiteral("J"), 0,
                                     g.grid->scene(-1), 2, c.scale, QPointF(300, 200), c.zoom,
                                     QVector4D(0.9f, 0.8f, 0.7f, 0.6f), QVector4D(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_FLOAT_EQ(g.grid->view(c.window)->imageScaleFactor, c.kept);
    EXPECT_NEAR(g.grid->view(c.window)->currentZoom(), c.zoom, 1e-6);
    const KMO_Scene* target = g.grid->scene(c.window);
    EXPECT_EQ(target->storedOELevels, (kmo_thresholds_t{0.9f, 0.8f, 0.7f, 0.6f}));
    EXPECT_EQ(target->storedUELevels, (kmo_thresholds_t{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(g.grid->title(c.window)->fileNameLabel->property("_type").toString(), QStringLiteral("J"));
  }
}

// The second sharpening setting's switch reaches each shown window with an
// image by its kind: raw files always, other files unless it is for raws only.
TEST(ViewGridGL, TheSecondSharpeningSwitchReachesEachWindowByItsFileKind) {
  ShownGrid g;
  g.prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  g.prefs.ints[pref_key::OnScreenUSMAmount] = 100;
  g.prefs.floats[pref_key::OnScreenUSMRadius] = 1.0f;
  g.showWindows(2);
  g.grid->title(0)->setFilename2(QStringLiteral("/photos/a.dng"), QStringLiteral("R"), 0);
  g.grid->title(1)->setFilename2(QStringLiteral("/photos/b.jpg"), QStringLiteral("J"), 0);
  const struct {
    bool enable, rawOnly, raw, other;
  } cases[] = {{true, false, true, true}, {true, true, true, false}, {false, false, false, false},
               {false, true, false, false}, {true, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.rawOnly);
    g.grid->setupSecondaryUSMEnabled(c.enable, c.rawOnly);
    EXPECT_EQ(g.grid->scene(0)->sharpener.enabled, c.raw);
    EXPECT_EQ(g.grid->scene(1)->sharpener.enabled, c.other);
    EXPECT_TRUE(g.grid->scene(2)->sharpener.enabled) << "a window not shown is left alone";
  }
  // Without on-screen sharpening nothing changes.
  g.prefs.ints[pref_key::OnScreenUSMEnable] = 0;
  g.grid->setupSecondaryUSMEnabled(false, false);
  EXPECT_TRUE(g.grid->scene(0)->sharpener.enabled);
}

// Two windows chosen while the thumbnail grid covers the view grid: the
// secondary window is set visible but has never been on screen, so it has no
// GL context. A copy into it is refused without touching GL or its title;
// once the grid comes on screen the window initialises and takes the copy.
TEST(ViewGridGL, CopyIntoAWindowThatWasNeverOnScreenIsRefusedUntilItIsShown) {
  LogCapture log;
  ShownGrid g;
  g.showPrimaryImage(600, 400);
  g.grid->hide();
  g.grid->setMultiWindowState(1, false, false, false);
  ASSERT_FALSE(g.grid->glWidget(0)->context());
  EXPECT_FALSE(g.grid->initGroup(0)) << "without a context nothing is set up";
  const auto copy = [&g] {
    return g.grid->setSceneData(0, QStringLiteral("/photos/a.dng"), QStringLiteral("R"), 0, g.grid->scene(-1), 2,
                                1.0, QPointF(300, 200), 0.5, QVector4D(1, 1, 1, 1), QVector4D(0, 0, 0, 0));
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_FALSE(copy());
    EXPECT_FALSE(g.grid->scene(0)->glInitialised);
    EXPECT_FALSE(g.grid->scene(0)->imageShown);
    EXPECT_TRUE(g.grid->title(0)->fileNameLabel->property("_fullpath").toString().isEmpty());
  }
  EXPECT_EQ(g.grid->filePresentMask(), 0u);

  g.grid->show();
  ASSERT_TRUE(kmo::test::waitForContext(g.grid->glWidget(0)));
  EXPECT_TRUE(copy());
  EXPECT_TRUE(g.grid->scene(0)->glInitialised);
  EXPECT_TRUE(g.grid->scene(0)->imageShown);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("rgb textures to scene 0")));
  EXPECT_EQ(g.grid->title(0)->fileNameLabel->property("_fullpath").toString(), QStringLiteral("/photos/a.dng"));
}

// A window set visible while the grid is off screen initialises when its own
// GL widget gets its context, before anything is copied into it, and takes
// the primary window's sharpening then.
TEST(ViewGridGL, AWindowShownOffScreenInitialisesWhenItsWidgetGetsItsContext) {
  ShownGrid g;
  g.prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  g.prefs.ints[pref_key::OnScreenUSMAmount] = 100;
  g.prefs.floats[pref_key::OnScreenUSMRadius] = 1.0f;
  g.grid->scene(-1)->sharpener.state = 1;
  g.grid->hide();
  g.grid->setMultiWindowState(2, false, false, false);
  ASSERT_FALSE(g.grid->glWidget(0)->context());
  ASSERT_FALSE(g.grid->scene(1)->glInitialised);
  g.grid->show();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(kmo::test::waitForContext(g.grid->glWidget(i)));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(kmo::test::waitFor([&] { return g.grid->scene(i)->glInitialised; }, 10000));
    EXPECT_NE(g.grid->scene(i)->sharpener.sharpenProgram, nullptr);
    EXPECT_EQ(g.grid->scene(i)->sharpener.state, 1);
  }
  EXPECT_FALSE(g.grid->scene(2)->glInitialised);
}

TEST(ViewGridGL, SecondarySharpenersFollowThePreferencesAndThePrimaryState) {
  ShownGrid g;
  g.prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  g.prefs.ints[pref_key::OnScreenUSM2Enable] = 1;
  g.prefs.ints[pref_key::OnScreenUSMAmount] = 100;
  g.prefs.ints[pref_key::OnScreenUSM2Amount] = 150;
  g.prefs.floats[pref_key::OnScreenUSMRadius] = 1.0f;
  g.prefs.floats[pref_key::OnScreenUSM2Radius] = 2.0f;
  g.grid->scene(-1)->sharpener.state = 1;
  g.showWindows(2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const KMO_Sharpener& s = g.grid->scene(i)->sharpener;
    EXPECT_NE(s.sharpenProgram, nullptr);
    EXPECT_EQ(s.lastSettingIndex, 1);
    EXPECT_FLOAT_EQ(s.amounts[0], 1.0f);
    EXPECT_FLOAT_EQ(s.amounts[1], 1.5f);
    EXPECT_FLOAT_EQ(s.kernelSigma[0], 1.0f);
    EXPECT_FLOAT_EQ(s.kernelSigma[1], 2.0f);
    // A window that appears shows the primary window's sharpening.
    EXPECT_EQ(s.state, 1);
  }
  EXPECT_EQ(g.grid->scene(2)->sharpener.sharpenProgram, nullptr);

  // Without the second setting every shown window falls back to the first;
  // a wider first radius builds its program anew in each window's context
  // (with none current when the set-up is asked for).
  g.prefs.ints[pref_key::OnScreenUSM2Enable] = 0;
  g.prefs.floats[pref_key::OnScreenUSMRadius] = 3.0f;
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
  g.grid->setupUSMAll();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const KMO_Sharpener& s = g.grid->scene(i)->sharpener;
    EXPECT_EQ(s.lastSettingIndex, 0);
    EXPECT_EQ(s.state, 0);
    EXPECT_FLOAT_EQ(s.kernelSigma[0], 3.0f);
    ASSERT_NE(s.blurPrograms[0], nullptr);
    EXPECT_TRUE(s.blurPrograms[0]->isLinked());
  }
  // Each window's set-up gives its context back: none is left current.
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}
