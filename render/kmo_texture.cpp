// oneTBB before Qt: Qt's "emit" keyword would break its headers.
#include "processing/base/slice_loops.h"
#include "render/kmo_texture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "processing/kernels/float_to_half.h"
#include "processing/kmo_pixel_type.h"
#include "render/base/mip_chain.h"
#include "render/kmo_pbo_array.h"

namespace {

// Keeps one GL texture per tile in two pools, full and half tile size, and fills them either
// straight from tile memory or through mapped pixel buffers. Both upload routes first settle the
// flags, which may empty the pools, then let allocate_texids() pick the current textures, upload
// level 0 and supply the smaller levels. Those come from chains built on worker threads, or from
// the driver where there is no chain. A generation stamp taken after an upload lets callers see
// whether the textures still show an image's data. GL calls stay on the calling thread, since they
// go through its current context.
QOpenGLFunctions* gl() { return QOpenGLContext::currentContext()->functions(); }

// The bytes of every texture the pools of the process hold.
std::atomic<qint64> processTextureBytes{0};

// Bytes a texel of an internal format takes.
int texelBytes(unsigned internalFormat) {
  // This feeds only the byte accounting, not GL itself. Formats without a case count as four
  // bytes, so one 1024-texel level counts 4,194,304 bytes by default and twice that as GL_RGBA16F.
  switch (internalFormat) {
    case GL_RGBA32F:
      return 16;
    case GL_RGBA16F:
      return 8;
    case GL_R16F:
      return 2;
    case GL_LUMINANCE:
      return 1;
    default:
      return 4;
  }
}

// Takes off exactly the bytes addToPool() counted for each entry, so the process total stays
// balanced. An empty pool makes no GL call. Copies of the entries in `current` are not touched, so
// the caller must clear or reassign it afterwards.
void deleteAll(QVector<kmo_texture_entry_t>& pool) {
  if (!pool.isEmpty()) {
    QVector<GLuint> names;
    names.reserve(pool.size());
    for (const kmo_texture_entry_t& entry : pool) {
      names << entry.name;
      processTextureBytes -= entry.bytes;
    }
    gl()->glDeleteTextures(names.size(), names.constData());
  }
  pool.clear();
}

// Converts a tile's floats to half floats, scaled by 0.98 when `selector` is
// at least 0.5. The converter needs 16-byte aligned memory on both sides.
void toHalfFloats(void* to, const data_slice_t& tile, uint values, float selector) {
  convertFloat2Half_128aligned(static_cast<float*>(to), static_cast<float*>(tile.data), values, selector);
}

// Memory from std::aligned_alloc must go back through std::free, not delete.
struct free_deleter_t {
  void operator()(void* p) const { std::free(p); }
};

// The chains' memory, kept from one upload to the next on the thread that
// uploads (the GL thread): every page would otherwise clear fresh pages.
thread_local mip_chain_memory_t chainMemory;

// Gates the chains built on the CPU, whose levels are laid out at four bytes per texel.
bool rgba8(unsigned format, unsigned type) {
  return format == GL_RGBA && type == GL_UNSIGNED_BYTE;
}

}  // namespace

qint64 KMO_Texture::processBytes() { return processTextureBytes.load(); }

// The key is only compared, never taken apart again. GL_RGBA16F, GL_RGBA and GL_FLOAT give 34842 *
// 544 + 6408 * 11 + 5126 = 19029662.
quint32 KMO_Texture::formatKey(unsigned internalFormat, unsigned format, unsigned type) {
  return static_cast<quint32>(internalFormat) * 544u + static_cast<quint32>(format) * 11u + static_cast<quint32>(type);
}

// Only pooled names are deleted, so textures borrowed from a lender survive this call. The flags
// and the tile size stay as they are.
void KMO_Texture::clear() {
  deleteAll(fullPool);
  deleteAll(halfPool);
  current.clear();
  borrowed_ = false;
  generation = 0;
}

// Filtering is set once, when addToPool() creates a texture, so a change of flags has to throw the
// pooled textures away. Masking first keeps unrelated bits from causing that.
void KMO_Texture::setFlags(unsigned requested) {
  requested &= FlagMask;
  if (requested != flags) {
    clear();
    flags = requested;
  }
}

