// The display commands of the menus on a real shown window, seen in the
// pixels the primary window draws: the channels, the exposure steps, the
// over-exposure marks, the zoom commands, focus peaking and rotation, each
// on a raw file of colour bars, and the background alone before any file.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGraphicsRectItem>
#include <QImage>
#include <QOpenGLWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/overlay_grid_item.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/log_capture.h"
#include "tests/support/opening/bars_folder_window.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/render/widget_frame.h"
#include "tests/support/wait_events.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_display_controls_gl_test {

namespace {

using kmo::test::waitFor;

// The bars of the shown file, left to right; the white one at the full
// white level (clipped), the grey one well inside the range.
enum Bar { Grey, Red, Green, White, kBars };

int spread(QRgb c) {
  return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
}
int brightness(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }
bool same(QRgb a, QRgb b, int tolerance = 3) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class ShownControls : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    file = QDir(folder.path()).filePath(QStringLiteral("bars.dng"));
    kmo::test::ColourBarLayout layout;
    layout.bars = {"grey", "red", "green", "white"};
    layout.exposureEv = 0.0;
    layout.width = 128;
    layout.height = 64;
    ASSERT_TRUE(kmo::test::writeColourBarDng(file.toStdString(), layout));
    // The small file is fitted to the whole window.
    window.stateForTest().prefs.ints[pref_key::ZoomFitAbove100Pct] = 1;
    ASSERT_TRUE(kmo::test::showWithGL(window));
  }
  void open() {
    window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
    ASSERT_TRUE(kmo::test::showsIdle(window, file));
  }
  KMO_ViewGrid& grid() { return *window.gui().viewGrid; }
  QAction* action(const char* id) { return window.keyact().action_map.value(QLatin1String(id)); }
  void trigger(const char* id) {
    QAction* a = action(id);
    ASSERT_NE(a, nullptr) << id;
    ASSERT_TRUE(a->isEnabled()) << id << " is disabled";
    a->trigger();
  }

  // The primary window's frame after its next paint.
  QImage frame() {
    const QString mark = QStringLiteral("primary frame started");
    const int before = LogCapture::count(mark);
    return kmo::test::paintAndReadFrame(grid().glWidget(-1), [&] { return LogCapture::count(mark) > before; });
  }
  // Where a point of the image (0..1 across, 0..1 down) lies in the window.
  QPoint onScreen(double across, double down) {
    const KMO_Scene* scene = grid().scene(-1);
    const QRectF r = scene->imageItem->rect();
    const QPointF p(r.left() + across * r.width(), r.top() + down * r.height());
    return grid().view(-1)->mapFromScene(scene->imageItem->mapToScene(p));
  }
  // The middle of each bar as drawn now.
  std::array<QRgb, kBars> bars() {
    const QImage f = frame();
    std::array<QRgb, kBars> shown{};
    for (int b = 0; b < kBars; ++b) shown[size_t(b)] = f.pixel(onScreen((b + 0.5) / kBars, 0.5));
    return shown;
  }
  // Frames until `shows` holds for the bars (the command's reprocessing
  // and upload finish first), within 30 seconds.
  ::testing::AssertionResult barsUntil(const std::function<bool(const std::array<QRgb, kBars>&)>& shows,
                                       std::array<QRgb, kBars>* last = nullptr) {
    std::array<QRgb, kBars> now{};
    const bool held = waitFor(
        [&] {
          now = bars();
          return shows(now);
        },
        30000);
    if (last) *last = now;
    if (held) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (QRgb c : now) failure << std::hex << c << " ";
    return failure;
  }
  QRgb background() const {
    const int g = window.gui().viewGrid->sharedBlock.backgroundGrey;
    return qRgb(g, g, g);
  }

  LogCapture log;
  QTemporaryDir folder;
  QString file;
  KMO_MainWindow window;
};

TEST_F(ShownControls, BeforeAnyFileTheWindowIsTheBackgroundAndTheFileShowsItsBars) {
  const QImage empty = frame();
  for (const QPoint at : {QPoint(empty.width() / 2, empty.height() / 2), QPoint(10, 10),
                          QPoint(empty.width() - 10, empty.height() - 10)})
    EXPECT_TRUE(same(empty.pixel(at), background())) << std::hex << empty.pixel(at);
  open();
  std::array<QRgb, kBars> shown{};
  EXPECT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }, &shown));
  EXPECT_LT(spread(shown[Grey]), 12) << "grey stays neutral";
  EXPECT_GT(qRed(shown[Red]), qGreen(shown[Red]) + 100);
  EXPECT_GT(qGreen(shown[Green]), qRed(shown[Green]) + 100);
  EXPECT_GT(brightness(shown[White]), 230);
  EXPECT_GT(brightness(shown[White]), brightness(shown[Grey]) + 60);
}

