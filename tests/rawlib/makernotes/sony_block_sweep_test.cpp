// Every Sony model ID from 0 to 400 (those of the body table and the ones
// between them) through every enciphered block routine, each block in two
// lengths, in variants of the bytes the routines test for values of their
// own, and with the lens mounts an earlier entry may have set (none, an
// E-mount adapter, the MC-11 adapter), and every length up to past the last
// guard for one ID of each body class. What the body's classes and the
// block leave (the Sony record, the lens and shooting records, the blocks
// kept for the focus data) is digested against
// sony_block_sweep_snapshots.txt, so a changed row of the body table or a
// changed offset, guard or condition of a routine shows as the ID and block
// that moved.
//
// After an intended change, KMO_WRITE_SONY_BLOCK_SWEEP=<file> writes the
// new reference lines; the differences are read before it replaces the old
// one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/sony_writers.h"
#include "tests/support/rawlib/state_digest.h"

namespace makernotes_sony_block_sweep_test {

namespace {

const char* const kBlockNames[9] = {"0116", "2010", "9050", "9400", "9402", "9403", "9406", "940C", "940E"};

// A byte a routine tests for values of its own (versions, flags, mount
// codes, lens types), which a pattern would rarely hit: variant v of a block
// puts the v-th of them there (round the list), plain or as stored.
struct Mark {
  int slot;
  unsigned at;
  bool enciphered;
  std::vector<uint8_t> values;
};
const std::vector<Mark>& marks() {
  static const std::vector<Mark> all = {
      {1, 6284, false, {0, 1, 8, 27, 5}}, {1, 6444, false, {1, 8, 27, 5, 0}},
      {1, 6488, false, {8, 27, 5, 0, 1}}, {1, 6792, false, {27, 5, 0, 1, 8}},
      {2, 261, true, {1, 2, 0, 3}},       {2, 262, true, {2, 1, 3, 0}},
      {2, 263, true, {0x05, 0x00, 0x31, 0x00}}, {2, 264, true, {0xEF, 0x00, 0xC5, 0x00}},
      {2, 265, true, {0x03, 0x00, 0x01, 0x10}}, {2, 266, true, {0x49, 0x00, 0xEF, 0x00}},
      {3, 0, false, {0x23, 0x0A, 0x0C, 0x31, 0x0B}},
      {4, 0, false, {1, 0xFF, 5, 2}},     {4, 2, false, {0xFF, 0, 0xFF, 1}},
      {5, 4, false, {1, 0, 0x3D, 7}},
      {6, 0, false, {1, 8, 27, 2}},       {6, 2, false, {27, 8, 3, 27}},
      {7, 8, true, {1, 5, 4, 2}},         {7, 9, true, {0x05, 0x00, 0x03, 0x35}},
      {7, 10, true, {0xEF, 0x00, 0x00, 0xC5}},
      {8, 80, false, {0, 5, 0, 9}},       {8, 381, false, {0, 9, 0, 5}},
  };
  return all;
}
constexpr int kVariants = 4;

std::vector<uint8_t> block(unsigned len, unsigned seed, int slot, int variant) {
  std::vector<uint8_t> b(len);
  uint32_t x = 0x9E3779B9u * (seed + 1);
  for (unsigned i = 0; i < len; i++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b[i] = uint8_t(x >> 11);
  }
  for (const Mark& m : marks())
    if (m.slot == slot && m.at < len) {
      const uint8_t v = m.values[size_t(variant) % m.values.size()];
      b[m.at] = m.enciphered ? kmo::test::sony_encipher_byte(v) : v;
    }
  return b;
}

struct Context {
  const char* name;
  unsigned short lens_mount;
  unsigned adapter_id;
  unsigned long long lens_id;
};
const Context kContexts[] = {{"plain", 0, 0, 0}, {"E adapter", 5, 0xEF00, 0xFFFF}, {"MC-11", 39, 0x4900, 0x1999}};

void digestRecords(kmo::test::OutcomeDigest& d, const Corvid& c) {
  d.of(c.imgdata.makernotes.sony), d.of(c.imgdata.lens), d.of(c.imgdata.shooting);
  // The common record (temperatures, ISO, the focus blocks) without the
  // blocks' addresses, then the blocks' bytes.
  const corvid_metadata_common_t& m = c.imgdata.makernotes.common;
  corvid_metadata_common_t plain = m;
  for (corvid_afinfo_item_t& af : plain.afdata) af.af_info_data = nullptr;
  d.of(plain);
  for (int i = 0; i < m.afcount && i < 4; i++) {
    const corvid_afinfo_item_t& af = m.afdata[i];
    d.of(af.af_info_data_tag), d.of(af.af_info_data_order), d.of(af.af_info_data_length);
    if (af.af_info_data) d.add(af.af_info_data, af.af_info_data_length);
  }
}

// One Corvid for the whole sweep, recycled before each run as between
// files.
std::string outcomeOf(Corvid& c, unsigned id, int slot) {
  kmo::test::OutcomeDigest d;
  for (const Context& k : kContexts)
    for (unsigned len : {9000u, 300u})
      for (int variant = 0; variant < kVariants; variant++) {
        c.recycle();
        std::snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "ILCE-7");
        c.unpacker_data.byte_order = 0x4949;
        c.unpacker_data.camera_model_id = id;
        c.setSonyBodyFeatures(id);
        corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
        if (k.lens_mount) L.lens_mount = k.lens_mount, L.adapter_id = k.adapter_id, L.lens_id = k.lens_id;
        std::vector<uint8_t> b = block(len, id * 9 + (unsigned)slot + len, slot, variant);
        c.sony_process_block(slot, b.data(), len, id);
        digestRecords(d, c);
      }
  return d.hex();
}

// The first model ID from 0 to 400 of each body class the table gives
// (classes, group of the 0x2010 and 0x9050 blocks, mounts and format).
std::vector<unsigned> classIds(Corvid& c) {
  std::map<std::string, unsigned> classes;
  char key[64];
  for (unsigned id = 0; id <= 400; id++) {
    c.recycle();
    c.setSonyBodyFeatures(id);
    const corvid_makernotes_lens_t& L = c.imgdata.lens.makernotes;
    const corvid_sony_makernotes_t& S = c.imgdata.makernotes.sony;
    snprintf(key, sizeof key, "%u %u %u %u %u %u", S.camera_type, S.group2010, S.group9050, L.camera_mount,
             L.lens_mount, L.camera_format);
    classes.emplace(key, id);
  }
  std::vector<unsigned> ids;
  for (const auto& kv : classes) ids.push_back(kv.second);
  return ids;
}

std::map<std::string, std::string> sweep() {
  std::map<std::string, std::string> out;
  char key[48];
  auto c = std::make_unique<Corvid>();
  for (unsigned id = 0; id <= 400; id++)
    for (int slot = 0; slot < 9; slot++) {
      snprintf(key, sizeof key, "%03u %s", id, kBlockNames[slot]);
      out[key] = outcomeOf(*c, id, slot);
    }
  // Every length up to past the last guard, for one ID of each body class
  // the table gives (the first of its class): each guard of each routine
  // at its byte.
  for (unsigned id : classIds(*c))
    for (int slot = 0; slot < 9; slot++) {
      kmo::test::OutcomeDigest d;
      const std::vector<uint8_t> full = block(420, id * 9 + (unsigned)slot, slot, 0);
      for (unsigned len = 1; len <= 420; len++) {
        c->recycle();
        c->unpacker_data.byte_order = 0x4949;
        c->unpacker_data.camera_model_id = id;
        c->setSonyBodyFeatures(id);
        std::vector<uint8_t> b(full.begin(), full.begin() + len);
        c->sony_process_block(slot, b.data(), len, id);
        digestRecords(d, *c);
      }
      snprintf(key, sizeof key, "lengths %03u %s", id, kBlockNames[slot]);
      out[key] = d.hex();
    }
  return out;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/makernotes/sony_block_sweep_snapshots.txt";
}

TEST(SonyBlockSweep, EveryModelIdThroughEveryBlockReadsAsTheReferenceSays) {
  if (kmo::test::writeOrCompareOutcomes(sweep(), referencePath(), "KMO_WRITE_SONY_BLOCK_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// The entries of the Sony note, each after a model-ID entry of one ID of
// each body class, in the value forms the note's entries take: a short, a
// long, a list of shorts, a byte, a text, and enciphered blocks of the
// lengths the records have (each at the guard of an entry) whose first
// bytes (the block's version, not enciphered) take the values the entries
// test for. What each leaves, the whole parsed state, is digested against
// sony_entry_sweep_snapshots.txt, one line per body and tag.
const uint16_t kSonyEntryTags[] = {
    0x0001, 0x0003, 0x0004, 0x0010, 0x0020, 0x0102, 0x0104, 0x0105, 0x0107, 0x010C, 0x0114,
    0x2008, 0x2009, 0x200A, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022,
    0x2027, 0x2028, 0x2029, 0x202A, 0x202C, 0x202E, 0x202F, 0x3000, 0x9404, 0x9405, 0x9416,
    0xB000, 0xB026, 0xB027, 0xB02A, 0xB02B, 0xB041, 0xB043};

struct EntryForm {
  uint16_t type;
  std::vector<uint8_t> value;
};

std::vector<EntryForm> entryForms() {
  using kmo::test::u16s;
  using kmo::test::u32s;
  std::vector<EntryForm> forms = {{3, u16s(true, {3})},
                                  {4, u32s(true, {0x00050003u})},
                                  {3, u16s(true, {2, 500, 600, 4, 700, 800, 9, 1000})},
                                  {1, {1}},
                                  {2, kmo::test::bytesOf(std::string("ILCE-7M3 v1.00") + '\0')}};
  // Blocks: a version byte each entry tests for (and byte 3 at 8); these
  // two stand as they are, the rest is read through the substitution.
  const uint8_t versions[] = {0x70, 0x25, 0x11};
  for (unsigned len : {25u, 34u, 67u, 101u, 119u, 368u, 6118u})
    for (uint8_t v : versions) {
      std::vector<uint8_t> b = block(len, len + v, -1, 0);
      b[0] = v, b[3] = 8;
      forms.push_back({7, b});
    }
  return forms;
}

std::map<std::string, std::string> entrySweep() {
  std::map<std::string, std::string> out;
  char key[48];
  auto c = std::make_unique<Corvid>();
  const std::vector<unsigned> ids = classIds(*c);
  c.reset();
  const std::vector<EntryForm> forms = entryForms();
  std::unique_ptr<kmo::test::NoteRun> run;
  for (unsigned id : ids)
    for (uint16_t tag : kSonyEntryTags) {
      kmo::test::OutcomeDigest d;
      for (const EntryForm& f : forms) {
        kmo::test::NoteBuilder b(true);
        b.header(kmo::test::cat(kmo::test::bytesOf("SONY DSC "), {0, 0, 0}));
        b.entry({0xB001, 3, 1, kmo::test::u16s(true, {uint16_t(id)})});
        const uint32_t unit = f.type == 3 ? 2 : f.type == 4 ? 4 : 1;
        b.entry({tag, f.type, uint32_t(f.value.size() / unit), f.value});
        std::vector<uint8_t> file = kmo::test::placeNote(b, 16, 0);
        if (!run)
          run = std::make_unique<kmo::test::NoteRun>(std::move(file), "SONY", "ILCE-7M3");
        else
          run->reset(std::move(file));
        d.of(run->parse(16, 0));
        kmo::test::digestCorvidState(d, **run);
      }
      snprintf(key, sizeof key, "entry %03u %04X", id, tag);
      out[key] = d.hex();
    }
  return out;
}

TEST(SonyBlockSweep, EveryEntryAfterEveryBodyClassReadsAsTheReferenceSays) {
  const std::string reference = std::string(KMO_SOURCE_DIR) + "/tests/rawlib/makernotes/sony_entry_sweep_snapshots.txt";
  if (kmo::test::writeOrCompareOutcomes(entrySweep(), reference, "KMO_WRITE_SONY_ENTRY_SWEEP"))
    GTEST_SKIP() << "reference written";
}

// Beside the reference: the body decides what a block gives. The same
// block read for a body of the table and for an ID the table does not know
// ends otherwise, and two IDs the table does not know end alike but for the
// ID they keep.
TEST(SonyBlockSweep, TheBodyDecidesWhatABlockGives) {
  auto run = [](unsigned id, int slot) {
    auto c = std::make_unique<Corvid>();
    c->unpacker_data.byte_order = 0x4949;
    c->setSonyBodyFeatures(id);
    std::vector<uint8_t> b = block(9000, 7, slot, 0);
    c->sony_process_block(slot, b.data(), 9000, id);
    c->imgdata.lens.makernotes.cam_id = 0;  // the ID itself, kept by every body
    kmo::test::OutcomeDigest d;
    digestRecords(d, *c);
    return d.hex();
  };
  for (int slot : {1, 2, 3})
    EXPECT_NE(run(358, slot), run(399, slot)) << kBlockNames[slot];
  for (int slot = 0; slot < 9; slot++) EXPECT_EQ(run(399, slot), run(400, slot)) << kBlockNames[slot];
}

}  // namespace

}  // namespace makernotes_sony_block_sweep_test