void KMO_Texture::allocate_texids(int count, int edge, int memoryMode, unsigned internalFormat, unsigned format,
                                  unsigned type) {
  const bool full = edge == tileSize;
  const int actualEdge = full ? tileSize : tileSize / 2;
  currentEdge = actualEdge;
  QVector<kmo_texture_entry_t>& pool = poolFor(edge);
  // Below 1, the pool of the other edge is given up: asking for full tiles deletes the half-size
  // ones, and the reverse.
  if (memoryMode < 1) deleteAll(full ? halfPool : fullPool);
  const quint32 key = formatKey(internalFormat, format, type);
  // A pool holds one format at a time, which is why its first entry can speak for all of them.
  if (!pool.isEmpty() && pool.first().key != key) deleteAll(pool);

  // Pools grow by the shortfall and do not shrink here. With 6 pooled and 10 wanted, 4 are made; a
  // later request for 3 keeps all 10 and makes the first 3 current.
  if (pool.size() < count) addToPool(pool, count - pool.size(), actualEdge, key, internalFormat, format, type);
  // The lower bound matters because mid() takes a negative length as "to the end".
  current = pool.mid(0, std::max(0, std::min(count, pool.size())));
  borrowed_ = false;
}

void KMO_Texture::addToPool(QVector<kmo_texture_entry_t>& pool, int missing, int edge, quint32 key,
                            unsigned internalFormat, unsigned format, unsigned type) {
  QOpenGLFunctions* f = gl();
  QVector<GLuint> names(missing);
  f->glGenTextures(missing, names.data());
  const GLint magnify = (flags & LinearFilter) ? GL_LINEAR : GL_NEAREST;
  // Mipmaps apply to minification only, so the magnifying filter stays plain linear or nearest.
  // Without Mipmapped the minifying filter must not ask for levels that are not made, or the
  // texture would be incomplete.
  const GLint minify = (flags & Mipmapped) ? GL_LINEAR_MIPMAP_LINEAR : magnify;
  for (GLuint name : names) {
    f->glBindTexture(GL_TEXTURE_2D, name);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A mipmapped texture gets all its levels now; their content is built
    // from level 0 after every upload or drawing.
    qint64 bytes = 0;
    // A mipmapped edge of 1024 runs down to 1 in 11 levels, 5,592,404 bytes at four bytes a texel.
    // Without Mipmapped the loop ends after level 0, at 4,194,304 bytes.
    for (int level = 0, e = edge;; ++level, e /= 2) {
      f->glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), e, e, 0, format, type, nullptr);
      bytes += qint64(e) * e * texelBytes(internalFormat);
      if (!(flags & Mipmapped) || e <= 1) break;
    }
    pool.append({name, edge, key, bytes});
    processTextureBytes += bytes;
  }
  f->glBindTexture(GL_TEXTURE_2D, 0);
}

bool KMO_Texture::reserveOne(int count, int edge, unsigned requestedFlags, unsigned internalFormat, unsigned format,
                             unsigned type) {
  const bool full = edge == tileSize;
  QVector<kmo_texture_entry_t>& pool = poolFor(edge);
  const quint32 key = formatKey(internalFormat, format, type);
  if (!pool.isEmpty() && pool.first().key != key) return false;
  // Other filtering empties the pools, the current textures with them: a
  // texture that shows something keeps its own.
  if ((requestedFlags & FlagMask) != flags && !current.isEmpty()) return false;
  setFlags(requestedFlags);
  // Tested after setFlags(), which may just have emptied the pool. For a count of 3 and an empty
  // pool, successive calls return true, true and false, each making one texture.
  if (pool.size() >= count) return false;
  addToPool(pool, 1, full ? tileSize : tileSize / 2, key, internalFormat, format, type);
  return pool.size() < count;
}

// Copies the entries, not the textures, so nothing is added to the process byte count. The names
// stay usable only as long as the lender keeps its textures.
void KMO_Texture::borrow(const KMO_Texture& lender) {
  current = lender.current;
  currentEdge = lender.currentEdge;
  generation = lender.generation;
  borrowed_ = true;
}

// `pixels` is a memory address only while no pixel-unpack buffer is bound. With one bound, GL
// reads it as an offset, so null means the start of the buffer.
void KMO_Texture::upload(const kmo_texture_entry_t& texture, const data_slice_t& tile, unsigned format,
                         unsigned type, const void* pixels, const uint8_t* chain) {
  QOpenGLFunctions* f = gl();
  f->glBindTexture(GL_TEXTURE_2D, texture.name);
  f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tile.size, tile.size, format, type, pixels);
  if (flags & Mipmapped) uploadSmallerLevels(texture, format, type, chain);
}