// Each channel command draws the image through its channel: one colour's
// channel shows as grey levels (its own bar bright, the other primary's
// dark), black and white takes the colour out of every bar, and full colour
// brings the bars back as they were.
TEST_F(ShownControls, TheChannelCommandsDrawThroughTheirChannel) {
  open();
  std::array<QRgb, kBars> colour{};
  ASSERT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }, &colour));
  const struct {
    const char* id;
    Bar bright, dark;
  } channels[] = {{"Show_R_Channel", Red, Green}, {"Show_G_Channel", Green, Red}};
  for (const auto& c : channels) {
    SCOPED_TRACE(c.id);
    trigger(c.id);
    EXPECT_TRUE(barsUntil([&](const auto& b) {
      return spread(b[c.bright]) < 12 && brightness(b[c.bright]) > 150 && brightness(b[c.dark]) < 60;
    }));
    EXPECT_TRUE(action(c.id)->isChecked());
  }
  trigger("Show_BW");
  EXPECT_TRUE(barsUntil([](const auto& b) {
    return std::all_of(b.begin(), b.end(), [](QRgb c) { return spread(c) < 12; }) && brightness(b[Red]) > 20;
  }));
  trigger("Show_RGBFullcolor");
  EXPECT_TRUE(barsUntil([&](const auto& b) {
    for (int i = 0; i < kBars; ++i)
      if (!same(b[size_t(i)], colour[size_t(i)])) return false;
    return true;
  }));
  EXPECT_TRUE(action("Show_RGBFullcolor")->isChecked());
  EXPECT_FALSE(action("Show_R_Channel")->isChecked());
}

// With the exposure correction on, a step up brightens the grey bar and
// steps down darken it below where it began; the over-exposure marks paint
// the clipped white bar and leave the grey one, and go again when turned
// off.
TEST_F(ShownControls, ExposureStepsAndOverExposureMarksShowOnTheBars) {
  open();
  std::array<QRgb, kBars> start{};
  ASSERT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }, &start));
  if (!action("ExposureCorrection")->isChecked()) trigger("ExposureCorrection");
  ASSERT_TRUE(action("ExposureCorrection")->isChecked());
  std::array<QRgb, kBars> corrected{};
  ASSERT_TRUE(barsUntil([](const auto&) { return true; }, &corrected));
  const int base = brightness(corrected[Grey]);
  trigger("ExposurePlus");
  EXPECT_TRUE(barsUntil([&](const auto& b) { return brightness(b[Grey]) > base + 5; }));
  trigger("ExposureMinus");
  trigger("ExposureMinus");
  EXPECT_TRUE(barsUntil([&](const auto& b) { return brightness(b[Grey]) < base - 5; }));
  trigger("ExposurePlus");
  std::array<QRgb, kBars> back{};
  EXPECT_TRUE(barsUntil([&](const auto& b) { return std::abs(brightness(b[Grey]) - base) <= 3; }, &back));

  trigger("OverExposure");
  EXPECT_TRUE(action("OverExposure")->isChecked());
  EXPECT_TRUE(barsUntil([&](const auto& b) { return !same(b[White], back[White], 20) && same(b[Grey], back[Grey]); }));
  trigger("OverExposure");
  EXPECT_FALSE(action("OverExposure")->isChecked());
  EXPECT_TRUE(barsUntil([&](const auto& b) { return same(b[White], back[White]); }));
}

// The image fitted to the window fills it across; actual pixels shows its
// 128 pixels at their size with the background beside them; zooming in
// from there makes the image wider again, and the fit brings it back.
TEST_F(ShownControls, TheZoomCommandsSizeTheImageOnScreen) {
  open();
  ASSERT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }));
  const auto width = [&] { return onScreen(1, 0.5).x() - onScreen(0, 0.5).x(); };
  const int fitted = width();
  EXPECT_GT(fitted, 400);
  EXPECT_TRUE(action("FitToScreen")->isChecked());
  const QImage wide = frame();
  const QPoint beside = onScreen(0.5, 0.5) + QPoint(100, 0);
  EXPECT_FALSE(same(wide.pixel(beside), background())) << "the image lies under the point";

  trigger("ActualPixels");
  EXPECT_NEAR(width(), 128, 2);
  EXPECT_TRUE(action("ActualPixels")->isChecked());
  EXPECT_FALSE(action("FitToScreen")->isChecked());
  const QImage actual = frame();
  EXPECT_TRUE(same(actual.pixel(onScreen(0.5, 0.5) + QPoint(100, 0)), background())) << "beside the image";

  trigger("ZoomIn");
  EXPECT_GT(width(), 140);
  EXPECT_FALSE(action("ActualPixels")->isChecked());
  trigger("FitToScreen");
  EXPECT_NEAR(width(), fitted, 2);
  EXPECT_TRUE(action("FitToScreen")->isChecked());
}

