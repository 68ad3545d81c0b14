/*
 * Runs the pooled tile textures and the mapped pixel buffers that feed them against a real GL
 * context. Most upload tests fill a TiledImage with a pattern, send it through allocate or
 * allocate_buffered, and read the current textures back to compare them with the tiles. Others
 * look straight at the pools, the generation, the flags and the byte count after a request. A
 * buffered upload needs initPbo first, and GL errors are drained after the calls under test, so
 * that an error is noticed beside the call that raised it.
 */
#include "render/kmo_texture.h"

#include <gtest/gtest.h>

#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "processing/base/half_float.h"
#include "render/kmo_pbo_array.h"
#include "tests/support/render/gl_fixture.h"
#include "tests/support/render/tiled_image.h"
#include "vocab/cpu_features.h"

#ifndef GL_R16F
// Fallbacks for GL headers that lack these names; the guards leave a header's own definition in
// place.
#define GL_R16F 0x822D
#endif
#ifndef GL_R32F
#define GL_R32F 0x822E
#endif
#ifndef GL_RED
#define GL_RED 0x1903
#endif
#ifndef GL_HALF_FLOAT
#define GL_HALF_FLOAT 0x140B
#endif
#ifndef GL_RGBA32F
#define GL_RGBA32F 0x8814
#endif
#ifndef GL_RGBA16F
#define GL_RGBA16F 0x881A
#endif
#ifndef GL_LUMINANCE
#define GL_LUMINANCE 0x1909
#endif
#ifndef GL_PIXEL_UNPACK_BUFFER_BINDING
#define GL_PIXEL_UNPACK_BUFFER_BINDING 0x88EF
#endif

namespace {

using kmo::test::GLTest;
using kmo::test::TiledImage;

// Edge of the full-size textures; the half-size pool then uses 32. A power of two halves evenly
// down to a mip level of 1 x 1.
constexpr int kTile = 64;

// Keeps the order of the pool, so equal lists mean the same textures in the same places, and
// mid(0, 4) picks the oldest four.
QVector<quint32> names(const QVector<kmo_texture_entry_t>& entries) {
  QVector<quint32> n;
  for (const kmo_texture_entry_t& e : entries) n << e.name;
  return n;
}

class KmoTexture : public GLTest {
 protected:
  // Textures and buffers are released before the base fixture takes down its part, since deleting
  // them needs the GL context.
  void TearDown() override {
    texture.clear();
    pbo.deinit();
    GLTest::TearDown();
  }
  // glGetError hands out and clears one error per call, so it is asked until none is left. The
  // result is the last error found; the next check starts with an empty queue.
  GLenum drainedError() {
    GLenum last = GL_NO_ERROR;
    for (GLenum e; (e = functions()->glGetError()) != GL_NO_ERROR;) last = e;
    return last;
  }
  // Any non-zero compatibility mode selects the legacy way of mapping buffers.
  void initPbo() { pbo.init(compatibilityMode() != 0, context()); }

  // Reads every current texture back and compares it with its tile.
  void expectRGBA8Equal(const TiledImage& image) {
    // There may be more textures than tiles; texture t is compared with tile t. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_GE(texture.current.size(), image.tiles.size());
    for (size_t t = 0; t < image.tiles.size(); ++t) {
      SCOPED_TRACE(t);
      const std::vector<unsigned char> texels = readTextureRGBA8(texture.current[t].name, kTile, kTile);
      // Compared as a plain bool, so a mismatch does not print two lists of 64 x 64 x 4 = 16384
      // bytes.
      EXPECT_TRUE(texels == image.tiles[t]->copy());
    }
  }
  // Reads every current one-channel float texture back; expects the tile's
  // values times `factor`, within half-float precision.
  void expectRedNear(const TiledImage& image, float factor) {
    ASSERT_GE(texture.current.size(), image.tiles.size());
    for (size_t t = 0; t < image.tiles.size(); ++t) {
      SCOPED_TRACE(t);
      const std::vector<float> texels = readTexture(texture.current[t].name, kTile, kTile, 1);
      // Counting the wrong texels gives one failure a tile instead of up to 4096.
      int wrong = 0;
      for (size_t i = 0; i < texels.size(); ++i) {
        const float expected = image.tiles[t]->floats()[i] * factor;
        // A half float has 11 significant bits, so rounding costs at most 1/2048 of the value;
        // twice that is allowed. The small constant covers values at or near zero, where a
        // relative bound shrinks to nothing.
        if (std::fabs(texels[i] - expected) > std::fabs(expected) / 1024.0f + 1e-6f) ++wrong;
      }
      EXPECT_EQ(wrong, 0);
    }
  }