void KMO_Texture::uploadSmallerLevels(const kmo_texture_entry_t& texture, unsigned format, unsigned type,
                                      const uint8_t* chain) {
  QOpenGLFunctions* f = gl();
  // Bound again because allocate() has bound other textures since this one's level 0 went up.
  f->glBindTexture(GL_TEXTURE_2D, texture.name);
  if (!chain) {
    f->glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  // The levels come from memory, not from a bound pixel buffer.
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  // The chain starts at level 1 with the levels packed one after another. For an edge of 1024,
  // level 1 takes 512 * 512 * 4 = 1,048,576 bytes and level 2 begins right behind it.
  for (int level = 1, e = texture.edge / 2; e >= 1; ++level, e /= 2) {
    f->glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, e, e, format, type, chain);
    chain += static_cast<size_t>(e) * static_cast<size_t>(e) * 4;
  }
}

void KMO_Texture::buildMipChains(const QVector<data_slice_t>& tiles, int count, unsigned format,
                                 unsigned type, std::vector<const uint8_t*>& chains,
                                 mip_chain_memory_t& memoryOwner) const {
  // Sized before any early return, so callers can index it by tile even when no chain is built.
  chains.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
  if (!(flags & Mipmapped) || !rgba8(format, type) || current.isEmpty()) return;
  const int edge = current.first().edge;
  if (!kmo_mipChainBuildable(edge)) return;
  const size_t bytes = kmo_mipChainBytes(edge);
  std::vector<int> built;
  for (int i = 0; i < count && i < current.size() && i < tiles.size(); ++i)
    if (tiles[i].data && tiles[i].size == edge && kmo_bytesPerPixel(tiles[i].type) == 4) built.push_back(i);
  if (built.empty()) return;
  // One block is shared out in equal parts among the tiles that qualify. If tiles 0 and 2 do and
  // tile 1 has no data, tile 0 gets the start, tile 2 gets `memory + bytes` and tile 1 stays null.
  // When the block cannot be had, every entry stays null and the driver generates the levels.
  uint8_t* memory = memoryOwner.take(bytes * built.size());
  if (!memory) return;
  // Each pass writes only its own part of the block, so the workers need no lock.
  kmo_forEachSlice(int(built.size()), true, [&](int k) {
    kmo_buildMipChain(static_cast<const uint8_t*>(tiles[built[size_t(k)]].data), edge, memory + k * bytes);
  });
  for (size_t k = 0; k < built.size(); ++k) chains[size_t(built[k])] = memory + k * bytes;
}

void KMO_Texture::allocate(const sliced_descr_t& descr, const sliced_image_t& image, unsigned requestedFlags,
                           int memoryMode, unsigned internalFormat, unsigned format, unsigned type) {
  const QVector<data_slice_t>& tiles = image.slices;
  const int edge = tiles.isEmpty() ? tileSize : tiles.first().size;
  // Must come before allocate_texids(): it can empty the pools, and new textures are created with
  // the flags set here.
  setFlags(requestedFlags);
  const int count = descr.tileCount();
  allocate_texids(count, edge, memoryMode, internalFormat, format, type);
  const int n = std::min({count, current.size(), tiles.size()});
  if (!(flags & Mipmapped)) {
    for (int i = 0; i < n; ++i)
      if (tiles[i].data) upload(current[i], tiles[i], format, type, tiles[i].data, nullptr);
  } else {
    // The smaller levels are built on workers while this thread uploads
    // every level 0; they follow once built.
    std::vector<const uint8_t*> chains;
    kmo_SliceLoopHandOver handOver;
    tbb::task_group building;
    handOver.release(handOver.start);
    mip_chain_memory_t* memory = &chainMemory;  // this thread's, not the worker's
    // The task holds references to locals of this function, so building.wait() has to come before
    // they go out of scope. The task does no GL work, as the context is current on this thread.
    building.run([&, memory] {
      handOver.acquire(handOver.start);
      buildMipChains(tiles, count, format, type, chains, *memory);
      handOver.release(handOver.done);
    });
    QOpenGLFunctions* f = gl();
    for (int i = 0; i < n; ++i) {
      if (!tiles[i].data) continue;
      f->glBindTexture(GL_TEXTURE_2D, current[i].name);
      f->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tiles[i].size, tiles[i].size, format, type, tiles[i].data);
    }
    building.wait();
    handOver.acquire(handOver.done);
    for (int i = 0; i < n; ++i)
      if (tiles[i].data) uploadSmallerLevels(current[i], format, type, chains[size_t(i)]);
  }
  // Only now, after the last glTexSubImage2D has read the chains from client memory.
  chainMemory.release();
  gl()->glBindTexture(GL_TEXTURE_2D, 0);
  setGeneration(image);
}

