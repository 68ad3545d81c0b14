#include "render/kmo_scene.h"

#include <QGraphicsView>
#include <QMessageBox>
#include <QOpenGLWidget>

#include "render/kmo_raw_gpu_processor.h"
#include "render/opengl_caps.h"
#include "vocab/cpu_features.h"

KMO_Scene::KMO_Scene(opengl_caps_t* caps, KMO_Scene_SharedBlock* block, QOpenGLWidget* widget, QObject* parent)
    : KMO_Scene_Base(caps, block, widget, parent) {
  reporter = [this](const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, firstView());
    box.exec();
  };
  reserveTimer.setInterval(0);
  // A turn of the event loop makes textures for a few milliseconds, at
  // least one: the loop's other work (frames, thumbnails) leaves it few
  // turns, and the textures are wanted by the next upload anyway.
  connect(&reserveTimer, &QTimer::timeout, this, [this] { reserveTextureTurn(10'000'000); });
  // The spare slot's textures are made once the new image is on screen,
  // never before its frame.
  if (widget)
    connect(widget, &QOpenGLWidget::frameSwapped, this, [this] {
      if (!reserveAfterFrame) return;
      reserveAfterFrame = false;
      reserveSpareLikeShown();
    });
}

bool KMO_Scene::goodForDefaultGPUProcessing(const QString& s) {
  if (s.contains(QLatin1String("Intel"), Qt::CaseInsensitive) && s.contains(QLatin1String("Iris"), Qt::CaseInsensitive))
    return true;
  if (s.contains(QLatin1String("NVidia"), Qt::CaseInsensitive)) return true;
  return s.contains(QLatin1String("AMD"), Qt::CaseSensitive) || s.contains(QLatin1String("ATI"), Qt::CaseSensitive);
}

unsigned KMO_Scene::GPURenderCaps() const {
  if (!caps || !caps->floatTextures || !rawGPUProcessor) return 0;
  return rawGPUProcessor->availableMask & 0x3fff;
}

const KMO_RawShaderInfo* KMO_Scene::getShaderForFlags(quint32 kinds, quint32 required) {
  return rawGPUProcessor ? rawGPUProcessor->getShaderForFlags(kinds, required) : nullptr;
}

bool KMO_Scene::supportsHalfFloat() const { return caps && caps->halfFloatTextures && kmo_isFC16(); }

bool KMO_Scene::supportsParallelUpload() const { return caps && caps->desktopGL && pboArray.initialised; }

void KMO_Scene::report(const QString& text) {
  if (reporter) reporter(QObject::tr("File display"), text);
}
