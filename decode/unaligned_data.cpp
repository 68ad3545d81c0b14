#include "decode/unaligned_data.h"

#include <cstdlib>
#include <utility>

unaligned_data_t::~unaligned_data_t() { std::free(memory); }

unaligned_data_t::unaligned_data_t(unaligned_data_t&& other) noexcept { *this = std::move(other); }

unaligned_data_t& unaligned_data_t::operator=(unaligned_data_t&& other) noexcept {
  if (this == &other) return *this;
  std::free(memory);
  memory = std::exchange(other.memory, nullptr);
  data = std::exchange(other.data, nullptr);
  capacity = std::exchange(other.capacity, 0u);
  width = other.width;
  height = other.height;
  pitch = other.pitch;
  bytesPerPixel = other.bytesPerPixel;
  aux = other.aux;
  sourceWidth = other.sourceWidth;
  sourceHeight = other.sourceHeight;
  scale = other.scale;
  return *this;
}

bool unaligned_data_t::ensureCapacity() {
  const qint64 pixels = qint64(pitch) * qint64(height);
  const quint64 needed = quint64(pixels) + kHeadroom;
  if (pitch < 0 || height < 0 || needed > 0xFFFFFFFFull) {
    // The capacity is a 32-bit count: such a bitmap cannot be held.
    freeMemory();
    capacity = 0;
    return false;
  }
  if (needed > capacity || !memory) {
    void* grown = memory && needed > capacity ? std::realloc(memory, size_t(needed)) : nullptr;
    if (!grown) {
      // A failed realloc leaves the old block alive: free it before asking
      // for a fresh one, so the two never coexist.
      std::free(memory);
      memory = nullptr;
      grown = std::malloc(size_t(needed));
    }
    memory = grown;
    capacity = memory ? quint32(needed) : 0;
  }
  data = static_cast<quint8*>(memory);
  return memory != nullptr;
}

void unaligned_data_t::resetGeometry() {
  width = height = pitch = 0;
  bytesPerPixel = 1;
  sourceWidth = sourceHeight = 0;
  scale = 1.0f;
}

void unaligned_data_t::freeMemory() {
  std::free(memory);
  memory = nullptr;
  data = nullptr;
}
