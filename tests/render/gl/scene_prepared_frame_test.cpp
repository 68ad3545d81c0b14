// The frame of an image drawn ahead while another one is shown: the paint
// that shows the image copies it, pixel for pixel the frame a direct paint
// draws, and draws the tiles itself whenever anything the frame was drawn
// from has changed.
#include "tests/render/gl/scene_fixture.h"

#include <functional>

#include "processing/kmo_processing_data.h"

namespace kmo::test {
namespace {

// 1500 x 1200 pixels (2 x 2 tiles of 1024) with a pattern that shows any
// change of the sampling.
QImage picture(int seed, int width = 1500, int height = 1200) {
  QImage image = fourQuadrants(width, height);
  // Only every second pixel of every third row is overwritten, so the plain quadrants show between
  // the dots. The seed enters red and blue: the dot at (0, 0) is (1, 0, 40) for seed 1 and (2, 0,
  // 80) for seed 2, which lets a test tell two pictures apart.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 2)
      image.setPixelColor(x, y, QColor((x * 7 + seed) % 256, (y * 3 + x) % 256, (seed * 40 + y) % 256));
  return image;
}

// Raw levels that cross the exposure-mark thresholds here and there.
QImage levels(int seed) {
  // The format is not premultiplied, so the alpha written below, (x * y) % 256, is stored as a
  // fourth independent level and does not scale the other three.
  QImage image(1500, 1200, QImage::Format_RGBA8888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixelColor(x, y, QColor((x + seed) % 256, (y + seed) % 256, (x + y) % 256, (x * y) % 256));
  return image;
}

// The usual order in these tests is show one image, set the zoom, prepare a second, show the
// second, then paintedFrame and last directFrame. directFrame throws the prepared frame away, so
// it has to come after the paint that may copy it.
class ScenePreparedFrameTest : public SceneTest {
 protected:
  // Hands the image over without painting; a later frame() or paintedFrame() does that. The first
  // argument and the processing data are the ones prepare() passes, so an image prepared and then
  // shown is described the same way both times.
  void show(SceneWindow& w, SceneImage& image) {
    w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
  }
  // True does not promise a prepared frame: for an image of another size the call succeeds while
  // hasPreparedFrame() stays false. Tests that need the frame check for it separately.
  bool prepare(SceneWindow& w, SceneImage& image) {
    return w.scene.prepareSpareSlot(2, &image.image, &processing, 0);
  }
  // The shown image's frame as a paint draws it without a frame drawn ahead.
  static QImage directFrame(SceneWindow& w) {
    // Without this the paint could copy the prepared frame, and a comparison would set the copy
    // against itself.
    w.scene.dropPreparedFrame();
    return w.frame();
  }
  static QImage paintedFrame(SceneWindow& w, bool& copied) {
    // A copied frame and a drawn one are meant to have equal pixels, so only the log tells them
    // apart. It is cleared first so that the message of an earlier paint cannot count for this
    // one.
    LogCapture::clear();
    const QImage frame = w.frame();
    copied = LogCapture::contains(QStringLiteral("prepared frame copied"));
    return frame;
  }

  KMO_Processing_data_t processing;
};

TEST_F(ScenePreparedFrameTest, TheFrameDrawnAheadIsCopiedAndIsTheFrameADirectPaintDraws) {
  // Display modes with the sampling each one does: plain mipmaps, focus
  // peaking over the sharp tiles, area downsampling and bicubic upsampling.
  struct Case {
    // The four selection values go to _selectShader in this order; focusModes goes to setFocus
    // instead. marks decides whether the images come with raw levels or with a null QImage.
    const char* name;
    int resample, downsample, focusDisplay, focusMode;
    unsigned focusModes;
    double zoom;
    bool marks;
  };
  const Case cases[] = {
      {"mipmaps at a fitting zoom", 1, 1, 0, 0, 0u, 0.37, false},
      {"mipmaps with exposure marks", 1, 1, 0, 0, 0u, 0.37, true},
      {"focus peaking", 1, 1, 14, 1, 8u, 0.5, true},
      {"area downsampling", 2, 3, 0, 1, 0u, 0.3, false},
      {"bicubic upsampling", 2, 1, 0, 1, 0u, 1.7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own window, removed at the end of the loop body, so that no display mode,
    // focus setting or prepared frame carries over into the next one.
    SceneWindow& w = window();
    w.scene._selectShader(c.resample, c.downsample, c.focusDisplay, c.focusMode);
    w.scene.setFocus(0.5f, c.focusModes);
    SceneImage a(picture(1), c.marks ? levels(1) : QImage());
    SceneImage b(picture(2), c.marks ? levels(2) : QImage());
    show(w, a);
    // The zoom is set before drawing ahead, because a zoom changed afterwards makes the paint draw
    // the tiles itself.
    w.setZoom(c.zoom);
    const QImage shownBefore = w.frame();
    LogCapture::clear();
    ASSERT_TRUE(prepare(w, b));
    EXPECT_TRUE(w.scene.hasPreparedFrame());
    EXPECT_EQ(LogCapture::count(QStringLiteral("Frame drawn ahead")), 1);
    EXPECT_GT(w.scene.preparedDrawn, 0) << "the tiles were drawn";
    // This is also a paint of the first image while the second one's frame waits. The copy
    // expected further down shows that such a paint does not use up or drop the prepared frame.
    EXPECT_TRUE(w.frame() == shownBefore) << "the shown image stays on screen";

    show(w, b);
    bool copied = false;
    const QImage copy = paintedFrame(w, copied);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("frame finished")));
    // Rules out a copy that merely repeats the first image's frame.
    EXPECT_FALSE(copy == shownBefore);
    EXPECT_TRUE(copy == directFrame(w)) << "the copy is the frame drawn directly";
    windows.clear();
  }
}

// A frame is drawn ahead from the state a paint starts from, whatever
// blending or scissoring the context was left with.
TEST_F(ScenePreparedFrameTest, AFrameDrawnAheadIgnoresBlendingAndScissoringLeftOn) {
  SceneWindow& w = window();
  SceneImage a(picture(1)), b(picture(2));
  show(w, a);
  w.setZoom(0.37);
  w.frame();
  // Blending and scissoring are state of the GL context, so the window's context has to be current
  // while they are set.
  const auto leaveOn = [&](bool on) {
    w.widget->makeCurrent();
    QOpenGLFunctions* f = w.widget->context()->functions();
    if (on) {
      f->glEnable(GL_BLEND);
      // The result is 0 * source + 1 * destination, so a draw with this state would leave the
      // target unchanged. The scissor box of one pixel below would also confine a clear, which
      // blending does not affect.
      f->glBlendFunc(GL_ZERO, GL_ONE);  // keeps what is there
      f->glEnable(GL_SCISSOR_TEST);
      f->glScissor(0, 0, 1, 1);
    } else {
      f->glDisable(GL_BLEND);
      f->glBlendFunc(GL_ONE, GL_ZERO);
      // The box itself stays at one pixel, which has no effect while the test is disabled.
      f->glDisable(GL_SCISSOR_TEST);
    }
    w.widget->doneCurrent();
  };
  leaveOn(true);
  ASSERT_TRUE(prepare(w, b));
  // The state is switched off before the second image is painted, so only the drawing ahead runs
  // under it.
  leaveOn(false);
  show(w, b);
  bool copied = false;
  const QImage copy = paintedFrame(w, copied);
  EXPECT_TRUE(copied);
  EXPECT_TRUE(copy == directFrame(w)) << "the copy is the frame drawn directly";
}

TEST_F(ScenePreparedFrameTest, AnythingChangedAfterDrawingAheadDrawsTheTiles) {
  struct Case {
    const char* name;
    // Takes both the window and the shared block, because some of the values a frame depends on
    // belong to one scene and others to the block.
    std::function<void(SceneWindow&, KMO_Scene_SharedBlock&)> change;
  };
  const Case cases[] = {
      {"another zoom", [](SceneWindow& w, KMO_Scene_SharedBlock&) { w.setZoom(0.45); }},
      {"a resized window", [](SceneWindow& w, KMO_Scene_SharedBlock&) { w.view.resize(700, 560); }},
      {"one channel", [](SceneWindow& w, KMO_Scene_SharedBlock&) { w.scene.setChannelMask(CHANNEL_RED); }},
      {"another orientation", [](SceneWindow& w, KMO_Scene_SharedBlock&) { w.scene.setOrientationAndFrame(3); }},
      {"another background", [](SceneWindow&, KMO_Scene_SharedBlock& b) { b.backgroundGrey = 90; }},
      {"fainter exposure marks", [](SceneWindow&, KMO_Scene_SharedBlock& b) { b.exposureMarkOpacity = 0.5f; }},
      {"another display mode", [](SceneWindow& w, KMO_Scene_SharedBlock&) { w.scene.setCurrentShader(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The block outlives the windows of a case, so the values the background and opacity cases
    // change are set back here before the next window is made.
    block.backgroundGrey = 20;
    block.exposureMarkOpacity = 1.0f;
    SceneWindow& w = window();
    SceneImage a(picture(1), levels(1));
    SceneImage b(picture(2), levels(2));
    show(w, a);
    w.setZoom(0.37);
    ASSERT_TRUE(prepare(w, b));
    ASSERT_TRUE(w.scene.hasPreparedFrame());
    show(w, b);
    // The change comes after the prepared image is shown and before its first paint, so it is the
    // one thing that can keep the frame from being copied.
    c.change(w, block);
    bool copied = true;
    const QImage frame = paintedFrame(w, copied);
    EXPECT_FALSE(copied);
    EXPECT_TRUE(frame == directFrame(w));
    windows.clear();
  }
}

// Each value the display program reads reaches the frame's inputs, so that
// a frame drawn ahead before it changed is never copied.
TEST_F(ScenePreparedFrameTest, EveryValueTheProgramReadsReachesTheFramesInputs) {
  using In = kmo_frame_inputs_t;
  // shows tests that the value arrived in the inputs in the expected form; differs says whether
  // sameFrame must then tell the inputs apart. The cases with differs false change something the
  // frame does not depend on, which must not cost a prepared frame.
  struct Case {
    const char* name;
    std::function<void(KMO_Scene&, KMO_Scene_SharedBlock&)> change;
    std::function<bool(const In&)> shows;
    bool differs;
  };
  // Indices into this list are clamped to its ends: 9 gives the last colour, blue, and -4 the
  // first, red. The loop starts each case from edge index 1 and detail index 2, so either clamped
  // result is a visible change.
  const QVector4D colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // Flags are masked before they enter the inputs. Display flags of 0xffff arrive as just the edge
  // and detail bits, 0x3f arrives as 0, and the synchronous upload bit is left out of the texture
  // flags.
  const Case cases[] = {
      {"an underexposure level", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.ueLevels[1] = 0.3f; },
       [](const In& in) { return in.under[1] == 0.3f; }, true},
      {"an overexposure level", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.oeLevels[2] = 0.7f; },
       [](const In& in) { return in.over[2] == 0.7f; }, true},
      {"the opacity", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.alpha = 0.5f; },
       [](const In& in) { return in.alpha == 0.5f; }, true},
      {"the tile size", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.tileSize = 512; },
       [](const In& in) { return in.tileSize == 512; }, true},
      {"bicubic sampling", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.textureFlags |= TEXFLAG_BICUBIC; },
       [](const In& in) { return (in.textureFlags & TEXFLAG_BICUBIC) != 0; }, true},
      {"synchronous uploads only", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.textureFlags |= TEXFLAG_SYNC_UPLOAD; },
       [](const In& in) { return (in.textureFlags & TEXFLAG_SYNC_UPLOAD) == 0; }, false},
      {"the focus peaking opacity", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.focusPeakOpacity = 0.4f; },
       [](const In& in) { return in.focusOpacity == 0.4f; }, true},
      {"edge and detail marks", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.displayFlags = 0xffff; },
       [](const In& in) { return in.displayFlags == (DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS); }, true},
      {"other display flags only", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.displayFlags = 0x3f; },
       [](const In& in) { return in.displayFlags == 0; }, false},
      {"the edge colour", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.edgeColorIndex = 0; },
       [&](const In& in) { return in.edgeColor == colours[0] && in.detailColor == colours[2]; }, true},
      {"an edge colour past the list", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.edgeColorIndex = 9; },
       [&](const In& in) { return in.edgeColor == colours[2]; }, true},
      {"the detail colour", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.detailColorIndex = 0; },
       [&](const In& in) { return in.detailColor == colours[0] && in.edgeColor == colours[1]; }, true},
      {"a detail colour below the list", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.detailColorIndex = -4; },
       [&](const In& in) { return in.detailColor == colours[0]; }, true},
      {"the exposure mark opacity", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.exposureMarkOpacity = 0.25f; },
       [](const In& in) { return in.markOpacity == 0.25f; }, true},
      {"the background", [](KMO_Scene&, KMO_Scene_SharedBlock& b) { b.backgroundGrey = 77; },
       [](const In& in) { return in.grey == 77; }, true},
      {"the channel matrix", [](KMO_Scene& s, KMO_Scene_SharedBlock&) { s.channelMatrix(0, 1) = 0.5f; },
       [](const In& in) { return in.channel(0, 1) == 0.5f; }, true},
  };
  SceneWindow& w = window();
  SceneImage a(picture(1), levels(1));
  show(w, a);
  w.setZoom(0.37);
  w.frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker colours and their indices are set afresh here, ahead of the first reading; the
    // other values are saved below and put back at the end of the loop body. A new case that
    // changes something else needs one or the other, or it alters the cases after it.
    block.markerColors = {colours[0], colours[1], colours[2]};
    block.edgeColorIndex = 1;
    block.detailColorIndex = 2;
    const In before = w.scene.frameInputs(*w.widget, w.scene.currentSlot);
    const unsigned flags = w.scene.textureFlags;
    const auto ue = w.scene.ueLevels, oe = w.scene.oeLevels;
    const float alpha = w.scene.alpha;
    const int tiles = w.scene.tileSize;
    const QMatrix4x4 channel = w.scene.channelMatrix;
    const float focus = block.focusPeakOpacity, marks = block.exposureMarkOpacity;
    const int display = block.displayFlags, grey = block.backgroundGrey;

    c.change(w.scene, block);
    const In after = w.scene.frameInputs(*w.widget, w.scene.currentSlot);
    EXPECT_TRUE(c.shows(after));
    // Both readings are of the same slot with no paint between them, so a difference can come only
    // from the change.
    EXPECT_EQ(!before.sameFrame(after), c.differs);

    w.scene.textureFlags = flags;
    w.scene.ueLevels = ue;
    w.scene.oeLevels = oe;
    w.scene.alpha = alpha;
    w.scene.tileSize = tiles;
    w.scene.channelMatrix = channel;
    block.focusPeakOpacity = focus;
    block.exposureMarkOpacity = marks;
    block.displayFlags = display;
    block.backgroundGrey = grey;
  }
}