void KMO_Texture::allocate_buffered(KMO_PBO_Array& pbo, const sliced_descr_t& descr, const sliced_image_t& image,
                                   unsigned requestedFlags, bool toHalf, unsigned internalFormat, unsigned format,
                                   unsigned type, float maxValue) {
  const QVector<data_slice_t>& tiles = image.slices;
  if (tiles.isEmpty()) return;
  const data_slice_t& first = tiles.first();
  const int edge = first.size;
  const uint tileBytes = static_cast<uint>(edge) * static_cast<uint>(edge) * kmo_bytesPerPixel(first.type);
  const uint bufferSize = toHalf ? tileBytes / 2 : tileBytes;
  setFlags(requestedFlags);
  const int count = descr.tileCount();
  // The textures are made before any buffer is mapped, because a null pixel pointer in
  // glTexImage2D would be an offset if an unpack buffer were bound. Memory mode 2 keeps the other
  // pool.
  allocate_texids(count, edge, 2, internalFormat, format, type);
  std::vector<const uint8_t*> chains;
  buildMipChains(tiles, count, format, type, chains, chainMemory);

  const QVector<void*> pointers = pbo.mapSome(count, bufferSize);
  // toHalfFloats() scales from a selector of 0.5 upwards, so 0.98f turns the scaling on and 0.1f
  // leaves it off.
  const float selector = maxValue > 40000 ? 0.98f : 0.1f;
  // A tile goes through its buffer only when the buffer is mapped and the
  // tile has the first tile's layout (the buffers are sized from it).
  const auto fits = [&](int i) {
    return pointers[i] && tiles[i].data && tiles[i].size == edge && tiles[i].type == first.type;
  };
  const int n = std::min({count, pointers.size(), tiles.size()});
  // Workers touch mapped memory only; unmapping and uploading wait for the loop below on this
  // thread.
  kmo_forEachSlice(n, true, [&](int i) {
    if (!fits(i)) return;
    if (toHalf)
      toHalfFloats(pointers[i], tiles[i], tileBytes / 4, selector);
    else
      std::memcpy(pointers[i], tiles[i].data, tileBytes);
  });

  QOpenGLFunctions* f = gl();
  const int mapped = std::min(pointers.size(), pbo.buffers.size());
  const int uploads = std::min({count, tiles.size(), current.size()});
  for (int i = 0; i < std::max(mapped, uploads); ++i) {
    // Every mapped buffer is unmapped, also one whose tile is not uploaded.
    const bool viaBuffer = i < mapped && pointers[i] && pbo.unmap(i) && i < n && fits(i);
    if (i >= uploads) continue;
    if (viaBuffer) {
      // Null pixels read from offset 0, which relies on buffer `i` being the bound unpack buffer
      // after pbo.unmap(i).
      upload(current[i], tiles[i], format, type, nullptr, chains[size_t(i)]);
      continue;
    }
    // No buffer for this tile: upload it straight from its memory.
    f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    if (!tiles[i].data) continue;
    if (!toHalf) {
      upload(current[i], tiles[i], format, type, tiles[i].data, chains[size_t(i)]);
      continue;
    }
    const uint bytes = static_cast<uint>(tiles[i].size) * static_cast<uint>(tiles[i].size) *
                       kmo_bytesPerPixel(tiles[i].type);
    // The size is rounded up to a multiple of 16, as aligned_alloc requires, plus 16 spare bytes:
    // 100 bytes of halves become 112 + 16 = 128.
    std::unique_ptr<void, free_deleter_t> halves(std::aligned_alloc(16, (bytes / 2 + 15) / 16 * 16 + 16));
    if (!halves) continue;
    toHalfFloats(halves.get(), tiles[i], bytes / 4, selector);
    upload(current[i], tiles[i], format, type, halves.get(), nullptr);
  }
  chainMemory.release();
  // A buffer left bound would turn the memory pointers of later uploads into offsets.
  f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  if (image.generation != 0) generation = image.generation;
}

void KMO_Texture::setGeneration(const sliced_image_t& image) {
  if (!image.slices.isEmpty() && image.generation != 0) generation = image.generation;
}

// The first test also guards current.first(): with at least one slice and no fewer textures than
// slices, `current` cannot be empty. Surplus textures are accepted.
bool KMO_Texture::matchData(const sliced_image_t& image) const {
  return !image.slices.isEmpty() && current.size() >= image.slices.size() &&
         current.first().edge == image.slices.first().size;
}

// Zero never matches, so setting a texture's generation to 0 is enough to mark its content stale.
bool KMO_Texture::sameGeneration(const sliced_image_t& image) const {
  return matchData(image) && image.generation != 0 && image.generation == generation;
}
