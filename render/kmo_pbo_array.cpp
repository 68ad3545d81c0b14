/*
 * Maintains a list of pixel-unpack buffers and maps them so that callers can write texel data
 * straight into GL-owned memory. init must run first: it picks one versioned function object, and
 * mapping and unmapping go through whichever one is set, while allocation and binding use the
 * context's basic functions. mapSome renews the storage and then maps it, and unmap ends the life
 * of the pointer handed out for that index.
 */
#include "render/kmo_pbo_array.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLFunctions_3_3_Core>

namespace {

// A versioned function object, or none when the context cannot give it.
template <typename Functions>
std::unique_ptr<Functions> versioned(QOpenGLContext* context) {
  auto functions = std::make_unique<Functions>();
  if (!context || !functions->initializeOpenGLFunctions()) return nullptr;
  return functions;
}

}  // namespace

// Defined here because the header only forward-declares the function classes, and the unique_ptr
// members need the complete types to delete them.
KMO_PBO_Array::KMO_PBO_Array() = default;
KMO_PBO_Array::~KMO_PBO_Array() = default;

void KMO_PBO_Array::init(bool legacy, QOpenGLContext* context) {
  basicFunctions = context->functions();
  legacyFunctions.reset();
  gl30Functions.reset();
  coreFunctions.reset();
  if (legacy)
    legacyFunctions = versioned<QOpenGLFunctions_2_1>(context);
  else if (context->format().profile() == QSurfaceFormat::CoreProfile)
    coreFunctions = versioned<QOpenGLFunctions_3_3_Core>(context);
  else
    gl30Functions = versioned<QOpenGLFunctions_3_0>(context);
  initialised = true;
}

void KMO_PBO_Array::deinit() {
  if (!buffers.isEmpty() && basicFunctions) basicFunctions->glDeleteBuffers(buffers.size(), buffers.constData());
  buffers.clear();
  initialised = false;
}

void KMO_PBO_Array::allocateBuffers(int count, unsigned size) {
  // The list never shrinks here: with 2 buffers held and a count of 5, 3 names are generated and
  // appended; with a count of 1, only buffer 0 gets new storage.
  if (buffers.size() < count) {
    QVector<GLuint> names(count - buffers.size());
    basicFunctions->glGenBuffers(names.size(), names.data());
    buffers += names;
  }
  for (int i = 0; i < count; ++i) {
    basicFunctions->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[i]);
    basicFunctions->glBufferData(GL_PIXEL_UNPACK_BUFFER, size, nullptr, GL_STREAM_DRAW);
  }
}

void* KMO_PBO_Array::mapBound() {
  if (legacyFunctions) return legacyFunctions->glMapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
  if (gl30Functions) return gl30Functions->glMapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
  if (coreFunctions) return coreFunctions->glMapBuffer(GL_PIXEL_UNPACK_BUFFER, GL_WRITE_ONLY);
  return nullptr;
}

QVector<void*> KMO_PBO_Array::mapSome(int count, unsigned size) {
  allocateBuffers(count, size);
  QVector<void*> pointers(std::max(count, 0), nullptr);
  for (int i = 0; i < count && i < buffers.size(); ++i) {
    // A skipped or unmappable buffer keeps its null entry, so pointer i still belongs to buffer i
    // and callers must test each one.
    if (refuseMap && refuseMap(i)) continue;
    basicFunctions->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[i]);
    void* pointer = mapBound();
    if (!pointer) {
      basicFunctions->glBufferData(GL_PIXEL_UNPACK_BUFFER, size, nullptr, GL_STREAM_DRAW);
      pointer = mapBound();
    }
    pointers[i] = pointer;
  }
  // While an unpack buffer is bound, texture uploads read their data pointer as an offset into it,
  // so the binding is reset.
  if (basicFunctions) basicFunctions->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  return pointers;
}

// The buffer is left bound, and `index` must lie within `buffers`. GL also reports false when the
// contents were lost while mapped, so the data must then be written again.
bool KMO_PBO_Array::unmap(int index) {
  basicFunctions->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[index]);
  if (legacyFunctions) return legacyFunctions->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER) == GL_TRUE;
  if (gl30Functions) return gl30Functions->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER) == GL_TRUE;
  if (coreFunctions) return coreFunctions->glUnmapBuffer(GL_PIXEL_UNPACK_BUFFER) == GL_TRUE;
  return false;
}