TEST_F(ScenePreparedFrameTest, NoFrameIsDrawnAheadForAnImageOfAnotherSize) {
  SceneWindow& w = window();
  SceneImage a(picture(1));
  // At 1600 pixels the image still takes 2 x 2 tiles of 1024, as the 1500 pixel one does, so it is
  // the size and not the number of tiles that rules out a prepared frame.
  SceneImage wider(picture(2, 1600, 1200));
  show(w, a);
  w.setZoom(0.37);
  ASSERT_TRUE(prepare(w, wider)) << "its textures are still drawn ahead";
  EXPECT_FALSE(w.scene.hasPreparedFrame());
  show(w, wider);
  bool copied = true;
  const QImage frame = paintedFrame(w, copied);
  EXPECT_FALSE(copied);
  EXPECT_TRUE(frame == directFrame(w));
}

TEST_F(ScenePreparedFrameTest, AnUploadOverTheSpareSlotOrTheEndOfGLDropsTheFrame) {
  SceneWindow& w = window();
  SceneImage a(picture(1)), b(picture(2)), c(picture(3));
  show(w, a);
  w.setZoom(0.37);
  ASSERT_TRUE(prepare(w, b));
  ASSERT_TRUE(w.scene.hasPreparedFrame());
  // Another image shown instead goes through the spare slot's textures.
  show(w, c);
  EXPECT_FALSE(w.scene.hasPreparedFrame());
  bool copied = true;
  const QImage frame = paintedFrame(w, copied);
  EXPECT_FALSE(copied);
  EXPECT_TRUE(frame == directFrame(w));

  // A fresh frame is prepared so that deinitGL has one to drop. The window draws nothing after
  // that call.
  ASSERT_TRUE(prepare(w, a));
  ASSERT_TRUE(w.scene.hasPreparedFrame());
  w.scene.deinitGL();
  EXPECT_FALSE(w.scene.hasPreparedFrame());
  EXPECT_EQ(w.scene.preparedFrame, nullptr);
}

