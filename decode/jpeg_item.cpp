/*
 * Hands a cache slot's malloc-family file buffer from one owner to the next, so that it is freed
 * once.
 */
#include "decode/jpeg_item.h"

#include <cstdlib>
#include <utility>

JpegItem::~JpegItem() { std::free(fileBuffer); }

// The default member initializers run first, so the assignment frees a null pointer here.
JpegItem::JpegItem(JpegItem&& other) noexcept { *this = std::move(other); }

JpegItem& JpegItem::operator=(JpegItem&& other) noexcept {
  if (this == &other) return *this;
  std::free(fileBuffer);
  // The source keeps its own stamp, fileBytes and state; release() resets them.
  stamp = other.stamp;
  fileName = std::move(other.fileName);
  fileBytes = other.fileBytes;
  fileBufferSize = std::exchange(other.fileBufferSize, 0u);
  state = other.state;
  fileBuffer = std::exchange(other.fileBuffer, nullptr);
  image = std::move(other.image);
  progress = std::move(other.progress);
  lentWhileDecoding = std::exchange(other.lentWhileDecoding, false);
  return *this;
}

void JpegItem::release(qint32 newState) {
  image.clear();
  image.bitmap.freeMemory();
  std::free(fileBuffer);
  // Null makes a second release() or the destructor free nothing.
  fileBuffer = nullptr;
  fileBytes = 0;
  fileBufferSize = 0;
  state = newState;
  fileName.clear();
  stamp = 0;
  progress.reset();
  lentWhileDecoding = false;
}

void registerJpegItemMetaType() { qRegisterMetaType<JpegItem*>("JpegItemPtr"); }
