// GL set-up and tear-down of a scene: textures, the pixel-buffer array and
// the compiled display shaders of every display mode.
#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QPushButton>

#include <QOpenGLShaderProgram>

#include "render/aniso_test_data.h"
#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_base.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "render/shader_props.h"
#include "render/shader_resources.h"

namespace {

// The dialog is shown at once but paints only when events are handled, which initGL does before
// its first shader. The parent given here owns it.
QProgressDialog* makeProgressDialog(QWidget* parent, int maximum) {
  auto* dialog = new QProgressDialog(QObject::tr("Preparing GPU code for the first run"), QObject::tr("Cancel"), 0,
                                     maximum, parent);
  dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
  // No cancelling: a hidden button the dialog keeps as its own.
  auto* button = new QPushButton(dialog);
  dialog->setCancelButton(button);
  button->hide();
  dialog->setMinimumWidth(350);
  dialog->show();
  return dialog;
}

}  // namespace

// Sets up textures first, then one shader per display mode, and returns error texts only when no
// shader at all is usable. It appends to the shader list, which must be empty on entry so that an
// index in it equals the mode number.
QStringList KMO_Scene_Base::initGL(bool initCaps, unsigned disabledModes, opengl_load_save_funcs_t& funcs,
                                   bool clearScreen, bool saveBinaries, int progressSteps, bool lateProgress,
                                   QProgressDialog** progressOut, QWidget* hideOnProgress, QWidget*) {
  copiedKind = -1;
  QElapsedTimer clock;
  clock.start();
  // A caller that takes over the dialog through progressOut gets three further steps for its own
  // work. With progressSteps of 10 the maximum is then 10 + 1 + 3 = 14.
  const int extraSteps = progressOut ? 3 : 0;
  QProgressDialog* dialog = nullptr;
  auto openDialog = [&](int maximum) {
    dialog = makeProgressDialog(firstView(), maximum + extraSteps);
    if (hideOnProgress) hideOnProgress->hide();
    if (progressOut) *progressOut = dialog;
  };
  if (progressSteps > 0) openDialog(progressSteps + 1);

  textureFlags |= TEXFLAG_MIPMAP | TEXFLAG_LINEAR;
  if (initCaps) shared->gradingEnabled = false;

  glWidget->makeCurrent();
  QOpenGLContext* context = glWidget->context();
  initializeOpenGLFunctions();
  sharpener.initFunctions();
  if (initCaps) caps->init(context, this);
  // Must follow the caps set-up and precede the textures, which are created with this tile size.
  // No tile may be larger than the GL texture limit.
  tileSize = std::min(tileSize, caps->maxTextureSize);

  // Gives each slot from -1 to 2 a fresh, cleared texture in all three maps, 12 in total. The
  // previous one is deleted before insert() overwrites its pointer, so a repeated set-up does not
  // leak it.
  for (int slot = -1; slot <= 2; ++slot) {
    for (QMap<int, KMO_Texture*>* map : {&sharpTextures, &smoothTextures, &markTextures}) {
      auto* texture = new KMO_Texture(tileSize);
      texture->clear();
      delete map->value(slot, nullptr);
      map->insert(slot, texture);
    }
  }
  delete floatTexture;
  floatTexture = new KMO_Texture(tileSize);
  floatTexture->clear();

  funcs.init(context, saveBinaries ? caps->extensionFlags : 0u);
  initRawProcessing(funcs);

  caps->desktopGL = !context->isOpenGLES();
  if (caps->desktopGL) pboArray.init(caps->compatibilityMode != 0, context);
  nearestSampler.init(context);
  glWidget->doneCurrent();

  int usable = 0;
  for (int mode = 0; mode < shader_mode_count; ++mode) {
    const shader_mode_props_t& row = shader_props[mode];
    if (mode == 0) {
      const qint64 limit = caps->desktopGL ? 2500 : 1800;
      // The late dialog appears only when the set-up so far was slow, over 2.5 seconds on desktop
      // GL or 1.8 on OpenGL ES, and only if none is open yet.
      if (!dialog && lateProgress && clock.elapsed() > limit) {
        qDebug() << "Making progress dialog in initGL";
        openDialog(1);
      }
      if (dialog) {
        QApplication::processEvents();
        dialog->setValue(1);
      }
    }
    const QString vertex = kmo_shaderSource(QString::fromLatin1(row.vertexShader));
    const QString fragment = kmo_shaderSource(QString::fromLatin1(row.fragmentShader));
    // Bit n of disabledModes switches mode n off: 5 disables modes 0 and 2. A skipped mode still
    // gets a shader object, because leaving it out would shift the index of the modes after it.
    const bool skip = (disabledModes & (1u << mode)) ||
                      (caps->graphicsMode == KMO_GraphicsDX9Legacy && (row.capabilities & SHADER_CAP_NOT_DX9));
    glWidget->makeCurrent();
    auto* shader = new KMO_Compiled_Shader(glWidget->context(), skip, QString::fromLatin1(row.name),
                                           QString::fromLatin1(row.defines), row.capabilities, vertex, fragment,
                                           funcs, caps, this);
    glWidget->doneCurrent();
    shaders.append(shader);
    if (shader->status == KMO_Compiled_Shader::Usable) ++usable;
  }

  if (initCaps) {
    shared->focusPeakOpacity = 0.0f;
    shared->displayFlags &= ~(DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS);
  }

  QStringList errors;
  if (usable == 0) {
    for (const KMO_Compiled_Shader* shader : shaders) {
      errors << QStringLiteral("Shader") << shader->name << QStringLiteral("Error:") << shader->errors;
    }
    // Drawing tries mode 0 anyway.
    if (!shaders.isEmpty()) shaders.first()->status = KMO_Compiled_Shader::Usable;
  }
  if (clearScreen) emptyScreen();
  // Set last, because drawBackground uses GL as soon as it is true. Until then a paint only fills
  // the background with QPainter.
  glInitialised = true;
  return errors;
}