// A second image drawn ahead into the spare slot replaces the first one's
// frame: the image then shown is painted as itself, never as the image
// drawn ahead before it.
TEST_F(ScenePreparedFrameTest, ASecondImageDrawnAheadReplacesTheFirstsFrame) {
  SceneWindow& w = window();
  SceneImage a(picture(1)), b(picture(2)), c(picture(3));
  show(w, a);
  w.setZoom(0.37);
  ASSERT_TRUE(prepare(w, b));
  // Cleared between the two calls, so the single message counted next belongs to the second image.
  LogCapture::clear();
  ASSERT_TRUE(prepare(w, c));
  EXPECT_EQ(LogCapture::count(QStringLiteral("Frame drawn ahead")), 1) << "drawn again for the new image";
  show(w, c);
  bool copied = false;
  const QImage painted = paintedFrame(w, copied);
  EXPECT_TRUE(copied);
  // The log shows only that some frame was copied; this comparison shows that it was the third
  // picture's and not the second's.
  EXPECT_TRUE(painted == directFrame(w)) << "the frame is the new image's";
}

// The same image drawn ahead again, with nothing changed, keeps the frame it
// has: nothing is drawn a second time, and the paint that shows it copies.
TEST_F(ScenePreparedFrameTest, TheSameImageDrawnAheadAgainKeepsItsFrame) {
  SceneWindow& w = window();
  SceneImage a(picture(1)), b(picture(2));
  show(w, a);
  w.setZoom(0.37);
  ASSERT_TRUE(prepare(w, b));
  LogCapture::clear();
  // The call still reports success although it draws nothing, so its result cannot be read as a
  // sign of new drawing.
  ASSERT_TRUE(prepare(w, b));
  EXPECT_EQ(LogCapture::count(QStringLiteral("Frame drawn ahead")), 0);
  EXPECT_TRUE(w.scene.hasPreparedFrame());
  show(w, b);
  bool copied = false;
  const QImage painted = paintedFrame(w, copied);
  EXPECT_TRUE(copied);
  EXPECT_TRUE(painted == directFrame(w));
}

}  // namespace
}  // namespace kmo::test
