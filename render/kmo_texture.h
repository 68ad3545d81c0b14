#pragma once
// The GL textures of one plane of an image: one texture per tile, pooled by
// edge (the tile size and half of it) and format, stamped with the
// generation of the data they hold. Every call runs with the scene's
// context current.
#include <QVector>
#include <QtGlobal>

#include <cstdint>
#include <vector>

#include "processing/sliced_descr.h"
#include "processing/sliced_image.h"

class KMO_PBO_Array;
class mip_chain_memory_t;

// One texture: its GL name, edge in texels and format key
// (internal format x 544 + pixel format x 11 + pixel type).
struct kmo_texture_entry_t {
  quint32 name = 0;
  qint32 edge = 0;
  quint32 key = 0;
  qint64 bytes = 0;  // of every level made
};

class KMO_Texture {
 public:
  enum : unsigned {
    Mipmapped = 4,     // GL_LINEAR_MIPMAP_LINEAR, smaller levels rebuilt after every upload
    LinearFilter = 8,  // GL_LINEAR, else GL_NEAREST
    FlagMask = Mipmapped | LinearFilter,
  };

  unsigned flags = 0;                      // only Mipmapped and LinearFilter
  quint32 generation = 0;                  // of the data last uploaded; 0 for none
  QVector<kmo_texture_entry_t> current;    // one per tile of the current image, in tile order
  QVector<kmo_texture_entry_t> fullPool;   // edge = tile size
  QVector<kmo_texture_entry_t> halfPool;   // edge = tile size / 2
  int tileSize = 1024;
  int currentEdge = 0;

  explicit KMO_Texture(int tileSize) : tileSize(tileSize) {}

  static quint32 formatKey(unsigned internalFormat, unsigned format, unsigned type);
  // The bytes of the textures every texture pool of the process holds.
  static qint64 processBytes();
  // The pool textures of `edge` come from: of the tile size when `edge`
  // equals it, of half the tile size otherwise.
  QVector<kmo_texture_entry_t>& poolFor(int edge) { return edge == tileSize ? fullPool : halfPool; }

  // Makes `count` textures of the format current, of the tile size when
  // `edge` equals it and of half the tile size otherwise, reusing pooled
  // ones. `memoryMode` below 1 gives up the other pool.
  void allocate_texids(int count, int edge, int memoryMode, unsigned internalFormat, unsigned format,
                       unsigned type);
  // Adds one texture of the format, with `flags`' filtering, to the pool of
  // `edge` (as allocate_texids picks it) while that pool holds fewer than
  // `count`, so that a later allocation of `count` finds them made; the
  // current textures stay. A pool of another format is left as it is, and
  // other flags than the texture's clear its pools first (as an allocation
  // with them would). True while the pool still holds fewer than `count`.
  bool reserveOne(int count, int edge, unsigned flags, unsigned internalFormat, unsigned format, unsigned type);
  // One texture per tile of `descr`, each tile uploaded from its memory.
  void allocate(const sliced_descr_t& descr, const sliced_image_t& image, unsigned flags, int memoryMode,
                unsigned internalFormat, unsigned format, unsigned type);
  // The same through pixel-unpack buffers filled in parallel; with `toHalf`
  // 32-bit floats become half floats on the way (scaled by 0.98 when
  // `maxValue` is above 40000). Call with `toHalf` only when the processor
  // has the half-float conversion instructions (kmo_isFC16()). A tile whose
  // buffer could not be mapped is uploaded from its memory instead.
  void allocate_buffered(KMO_PBO_Array& pbo, const sliced_descr_t& descr, const sliced_image_t& image,
                         unsigned flags, bool toHalf, unsigned internalFormat, unsigned format, unsigned type,
                         float maxValue);

  // Takes `lender`'s current textures, edge and generation as its own
  // current ones without owning them: both then hold the same texels, and
  // this texture is read through a sampler of its own filtering. Its pools
  // stay; the next allocation or clear() ends the loan.
  void borrow(const KMO_Texture& lender);
  bool borrowed() const { return borrowed_; }

  // Takes the image's generation when it has tiles and a generation.
  void setGeneration(const sliced_image_t& image);
  // The textures fit the image's tiles in number and edge.
  bool matchData(const sliced_image_t& image) const;
  // matchData, and the textures hold the image's (non-zero) generation.
  bool sameGeneration(const sliced_image_t& image) const;

  // Deletes the textures of both pools, empties the pools and the current
  // textures and resets the generation.
  void clear();

 private:
  bool borrowed_ = false;
  void setFlags(unsigned requested);
  // Appends `missing` new textures of `edge` texels and format key `key`,
  // with every level a mipmapped texture has, to `pool`.
  void addToPool(QVector<kmo_texture_entry_t>& pool, int missing, int edge, quint32 key, unsigned internalFormat,
                 unsigned format, unsigned type);
  // Uploads a tile into level 0. A mipmapped texture then takes its smaller
  // levels from `chain` (as kmo_buildMipChain lays them out), or has the
  // driver generate them when there is none.
  void upload(const kmo_texture_entry_t& texture, const data_slice_t& tile, unsigned format, unsigned type,
              const void* pixels, const uint8_t* chain);
  // The smaller levels of a mipmapped texture whose level 0 is in place:
  // from `chain`, or generated by the driver when it is null.
  void uploadSmallerLevels(const kmo_texture_entry_t& texture, unsigned format, unsigned type,
                           const uint8_t* chain);
  // For a mipmapped RGBA8 texture whose edge is a power of two, builds the
  // smaller levels of the first `count` tiles in parallel. `chains` gets
  // one entry per tile: its levels, or null for a tile the driver generates
  // them for (no data, or a size or pixel type other than the texture's).
  // The levels live in `memory` (the uploading thread's chain memory)
  // until its release().
  void buildMipChains(const QVector<data_slice_t>& tiles, int count, unsigned format, unsigned type,
                      std::vector<const uint8_t*>& chains, mip_chain_memory_t& memory) const;
};