// Each step that deletes GL objects here needs the context current, hence makeCurrent at the
// start. Calls that handle the context themselves come at the end, so a new GL deletion belongs
// before clearAllGradingMaps.
void KMO_Scene_Base::deinitGL() {
  // Without its window the context is gone, and the GL objects with it.
  const bool withContext = glWidget && glWidget->context();
  if (withContext) glWidget->makeCurrent();
  // Removes the image item and stops drawing while leaving texturesValid as it was; unloadTextures
  // clears that flag further down.
  if (glInitialised) setUnsupportedImage(texturesValid);
  destroyShaders();
  if (copyFramebuffer && withContext) glDeleteFramebuffers(1, &copyFramebuffer);
  copyFramebuffer = 0;
  // Without the context the buffer's GL object went with it; Qt lets the
  // wrapper go without one.
  releasePreparedFrame();
  if (pboArray.initialised && withContext) pboArray.deinit();
  if (withContext) nearestSampler.release();
  if (withContext) {
    if (anisoTestData.testTexture) glDeleteTextures(1, &anisoTestData.testTexture);
    anisoTestData.testTexture = 0;
    sharpener.releaseGL();
  }
  // Makes the context current and releases it itself.
  clearAllGradingMaps();
  if (withContext) glWidget->doneCurrent();
  // Empties the textures and clears the textures-valid flag: after a new
  // initGL nothing is drawn until the next image is set.
  unloadTextures();
  glInitialised = false;
}

// Makes the context current itself, so it can be called from outside GL code, but none is current
// afterwards. The prepared frame and the valid flag are dropped even without a context, so nothing
// is drawn from emptied textures.
void KMO_Scene_Base::unloadTextures() {
  if (glWidget && glWidget->context()) {
    glWidget->makeCurrent();
    emptyAllTextures();
    glWidget->doneCurrent();
  }
  dropPreparedFrame();
  texturesValid = false;
}
