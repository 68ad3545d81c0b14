#pragma once
// The pixel-unpack buffers of a scene and their mapping into client memory.
// The versioned function object (2.1, 3.0 or 3.3 core) maps and unmaps.
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

class QOpenGLContext;
class QOpenGLFunctions;
class QOpenGLFunctions_2_1;
class QOpenGLFunctions_3_0;
class QOpenGLFunctions_3_3_Core;

class KMO_PBO_Array {
 public:
  QVector<quint32> buffers;  // GL buffer names
  bool initialised = false;
  std::unique_ptr<QOpenGLFunctions_2_1> legacyFunctions;
  std::unique_ptr<QOpenGLFunctions_3_0> gl30Functions;
  std::unique_ptr<QOpenGLFunctions_3_3_Core> coreFunctions;
  QOpenGLFunctions* basicFunctions = nullptr;

  // Tests stand in for a driver that refuses to map: when set and true for
  // a buffer index, that buffer is never mapped and its pointer stays null.
  std::function<bool(int index)> refuseMap;

  KMO_PBO_Array();
  ~KMO_PBO_Array();
  KMO_PBO_Array(const KMO_PBO_Array&) = delete;
  KMO_PBO_Array& operator=(const KMO_PBO_Array&) = delete;

  // Keeps the context's functions and makes the 2.1 functions when `legacy`,
  // else the 3.3 core functions on a core-profile context, else the 3.0 ones.
  void init(bool legacy, QOpenGLContext* context);
  // Deletes every buffer; the array is uninitialised again.
  void deinit();
  // At least `count` buffers, the first `count` given new storage of `size` bytes.
  void allocateBuffers(int count, unsigned size);
  // `count` write-only pointers into the first `count` buffers; a buffer
  // that cannot be mapped even after new storage gives a null pointer.
  QVector<void*> mapSome(int count, unsigned size);
  // Unmaps buffer `index` (bound to GL_PIXEL_UNPACK_BUFFER by the call).
  bool unmap(int index);

 private:
  void* mapBound();
};