// Focus peaking fades the image and marks the edges between the bars in
// colours of their own; turned off, the bars are drawn plainly again.
TEST_F(ShownControls, FocusPeakingFadesTheImageAndMarksTheEdgesBetweenTheBars) {
  open();
  std::array<QRgb, kBars> plain{};
  ASSERT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }, &plain));
  trigger("FocusPeak");
  std::array<QRgb, kBars> faded{};
  EXPECT_TRUE(barsUntil(
      [&](const auto& b) { return brightness(b[White]) < brightness(plain[White]) * 6 / 10; }, &faded));
  // The faded bars keep their colours.
  EXPECT_LT(spread(faded[Grey]), 12);
  EXPECT_GT(qRed(faded[Red]), qGreen(faded[Red]) + 30);
  EXPECT_GT(qGreen(faded[Green]), qRed(faded[Green]) + 30);
  const QImage peaked = frame();
  for (int b = 1; b < kBars; ++b) {
    SCOPED_TRACE(testing::Message() << "edge " << b);
    const QPoint edge = onScreen(double(b) / kBars, 0.5);
    bool marked = false;
    for (int dx = -6; dx <= 6 && !marked; ++dx) {
      const QRgb c = peaked.pixel(edge + QPoint(dx, 0));
      marked = !same(c, faded[size_t(b - 1)], 30) && !same(c, faded[size_t(b)], 30);
    }
    EXPECT_TRUE(marked);
  }
  KMO_DisplayControls& controls = window.displayController()->controls();
  EXPECT_NE(controls.focusPeaking(), 0);
  for (int turn = 0; turn < 3 && controls.focusPeaking() != 0; ++turn) trigger("FocusPeak");
  EXPECT_EQ(controls.focusPeaking(), 0);
  EXPECT_TRUE(barsUntil([&](const auto& b) {
    for (int i = 0; i < kBars; ++i)
      if (!same(b[size_t(i)], plain[size_t(i)])) return false;
    return true;
  }));
}

// The image on screen: the extent of what is not background across and
// down the middle of the window, and the colours a quarter of a bar in from
// each end along its longer side.
struct Shown {
  int width = 0, height = 0;
  std::array<QRgb, kBars> along{};
};

// A raw file without pictures has nothing else to turn to: a click on its
// shown raw button leaves the raw data shown and the button checked, and
// nothing is shown again; the turn command is off.
TEST_F(ShownControls, ARawFileWithoutPicturesStaysOnItsRawData) {
  open();
  KMO_BB_FixedTextButton* raw = window.gui().bottomBar.viewRaw;
  ASSERT_NE(raw, nullptr);
  ASSERT_TRUE(raw->isCheckable());
  ASSERT_TRUE(raw->isChecked());
  ASSERT_TRUE(raw->isEnabled());
  EXPECT_FALSE(action("TurnJPEG")->isEnabled());
  log.clear();
  raw->click();
  EXPECT_TRUE(raw->isChecked());
  EXPECT_EQ(window.openingRoad()->state().currentImageIndex, 0);
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("Prepared texture upload started")));
}

// Turning the image a quarter stands it on end, the bars running down the
// window with the left one at the top; turning it back lays them across
// again.
TEST_F(ShownControls, RotationStandsTheBarsOnEnd) {
  open();
  ASSERT_TRUE(barsUntil([](const auto& b) { return qRed(b[Red]) > 150; }));
  const auto shown = [&] {
    const QImage f = frame();
    const QPoint c(f.width() / 2, f.height() / 2);
    const auto extent = [&](QPoint step, int& first, int& last) {
      first = last = 0;
      for (int i = -qMax(f.width(), f.height()); i <= qMax(f.width(), f.height()); ++i) {
        const QPoint p = c + step * i;
        if (!f.rect().contains(p) || same(f.pixel(p), background(), 4)) continue;
        if (!last && !first) first = i;
        last = i;
      }
    };
    Shown s;
    int left, right, top, bottom;
    extent(QPoint(1, 0), left, right);
    extent(QPoint(0, 1), top, bottom);
    s.width = right - left;
    s.height = bottom - top;
    const bool across = s.width >= s.height;
    for (int b = 0; b < kBars; ++b) {
      const double at = (b + 0.5) / kBars;
      const QPoint p = across ? QPoint(c.x() + left + int(at * s.width), c.y()) : QPoint(c.x(), c.y() + top + int(at * s.height));
      s.along[size_t(b)] = f.pixel(p);
    }
    return s;
  };
  const auto barsInOrder = [](const Shown& s) {
    return spread(s.along[Grey]) < 12 && qRed(s.along[Red]) > qGreen(s.along[Red]) + 100 &&
           qGreen(s.along[Green]) > qRed(s.along[Green]) + 100 && brightness(s.along[White]) > 230;
  };
  const Shown lying = shown();
  EXPECT_GT(lying.width, lying.height);
  EXPECT_TRUE(barsInOrder(lying));

  trigger("Rotate_90_CW");
  Shown standing;
  EXPECT_TRUE(waitFor(
      [&] {
        standing = shown();
        return standing.height > standing.width;
      },
      30000))
      << standing.width << " x " << standing.height;
  EXPECT_TRUE(barsInOrder(standing)) << "the left bar at the top";

  trigger("Rotate_90_CCW");
  Shown back;
  EXPECT_TRUE(waitFor(
      [&] {
        back = shown();
        return back.width > back.height;
      },
      30000));
  EXPECT_TRUE(barsInOrder(back));
}

}  // namespace
}  // namespace gl_display_controls_gl_test
