// The display modes of a scene: building them, switching them off, and the
// choice of a mode for the resampling and focus-peaking settings; the rest
// of a scene's GL set-up and the progress dialog of a first run.
#include <QAbstractButton>
#include <QProgressDialog>

#include "tests/render/gl/scene_fixture.h"

#include "render/kmo_compiled_shader.h"
#include "render/shader_props.h"

namespace kmo::test {
namespace {

using SceneModesTest = SceneTest;
using SceneSetUpTest = SceneTest;

TEST_F(SceneModesTest, AllSixModesBuildAndTheirCapabilitiesAdd) {
  SceneWindow& w = window();
  ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(w.scene.getShaderMask(), 0u);
  ASSERT_EQ(w.scene.shaders.size(), shader_mode_count);
  int all = 0;
  for (int mode = 0; mode < shader_mode_count; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(w.scene.shaders[mode]->status, KMO_Compiled_Shader::Usable)
        << w.scene.shaders[mode]->errors.join('\n').toStdString();
    all |= shader_props[mode].capabilities;
  }
  EXPECT_EQ(w.scene.getShaderCaps(), all);
}

// Every mode's samplers read the units the drawing binds (the image on 0,
// the raw texture on 1, the smooth one on 2, the grading map on 3), and the
// modes that detect edges or details weigh the luminance as Rec. 709 does.
TEST_F(SceneModesTest, EveryModesSamplersAndLuminanceWeightsAreSet) {
  SceneWindow& w = window();
  w.widget->makeCurrent();
  QOpenGLFunctions* f = w.widget->context()->functions();
  const std::pair<const char*, GLint> units[] = {{"texIN", 0}, {"rawtexture", 1}, {"smoothtex", 2}, {"gradetex", 3}};
  for (int mode = 0; mode < w.scene.shaders.size(); ++mode) {
    SCOPED_TRACE(mode);
    const KMO_Compiled_Shader* shader = w.scene.shaders[mode];
    ASSERT_EQ(shader->status, KMO_Compiled_Shader::Usable);
    const GLuint id = shader->program->programId();
    int samplers = 0;
    for (const auto& [name, unit] : units) {
      const int location = shader->program->uniformLocation(name);
      if (location < 0) continue;  // a mode that never reads it
      ++samplers;
      GLint value = -1;
      f->glGetUniformiv(id, location, &value);
      EXPECT_EQ(value, unit) << name;
    }
    EXPECT_GE(samplers, 1);
    const int weights = shader->program->uniformLocation("Wvector");
    if (shader->modeBits & KMO_Compiled_Shader::ModeLuminanceWeights) {
      ASSERT_GE(weights, 0);
      GLfloat value[4] = {-1, -1, -1, -1};
      f->glGetUniformfv(id, weights, value);
      EXPECT_FLOAT_EQ(value[0], 0.2125f);
      EXPECT_FLOAT_EQ(value[1], 0.7154f);
      EXPECT_FLOAT_EQ(value[2], 0.0721f);
      EXPECT_FLOAT_EQ(value[3], 0.0f);
    }
  }
  w.widget->doneCurrent();
}

TEST_F(SceneModesTest, ADisabledModeIsLeftOutAndASecondaryWindowSkipsIt) {
  SceneWindow& primary = window(1u << 3);
  EXPECT_EQ(primary.scene.getShaderMask(), 1u << 3);
  EXPECT_EQ(primary.scene.shaders[3]->status, KMO_Compiled_Shader::NotBuilt);
  EXPECT_EQ(primary.scene.getShaderCaps(), 2 | 4 | 62 | 3198);
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  EXPECT_EQ(secondary.scene.getShaderMask(), 1u << 3);
}

TEST_F(SceneModesTest, NoUsableModeGivesTheErrorListAndModeZeroIsTriedAnyway) {
  SceneWindow& w = window(0x3F);
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_EQ(errors.mid(0, 3), (QStringList{"Shader", shader_props[0].name, "Error:"}));
  EXPECT_EQ(errors.count("Shader"), shader_mode_count);
  EXPECT_EQ(w.scene.getShaderMask(), 0x3Eu);
}

TEST_F(SceneModesTest, SetCurrentShaderFallsBackDownwards) {
  SceneWindow& w = window(1u << 3);
  struct Case {
    unsigned request;
    int current;
  };
  for (const Case& c : {Case{4, 4}, Case{3, 2}, Case{5, 5}, Case{9, 5}, Case{0, 0}}) {
    SCOPED_TRACE(c.request);
    w.scene.setCurrentShader(c.request);
    EXPECT_EQ(w.scene.currentShader, c.current);
  }
}

TEST_F(SceneModesTest, SetCurrentShaderEndsAtModeZeroWhenNothingBelowIsUsable) {
  SceneWindow& w = window(0x07);  // modes 0, 1 and 2 switched off
  w.scene.currentShader = 4;
  w.scene.setCurrentShader(2);
  EXPECT_EQ(w.scene.currentShader, 0);
  w.scene.setCurrentShader(3);
  EXPECT_EQ(w.scene.currentShader, 3);
}

TEST_F(SceneModesTest, SelectShaderTakesTheFirstFullMatchElseTheBestPartialOne) {
  struct Case {
    unsigned disabled;
    int resample, downsample, focus, peaking;
    int mode;
    unsigned flags;
  };
  const Case cases[] = {
      {0, 2, 3, 0, 1, 5, 1 | 16 | 64},       // needs 16 | 64: mode 5
      {1u << 5, 2, 3, 0, 1, 4, 1 | 16 | 64},  // mode 5 off: best partial, mode 4 (62 & 80 = 16)
      {0, 1, 1, 0, 0, 0, 4 | 8},             // needs nothing: mode 0
      {0, 1, 1, 8, 0, 3, 4 | 8},             // needs 8: mode 3
      {1u << 3, 1, 1, 8, 0, 4, 4 | 8},       // mode 3 off: mode 4 has 8 too
      {0, 1, 1, 2, 0, 1, 4 | 8},             // needs 2: mode 1, not mode 3
      {0, 0, 2, 4, 0, 4, 2 | 16},            // median and detail: mode 4
      {1u << 0, 1, 1, 0, 0, 1, 4 | 8},       // mode 0 off: the first usable mode matches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disabled " << c.disabled << " select " << c.resample << c.downsample
                                    << c.focus << c.peaking);
    windows.clear();
    SceneWindow& w = window(c.disabled);
    w.scene.textureFlags |= TEXFLAG_SYNC_UPLOAD;
    LogCapture::clear();
    w.scene._selectShader(c.resample, c.downsample, c.focus, c.peaking);
    EXPECT_EQ(w.scene.currentShader, c.mode);
    EXPECT_EQ(w.scene.textureFlags, c.flags | TEXFLAG_SYNC_UPLOAD) << "the sync bit stays";
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Selected shader %1").arg(c.mode)));
  }
}

TEST_F(SceneModesTest, GoodForDefaultGPUProcessingByVersionString) {
  struct Case {
    const char* version;
    bool good;
  };
  const Case cases[] = {
      {"4.1 INTEL-16.5.4 Intel Iris Pro OpenGL Engine", true},
      {"4.6 intel iris xe graphics", true},
      {"4.1 NVIDIA-14.0.32 NVIDIA GeForce GT 750M OpenGL Engine", true},
      {"4.6 nvidia geforce", true},
      {"4.1 AMD-2.4.5 AMD Radeon Pro 560 OpenGL Engine", true},
      {"4.1 ATI Technologies Inc. Radeon", true},
      {"4.1 INTEL-16.5.4 Intel HD Graphics 630 OpenGL Engine", false},
      {"4.5 (Core Profile) Mesa 22.3.6 Mesa llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"4.1 amd radeon, ati inside", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(KMO_Scene::goodForDefaultGPUProcessing(QString::fromLatin1(c.version)), c.good);
  }
}

TEST_F(SceneModesTest, TheSceneHasNoRawProcessingShaders) {
  SceneWindow& w = window();
  EXPECT_EQ(w.scene.GPURenderCaps(), 0u);
  EXPECT_EQ(w.scene.getShaderForFlags(0xFFFF, 0x4000), nullptr);
  EXPECT_TRUE(w.scene.supportsParallelUpload()) << "desktop GL with its pixel buffers";
}

// The window that fills the capabilities turns grading, focus peaking and
// the edge and detail marks off for the grid; a later window leaves them
// as the grid has them. Every window gets its textures, sampler and pixel
// buffers.
TEST_F(SceneSetUpTest, TheFirstWindowResetsTheGridsDisplayAndEveryWindowGetsItsObjects) {
  block.gradingEnabled = true;
  block.focusPeakOpacity = 0.7f;
  block.displayFlags = DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS | 1;
  SceneWindow& first = window();
  EXPECT_FALSE(block.gradingEnabled);
  EXPECT_EQ(block.focusPeakOpacity, 0.0f);
  EXPECT_EQ(block.displayFlags, 1);

  block.gradingEnabled = true;
  block.focusPeakOpacity = 0.7f;
  block.displayFlags = DISPLAY_FLAG_EDGES;
  SceneWindow& second = window();
  EXPECT_TRUE(block.gradingEnabled);
  EXPECT_EQ(block.focusPeakOpacity, 0.7f);
  EXPECT_EQ(block.displayFlags, int(DISPLAY_FLAG_EDGES));

  for (SceneWindow* w : {&first, &second}) {
    KMO_Scene& s = w->scene;
    EXPECT_TRUE(s.glInitialised);
    EXPECT_EQ(s.copiedKind, -1);
    EXPECT_EQ(s.textureFlags & (TEXFLAG_MIPMAP | TEXFLAG_LINEAR), unsigned(TEXFLAG_MIPMAP | TEXFLAG_LINEAR));
    EXPECT_EQ(s.tileSize, std::min(1024, caps.maxTextureSize));
    for (const QMap<int, KMO_Texture*>* map : {&s.sharpTextures, &s.smoothTextures, &s.markTextures}) {
      EXPECT_EQ(map->keys(), (QList<int>{-1, 0, 1, 2}));
      for (const KMO_Texture* texture : *map) EXPECT_NE(texture, nullptr);
    }
    EXPECT_NE(s.floatTexture, nullptr);
    EXPECT_TRUE(s.nearestSampler.ready());
    EXPECT_TRUE(s.pboArray.initialised) << "desktop GL";
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  }
  EXPECT_TRUE(caps.desktopGL);
}

// A set-up with progress steps opens a frameless progress dialog of at
// least 350 pixels without a visible cancel button, hides the widget it is
// told to hide, hands the dialog out and sets it to its first step.
TEST_F(SceneSetUpTest, ASetUpWithStepsShowsItsProgressDialogAndHandsItOut) {
  SceneWindow w(&caps, &block);
  QWidget hidden;
  hidden.show();
  QProgressDialog* progress = nullptr;
  const QStringList failures =
      w.scene.initGL(true, 0, funcs, true, false, 4, false, &progress, &hidden, nullptr);
  EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join('\n'));
  ASSERT_NE(progress, nullptr);
  std::unique_ptr<QProgressDialog> owned(progress);
  EXPECT_EQ(progress->labelText(), QStringLiteral("Preparing GPU code for the first run"));
  EXPECT_EQ(progress->maximum(), 4 + 1 + 3) << "the steps, the shaders' one and the caller's three";
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->value(), 1);
  EXPECT_EQ(progress->minimumWidth(), 350);
  EXPECT_TRUE(progress->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_FALSE(hidden.isVisible());
  for (const QAbstractButton* button : progress->findChildren<QAbstractButton*>()) EXPECT_FALSE(button->isVisible());

  // Without steps (and quick) there is no dialog, and nothing is hidden.
  SceneWindow quiet(&caps, &block);
  hidden.show();
  quiet.scene.initGL(false, 0, funcs, true, false, 0, false, nullptr, &hidden, nullptr);
  EXPECT_TRUE(quiet.view.findChildren<QProgressDialog*>().isEmpty());
  EXPECT_TRUE(hidden.isVisible());
}

}  // namespace
}  // namespace kmo::test