  KMO_Texture texture{kTile};
  KMO_PBO_Array pbo;
};

TEST_F(KmoTexture, FormatKeyCombinesTheThreeEnumerants) {
  // Pins the key of one triple as a number, so a changed formula shows. The second check varies
  // the internal format alone.
  EXPECT_EQ(KMO_Texture::formatKey(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE), 17949273u);
  EXPECT_NE(KMO_Texture::formatKey(GL_R16F, GL_RED, GL_HALF_FLOAT),
            KMO_Texture::formatKey(GL_R32F, GL_RED, GL_HALF_FLOAT));
}

TEST_F(KmoTexture, PoolsTexturesByEdgeAndFormat) {
  texture.allocate_texids(4, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  ASSERT_EQ(texture.current.size(), 4);
  EXPECT_EQ(texture.currentEdge, kTile);
  const QVector<quint32> first = names(texture.fullPool);

  texture.allocate_texids(4, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(names(texture.fullPool), first) << "the same request creates nothing";

  // Four textures exist, so two are added behind them and the first four keep their names.
  texture.allocate_texids(6, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  ASSERT_EQ(texture.fullPool.size(), 6);
  EXPECT_EQ(names(texture.fullPool).mid(0, 4), first) << "only the missing ones are created";

  texture.allocate_texids(2, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(texture.current.size(), 2);
  EXPECT_EQ(texture.fullPool.size(), 6) << "the surplus stays pooled";

  // The stored key no longer matches, so the six pooled textures go and just the two asked for are
  // made.
  texture.allocate_texids(2, kTile, 2, GL_R16F, GL_RED, GL_HALF_FLOAT);
  EXPECT_EQ(texture.fullPool.size(), 2) << "another format re-creates the pool";
  for (const kmo_texture_entry_t& e : texture.fullPool)
    EXPECT_EQ(e.key, KMO_Texture::formatKey(GL_R16F, GL_RED, GL_HALF_FLOAT));
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
}

TEST_F(KmoTexture, OtherEdgesGiveHalfSizeTexturesAndMemoryModeZeroDropsTheOtherPool) {
  // 50 is not the full edge of 64, so the request goes to the half-size pool and the textures get
  // an edge of 32, not 50.
  texture.allocate_texids(3, 50, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(texture.currentEdge, kTile / 2);
  EXPECT_EQ(texture.halfPool.size(), 3);
  EXPECT_EQ(texture.current.first().edge, kTile / 2);

  for (int memoryMode : {1, 2}) {
    texture.allocate_texids(1, kTile, memoryMode, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    EXPECT_EQ(texture.halfPool.size(), 3) << memoryMode;
  }
  texture.allocate_texids(1, kTile, 0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_TRUE(texture.halfPool.isEmpty());
  EXPECT_EQ(texture.fullPool.size(), 1);
}

TEST_F(KmoTexture, AFilteringChangeDropsBothPoolsAndTheGeneration) {
  TiledImage image(2, 1, kTile, PIXEL_BYTE4);
  texture.allocate(image.descr, image.plane, KMO_Texture::LinearFilter, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  // Makes the single half-size texture current; the two full-size ones stay pooled, so the next
  // checks can tell a dropped pool from a kept one.
  texture.allocate_texids(1, 10, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);  // fills the half pool
  EXPECT_EQ(texture.generation, image.plane.generation);
  EXPECT_TRUE(texture.sameGeneration(image.plane) == false) << "current textures are the half-size one now";

  // The extra bits must be masked off before the flags are compared with the stored ones;
  // otherwise this call would count as new filtering and drop the half-size pool.
  texture.allocate(image.descr, image.plane, KMO_Texture::LinearFilter | 1 | 2 | 16, 2, GL_RGBA8, GL_RGBA,
                   GL_UNSIGNED_BYTE);
  EXPECT_EQ(texture.flags, unsigned(KMO_Texture::LinearFilter)) << "values other than 4 and 8 are ignored";
  EXPECT_EQ(texture.halfPool.size(), 1) << "ignored values change nothing";

  TiledImage empty(2, 1, kTile, PIXEL_BYTE4);
  // The layout still says 2 x 1 although no tile is left, which is why two textures are made below
  // while the generation stays 0: no data was uploaded.
  empty.plane.slices.clear();
  texture.allocate(image.descr, empty.plane, KMO_Texture::LinearFilter | KMO_Texture::Mipmapped, 2, GL_RGBA8,
                   GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(texture.flags, unsigned(KMO_Texture::LinearFilter | KMO_Texture::Mipmapped));
  EXPECT_TRUE(texture.halfPool.isEmpty());
  EXPECT_EQ(texture.generation, 0u);
  EXPECT_EQ(texture.current.size(), 2) << "an image without tiles gets textures of the tile size";
  EXPECT_EQ(texture.currentEdge, kTile);
}

TEST_F(KmoTexture, ReservedTexturesAreTheOnesTheNextUploadFills) {
  const unsigned mipmapped = KMO_Texture::Mipmapped | KMO_Texture::LinearFilter;
  int calls = 0;
  while (texture.reserveOne(3, kTile, mipmapped, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE)) ++calls;
  // The return value says whether more remain to be made: the first and second call make one and
  // return true, the third makes the last and returns false.
  EXPECT_EQ(calls, 2) << "one texture a call, false once the third is made";
  ASSERT_EQ(texture.fullPool.size(), 3);
  EXPECT_TRUE(texture.current.isEmpty()) << "nothing is current before an upload";
  EXPECT_FALSE(texture.reserveOne(3, kTile, mipmapped, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
  EXPECT_EQ(texture.fullPool.size(), 3) << "a full pool makes nothing";
  const QVector<quint32> reserved = names(texture.fullPool);

  TiledImage image(3, 1, kTile, PIXEL_BYTE4);
  // The odd multiplier gives each texel of a tile its own word, so swapped tiles and shifted rows
  // both show in the comparison.
  image.fillWords([](int t, int i) { return quint32(t * 0x01020304u + i * 2654435761u); });
  texture.allocate(image.descr, image.plane, mipmapped, 2, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(names(texture.current), reserved);
  EXPECT_EQ(texture.fullPool.size(), 3);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  expectRGBA8Equal(image);
}

TEST_F(KmoTexture, AReservationLeavesAnotherFormatsPoolAndTheShownTexturesAlone) {
  texture.allocate_texids(2, kTile, 2, GL_R16F, GL_RED, GL_HALF_FLOAT);
  // Unlike allocate_texids, a reservation never re-creates a pool of another format; it makes
  // nothing and returns false, since those textures may be on screen.
  EXPECT_FALSE(texture.reserveOne(4, kTile, 0, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
  EXPECT_EQ(texture.fullPool.size(), 2);
  EXPECT_EQ(texture.fullPool.first().key, KMO_Texture::formatKey(GL_R16F, GL_RED, GL_HALF_FLOAT));

  // Other filtering would drop the current textures with the pools.
  EXPECT_FALSE(texture.reserveOne(4, 10, KMO_Texture::LinearFilter, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
  EXPECT_EQ(texture.current.size(), 2);
  EXPECT_TRUE(texture.halfPool.isEmpty());

  // Two are asked for and one is made, so the result is true. The flags match the current ones,
  // and the edge of 10 selects the empty half-size pool, which has no format to respect yet.
  EXPECT_TRUE(texture.reserveOne(2, 10, 0, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE));
  EXPECT_EQ(texture.halfPool.size(), 1) << "another edge grows the half-size pool";
  EXPECT_EQ(texture.halfPool.first().edge, kTile / 2);
  EXPECT_EQ(texture.current.size(), 2);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
}

TEST_F(KmoTexture, GenerationsMatchOnlyWhenNonZeroAndTheLayoutFits) {
  TiledImage image(2, 2, kTile, PIXEL_BYTE4);
  EXPECT_FALSE(texture.matchData(image.plane));
  texture.allocate(image.descr, image.plane, 8, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_TRUE(texture.matchData(image.plane));
  EXPECT_TRUE(texture.sameGeneration(image.plane));

  // Both sides are set to 0, so they are equal; the result must still be false, because 0 stands
  // for no known data.
  image.plane.generation = 0;
  texture.generation = 0;
  EXPECT_FALSE(texture.sameGeneration(image.plane)) << "generation 0 never counts as the same data";
  texture.setGeneration(image.plane);
  EXPECT_EQ(texture.generation, 0u);

  // 3 x 2 tiles need six textures and four are current.
  TiledImage more(3, 2, kTile, PIXEL_BYTE4);
  EXPECT_FALSE(texture.matchData(more.plane)) << "more tiles than textures";
}

TEST_F(KmoTexture, DirectUploadReadsBackEqual) {
  TiledImage image(2, 2, kTile, PIXEL_BYTE4);
  image.fillWords([](int t, int i) { return quint32(t * 0x01020304u + i * 2654435761u); });
  texture.allocate(image.descr, image.plane, 8, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  expectRGBA8Equal(image);
}

TEST_F(KmoTexture, BufferedRGBA8UploadReadsBackEqual) {
  initPbo();
  TiledImage image(2, 2, kTile, PIXEL_BYTE4);
  image.fillWords([](int t, int i) { return quint32((t + 1) * 0x9E3779B9u ^ (i * 40503u)); });
  texture.allocate_buffered(pbo, image.descr, image.plane, 8, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 255);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  EXPECT_EQ(texture.generation, image.plane.generation);
  // One buffer for each of the 2 x 2 tiles.
  EXPECT_EQ(pbo.buffers.size(), 4);
  expectRGBA8Equal(image);
}

TEST_F(KmoTexture, BufferedHalfFloatUploadScalesOnlyAbove40000) {
  // The processor is examined before its conversion instructions are asked about.
  kmo_detect_cpu();
  if (!kmo_isFC16()) GTEST_SKIP() << "no half-float conversion instructions on this processor";
  initPbo();
  TiledImage image(2, 2, kTile, PIXEL_FLOAT1);
  // The largest product is 4095 x 15.99, about 65479; with a tile's offset of up to 3000 it can
  // pass 65535, and fmod wraps it back below.
  image.fillFloats([](int t, int i) { return std::fmod(float(i) * 15.99f + float(t) * 1000.0f, 65535.0f); });
  // fmod never yields the limit itself, so the highest value is set by hand. Unscaled it lies
  // above 65504, the largest half float, and would turn into infinity.
  image.tiles[3]->floats()[0] = 65535.0f;

  texture.allocate_buffered(pbo, image.descr, image.plane, 8, true, GL_R16F, GL_RED, GL_HALF_FLOAT, 65535);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  expectRedNear(image, 0.98f);
  // 65535 x 0.98 is 64224.3. Half floats are 32 apart in this range, and 64224 is 2007 x 32.
  EXPECT_EQ(readTexture(texture.current[3].name, kTile, kTile, 1)[0], 64224.0f) << "the half float nearest 65535 x 0.98";

  // The highest value is 4095 x 9.75 + 21, about 39947. The maximum passed is exactly 40000, which
  // is not above the limit, so the factor is 1.
  image.fillFloats([](int t, int i) { return float(i) * 9.75f + float(t) * 7.0f; });  // up to 40000
  texture.allocate_buffered(pbo, image.descr, image.plane, 8, true, GL_R16F, GL_RED, GL_HALF_FLOAT, 40000);
  expectRedNear(image, 1.0f);
}

TEST_F(KmoTexture, ATileWhoseBufferStaysUnmappedIsUploadedFromItsMemory) {
  initPbo();
  // Buffer 1 cannot be mapped, so a single upload mixes both routes: tile 1 comes from its own
  // memory and the other three through their buffers.
  pbo.refuseMap = [](int index) { return index == 1; };
  TiledImage image(2, 2, kTile, PIXEL_BYTE4);
  // The tile number sits in the third byte and the texel index below it, so a tile sent to the
  // wrong texture is recognised.
  image.fillWords([](int t, int i) { return quint32(0xA5000000u + t * 0x10000u + i); });
  texture.allocate_buffered(pbo, image.descr, image.plane, 8, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 255);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  expectRGBA8Equal(image);

  kmo_detect_cpu();
  // A plain return and not a skip, since the RGBA8 half of the test has already given its result.
  if (!kmo_isFC16()) return;
  // Now three of the four tiles take the route without a buffer. They must be converted and scaled
  // by 0.98 just like the mapped one.
  pbo.refuseMap = [](int index) { return index != 2; };
  TiledImage floats(2, 2, kTile, PIXEL_FLOAT1);
  floats.fillFloats([](int t, int i) { return float(i % 5000) * 13.0f + float(t); });
  texture.allocate_buffered(pbo, floats.descr, floats.plane, 8, true, GL_R16F, GL_RED, GL_HALF_FLOAT, 65535);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  expectRedNear(floats, 0.98f);
}

TEST_F(KmoTexture, AnImageWithoutTilesLeavesTheBufferedTexturesAlone) {
  initPbo();
  TiledImage image(2, 1, kTile, PIXEL_BYTE4);
  texture.allocate_buffered(pbo, image.descr, image.plane, 8, false, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 255);
  const QVector<quint32> before = names(texture.current);
  const quint32 generation = texture.generation;
  image.plane.slices.clear();
  // Flags and format both differ from the first upload and would normally cost the pools. With no
  // tiles the call has to return before it touches anything.
  texture.allocate_buffered(pbo, image.descr, image.plane, 4, false, GL_R16F, GL_RED, GL_HALF_FLOAT, 255);
  EXPECT_EQ(names(texture.current), before);
  EXPECT_EQ(texture.generation, generation);
  EXPECT_EQ(texture.flags, 8u);
}

// The smaller levels of a mipmapped RGBA8 texture are built on the
// processor; they must equal what the driver's own mipmap generation makes
// of the same tile, on both upload paths and for both texture edges.
TEST_F(KmoTexture, MipmappedRGBA8LevelsEqualTheDriversOwn) {
  initPbo();
  QOpenGLFunctions* f = functions();
  // The driver's levels of one tile: a plain texture, mipmaps generated.
  const auto driverLevels = [&](const std::vector<unsigned char>& texels, int edge) {
    // This texture belongs to no pool, so the lambda deletes it itself once its levels are read.
    GLuint name = 0;
    f->glGenTextures(1, &name);
    f->glBindTexture(GL_TEXTURE_2D, name);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    f->glGenerateMipmap(GL_TEXTURE_2D);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<std::vector<unsigned char>> levels;
    // Reads the levels below the full image down to 1 x 1: for an edge of 64 they are 32, 16, 8,
    // 4, 2 and 1.
    for (int level = 1, e = edge / 2; e >= 1; ++level, e /= 2)
      levels.push_back(readTextureRGBA8(name, e, e, level));
    f->glDeleteTextures(1, &name);
    return levels;
  };
  const unsigned mipmapped = KMO_Texture::Mipmapped | KMO_Texture::LinearFilter;
  for (const bool buffered : {false, true})
    for (const int edge : {kTile, kTile / 2}) {
      SCOPED_TRACE(testing::Message() << "buffered " << buffered << " edge " << edge);
      TiledImage image(2, 1, edge, PIXEL_BYTE4);
      image.fillWords(
          [](int t, int i) { return quint32((t + 3) * 2654435761u ^ (i * 0x9E3779B9u) ^ (i >> 3)); });
      if (buffered)
        texture.allocate_buffered(pbo, image.descr, image.plane, mipmapped, false, GL_RGBA8, GL_RGBA,
                                  GL_UNSIGNED_BYTE, 255);
      else
        texture.allocate(image.descr, image.plane, mipmapped, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
      EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
      // Stops if the tiles landed in the other pool; the level sizes read below would not fit its
      // textures.
      ASSERT_EQ(texture.current.first().edge, edge);
      for (size_t t = 0; t < image.tiles.size(); ++t) {
        const std::vector<std::vector<unsigned char>> expected = driverLevels(image.tiles[t]->copy(), edge);
        int level = 1;
        for (const std::vector<unsigned char>& texels : expected) {
          // Level 1 of an edge of 64 is 64 >> 1 = 32, in step with the order in which driverLevels
          // collected them.
          const int e = edge >> level;
          EXPECT_TRUE(readTextureRGBA8(texture.current[int(t)].name, e, e, level) == texels)
              << "tile " << t << " level " << level;
          ++level;
        }
      }
    }
}

TEST_F(KmoTexture, MapSomeOfNothingIsEmptyAndLeavesNoBufferBound) {
  initPbo();
  EXPECT_TRUE(pbo.mapSome(0, 1024).isEmpty());
  // Starts at -1, so a query that writes nothing cannot pass for an unbound 0.
  GLint bound = -1;
  functions()->glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);

  const QVector<void*> pointers = pbo.mapSome(3, 256);
  ASSERT_EQ(pointers.size(), 3);
  // Mapped buffers are left unbound: a direct upload after them reads from
  // memory, not from an offset into the last buffer.
  functions()->glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(pointers[i], nullptr);
    EXPECT_TRUE(pbo.unmap(i));
  }
  functions()->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  // TearDown calls deinit once more, so a second release has to be harmless.
  pbo.deinit();
  EXPECT_TRUE(pbo.buffers.isEmpty());
  EXPECT_FALSE(pbo.initialised);
}

// Either way of mapping the buffers the context offers (the 2.1 functions
// for the legacy modes, the 3.x ones otherwise) maps every buffer at the
// size asked, and the release deletes the buffers. A way the context cannot give maps nothing.
TEST_F(KmoTexture, EachWayOfMappingTheContextOffersMapsAtTheAskedSize) {
  QOpenGLFunctions* f = functions();
  const bool core = context()->format().profile() == QSurfaceFormat::CoreProfile;
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "3.x");
    pbo.init(legacy, context());
    // A core profile has no 2.1 functions, so the legacy way is the one combination that cannot
    // map. The three checks below expect one set of functions at most.
    const bool mappable = !(legacy && core);
    EXPECT_EQ(bool(pbo.legacyFunctions), legacy && mappable);
    EXPECT_EQ(bool(pbo.coreFunctions), !legacy && core);
    EXPECT_EQ(bool(pbo.gl30Functions), !legacy && !core);
    QVector<void*> pointers = pbo.mapSome(2, 512);
    ASSERT_EQ(pointers.size(), 2);
    ASSERT_EQ(pbo.buffers.size(), 2);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pointers[i] != nullptr, mappable);
      // Writes the whole range asked for, to show that all 512 bytes are mapped and writable.
      if (pointers[i]) std::memset(pointers[i], 0x5A, 512);
      EXPECT_EQ(pbo.unmap(i), mappable);
      GLint size = -1;
      // The size is queried through the binding point, so each buffer is bound first. It holds for
      // unmapped buffers too: storage is made even where mapping is not possible.
      f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, pbo.buffers[i]);
      f->glGetBufferParameteriv(GL_PIXEL_UNPACK_BUFFER, GL_BUFFER_SIZE, &size);
      EXPECT_EQ(size, 512);
    }
    f->glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // Copied because deinit empties the list, and the names are needed afterwards to ask whether
    // they still exist.
    const QVector<GLuint> names = pbo.buffers;
    pbo.deinit();
    for (GLuint name : names) EXPECT_FALSE(f->glIsBuffer(name)) << name;
    EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
  }
}

// Every path that drops textures deletes their names in the context, and
// the process-wide byte count follows what the pools hold: texel sizes by
// format, mip levels only for mipmapped textures.
TEST_F(KmoTexture, DroppedTexturesAreDeletedAndTheByteCountFollowsThePools) {
  // The count covers the whole process, so the checks use the difference from this starting value.
  const qint64 base = KMO_Texture::processBytes();
  // An empty list counts as a failure; otherwise a pool that was never filled would pass as
  // deleted.
  auto allDeleted = [&](const QVector<quint32>& dropped) {
    for (quint32 name : dropped)
      if (functions()->glIsTexture(name)) return false;
    return !dropped.isEmpty();
  };
  auto allAlive = [&](const QVector<quint32>& kept) {
    for (quint32 name : kept)
      if (!functions()->glIsTexture(name)) return false;
    return !kept.isEmpty();
  };

  texture.allocate_texids(3, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  QVector<quint32> full = names(texture.fullPool);
  EXPECT_TRUE(allAlive(full));
  EXPECT_EQ(KMO_Texture::processBytes() - base, 3 * kTile * kTile * 4);

  texture.allocate_texids(2, 10, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  const QVector<quint32> half = names(texture.halfPool);
  // 3 x 64 x 64 x 4 = 49152 bytes, plus 2 x 32 x 32 x 4 = 8192 for the half-size pool.
  EXPECT_EQ(KMO_Texture::processBytes() - base, 3 * kTile * kTile * 4 + 2 * (kTile / 2) * (kTile / 2) * 4);

  // One texture is asked for, yet all three full-size ones stay and stay counted; mode 0 costs the
  // other pool alone.
  texture.allocate_texids(1, kTile, 0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  EXPECT_TRUE(allDeleted(half)) << "memory mode 0 deletes the other pool";
  EXPECT_TRUE(allAlive(full));
  EXPECT_EQ(KMO_Texture::processBytes() - base, 3 * kTile * kTile * 4);

  texture.allocate_texids(1, kTile, 2, GL_RGBA16F, GL_RGBA, GL_FLOAT);
  EXPECT_TRUE(allDeleted(full)) << "another format deletes the pool";
  full = names(texture.fullPool);

  // An image of one tile with other filtering: the pools go, one texture of
  // the new filtering is made.
  auto refilter = [&](unsigned flags) {
    // Goes through allocate because allocate_texids takes no flags and so cannot change the
    // filtering.
    TiledImage one(1, 1, kTile, PIXEL_BYTE4);
    texture.allocate(one.descr, one.plane, flags, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  };
  refilter(KMO_Texture::LinearFilter);
  EXPECT_TRUE(allDeleted(full)) << "other filtering deletes the pools";
  EXPECT_EQ(KMO_Texture::processBytes() - base, kTile * kTile * 4);

  struct Format {
    unsigned internal, format, type;
    int texel;
  };
  // The last number is the bytes a texel takes in the internal format, whatever type the upload
  // has: GL_RGBA16F counts 4 x 2 = 8 although its data comes as GL_FLOAT. GL_RGBA8 stands last so
  // that the next refilter changes the filtering and not the format.
  const Format formats[] = {{GL_RGBA32F, GL_RGBA, GL_FLOAT, 16},
                            {GL_RGBA16F, GL_RGBA, GL_FLOAT, 8},
                            {GL_R16F, GL_RED, GL_HALF_FLOAT, 2},
                            {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
                            {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4}};
  for (const Format& f : formats) {
    SCOPED_TRACE(f.texel);
    texture.allocate_texids(2, kTile, 2, f.internal, f.format, f.type);
    EXPECT_EQ(KMO_Texture::processBytes() - base, 2 * kTile * kTile * f.texel);
  }
  drainedError();  // a context without a format refuses its storage, counted all the same

  full = names(texture.fullPool);
  refilter(KMO_Texture::Mipmapped | KMO_Texture::LinearFilter);
  EXPECT_TRUE(allDeleted(full));
  texture.allocate_texids(1, kTile, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  // 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461 texels of 4 bytes, 21844 bytes for the one texture.
  qint64 levels = 0;
  for (int e = kTile; e >= 1; e /= 2) levels += qint64(e) * e * 4;
  EXPECT_EQ(KMO_Texture::processBytes() - base, levels) << "a mipmapped texture counts all its levels";

  const QVector<quint32> last = names(texture.fullPool);
  texture.clear();
  EXPECT_TRUE(allDeleted(last));
  EXPECT_TRUE(texture.fullPool.isEmpty() && texture.current.isEmpty());
  EXPECT_EQ(KMO_Texture::processBytes(), base);
  EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
}

// Every texture of the pools samples as its flags say (nearest or linear,
// mipmapped or not) and clamps at its edges; every way of filling them
// leaves no texture and no pixel buffer bound, so later GL work of the
// scene never writes into a shown tile.
TEST_F(KmoTexture, TexturesFilterAsTheirFlagsSayAndUploadsLeaveNothingBound) {
  initPbo();
  QOpenGLFunctions* f = functions();
  // Leaves no texture bound, so it must not run before the binding checks below, where it would
  // hide a texture the upload had left bound.
  const auto parameter = [&](GLuint name, GLenum which) {
    GLint value = -1;
    f->glBindTexture(GL_TEXTURE_2D, name);
    f->glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    return value;
  };
  const auto bound = [&](GLenum binding) {
    GLint value = -1;
    f->glGetIntegerv(binding, &value);
    return value;
  };
  struct Case {
    unsigned flags;
    GLint magnify, minify;
  };
  // Mip levels apply to shrinking only, so Mipmapped changes the minifying filter and leaves the
  // magnifying one to LinearFilter.
  const Case cases[] = {
      {0, GL_NEAREST, GL_NEAREST},
      {KMO_Texture::LinearFilter, GL_LINEAR, GL_LINEAR},
      {KMO_Texture::Mipmapped, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
      {KMO_Texture::Mipmapped | KMO_Texture::LinearFilter, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
  };
  TiledImage image(2, 1, kTile, PIXEL_BYTE4);
  image.fillWords([](int t, int i) { return quint32(t * 977u + i * 31u); });
  for (const Case& c : cases)
    for (const int way : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "flags " << c.flags << " way " << way);
      // Each pass has to make its own textures. Those of the pass before would be reused under the
      // same flags, and under other flags reserveOne would refuse while textures are current.
      texture.clear();
      if (way == 0)
        texture.allocate(image.descr, image.plane, c.flags, 2, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
      else if (way == 1)
        texture.allocate_buffered(pbo, image.descr, image.plane, c.flags, false, GL_RGBA8, GL_RGBA,
                                  GL_UNSIGNED_BYTE, 255);
      else
        while (texture.reserveOne(2, kTile, c.flags, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE)) {
        }
      EXPECT_EQ(drainedError(), GLenum(GL_NO_ERROR));
      EXPECT_EQ(bound(GL_TEXTURE_BINDING_2D), 0);
      EXPECT_EQ(bound(GL_PIXEL_UNPACK_BUFFER_BINDING), 0);
      // Two textures whichever way they were made: the image has 2 x 1 tiles and the reservation
      // asks for two.
      ASSERT_EQ(texture.fullPool.size(), 2);
      for (const kmo_texture_entry_t& entry : texture.fullPool) {
        EXPECT_EQ(parameter(entry.name, GL_TEXTURE_MAG_FILTER), c.magnify);
        EXPECT_EQ(parameter(entry.name, GL_TEXTURE_MIN_FILTER), c.minify);
        EXPECT_EQ(parameter(entry.name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(parameter(entry.name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
      }
    }
}

}  // namespace
