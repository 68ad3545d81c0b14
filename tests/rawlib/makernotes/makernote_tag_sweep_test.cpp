// Every tag number a maker note may carry (0x0000 to 0x00FF and the higher
// numbers the makers' notes know), in the value forms makers write (a
// short, a long, lists of shorts, byte blocks of several lengths, a text,
// rationals; for Nikon also the versioned blocks of each version), inside
// the note of each maker and body kind the dispatcher tells apart: the
// header forms, the Olympus sub-directories, the Leica generations, the
// Canon and Nikon records that wait for a later entry. What each leaves
// (sizes, identity, lens, every maker's record, shooting, colour, levels,
// presets, exposure, the unpacker's state, the directories, the blocks
// still held) is digested against makernote_tag_sweep_snapshots.txt.
//
// A tag that leaves the note as it was without it, in every form, is
// listed among its context's quiet tags (one reference line per context);
// every other tag has a line of its own, so a change in how one tag is read
// shows as the context and tag that moved.
//
// After an intended change, KMO_WRITE_MAKERNOTE_TAG_SWEEP=<file> with every
// share run writes the new reference lines (sorted, they are the
// reference); the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/nikon_cipher.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/rawlib/state_digest.h"

namespace rawlib_makernote_tag_sweep_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = 16;

std::vector<uint16_t> shortRun(size_t n) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (uint16_t)(i * 97 + 11);
  return v;
}

struct Form {
  std::string name;
  uint16_t type;
  uint32_t count;
  std::vector<uint8_t> value;  // little-endian; big-endian notes swap below
  unsigned unit;               // bytes of one value, for the byte-order swap
};

std::vector<Form> plainForms() {
  const std::string text = "AB-12 4.5 5.6 x";
  std::vector<Form> f = {
      {"short", 3, 1, u16s(true, {300}), 2},
      {"long", 4, 1, u32s(true, {70000}), 4},
      {"shorts", 3, 8, u16s(true, {3, 500, 600, 4, 700, 800, 9, 1000}), 2},
      {"shorts 40", 3, 40, u16s(true, shortRun(40)), 2},
      {"bytes 4", 7, 4, {0x31, 0x32, 0x33, 0x34}, 1},
      {"bytes 16", 7, 16, kmo::test::sweepBlock(16), 1},
      {"bytes 60", 7, 60, kmo::test::sweepBlock(60), 1},
      {"bytes 600", 7, 600, kmo::test::sweepBlock(600), 1},
      {"bytes 1600", 7, 1600, kmo::test::sweepBlock(1600), 1},
      {"text", 2, (uint32_t)text.size() + 1, cat(bytesOf(text), {0}), 1},
      {"rationals", 5, 4, u32s(true, {18, 1, 55, 1, 35, 10, 56, 10}), 4},
      {"srationals", 10, 6, u32s(true, {9, 10, (uint32_t)-3, 10, 12, 10, 2, 10, (uint32_t)-1, 10, 6, 10}), 4},
  };
  // The record lengths the makers' blocks are told apart by.
  for (unsigned n : {32u, 36u, 48u, 80u, 128u, 141u, 196u, 208u, 228u, 266u, 300u, 332u, 368u, 382u, 400u, 501u,
                     608u, 614u, 615u, 734u, 872u, 874u, 1280u, 1502u, 2560u, 5478u, 5506u, 6118u})
    f.push_back({"bytes " + std::to_string(n), 7, n, kmo::test::sweepBlock(n), 1});
  for (unsigned n : {17u, 31u, 34u, 48u, 66u, 72u, 119u, 128u})
    f.push_back({"shorts " + std::to_string(n), 3, n, u16s(true, shortRun(n)), 2});
  f.push_back({"longs 16", 4, 16, u32s(true, {1, 2, 300, 4000, 5, 60, 7, 80000, 9, 10, 11, 12, 13, 14, 15, 16}), 4});
  return f;
}

// The versions of the Nikon versioned blocks (colour balance, lens data,
// shot information, flash information, picture control), each a block of
// four digits and 1600 bytes.
const char* const kNikonVersions[] = {"0100", "0101", "0102", "0103", "0201", "0202", "0203", "0204", "0205",
                                      "0209", "0211", "0217", "0208", "0231", "0233", "0238", "0243", "0246",
                                      "0300", "0400", "0401", "0402", "0403", "0405", "0500", "0601", "0800",
                                      "0801", "0802", "0805", "0806", "0999"};

std::vector<Form> nikonForms() {
  std::vector<Form> f = plainForms();
  for (const char* v : kNikonVersions) f.push_back({std::string("v") + v, 7, 1604, cat(bytesOf(v), kmo::test::sweepBlock(1600)), 1});
  return f;
}

std::vector<uint8_t> swapped(const std::vector<uint8_t>& v, unsigned unit) {
  std::vector<uint8_t> out = v;
  if (unit > 1)
    for (size_t i = 0; i + unit <= out.size(); i += unit)
      for (unsigned j = 0; j < unit / 2; ++j) std::swap(out[i + j], out[i + unit - 1 - j]);
  return out;
}

// The tag numbers above 0x00FF that the makers' notes know.
const uint16_t kHighTags[] = {
    0x0100, 0x0101, 0x0102, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A, 0x010B, 0x010C, 0x010D,
    0x010E, 0x010F, 0x0110, 0x0111, 0x0112, 0x0114, 0x0115, 0x011E, 0x011F, 0x0120, 0x0121, 0x0124, 0x0130,
    0x0131, 0x0133, 0x0200, 0x0201, 0x0202, 0x0203, 0x0204, 0x0205, 0x0206, 0x0207, 0x0208, 0x020A, 0x020B,
    0x020C, 0x020D, 0x020E, 0x020F, 0x0210, 0x0211, 0x0212, 0x0213, 0x0214, 0x0215, 0x021A, 0x021C, 0x021D,
    0x021F, 0x0220, 0x0221, 0x0222, 0x0223, 0x0224, 0x0225, 0x0226, 0x0229, 0x022D, 0x0239, 0x0245, 0x0280,
    0x0301, 0x0303, 0x0304, 0x0305, 0x0306, 0x0307, 0x0310, 0x0313, 0x0320, 0x035A, 0x0400, 0x0401, 0x0403,
    0x0404, 0x0407, 0x040D, 0x0410, 0x0412, 0x0414, 0x0415, 0x0416, 0x0417, 0x0500, 0x0507, 0x0600, 0x0601,
    0x0604, 0x0611, 0x0612, 0x0613, 0x0614, 0x0615, 0x0640, 0x0649, 0x0650, 0x0653, 0x0804, 0x0805, 0x0E01,
    0x0E22, 0x0E80, 0x0F00, 0x1001, 0x1002, 0x1006, 0x1007, 0x1008, 0x1009, 0x100A, 0x100B, 0x100C, 0x100D,
    0x100E, 0x1011, 0x1012, 0x1017, 0x1018, 0x1019, 0x101A, 0x1020, 0x1021, 0x1022, 0x1023, 0x102B, 0x102C,
    0x102D, 0x102E, 0x1034, 0x1038, 0x103B, 0x103C, 0x104D, 0x1050, 0x1100, 0x1101, 0x1103, 0x1105, 0x1106,
    0x1112, 0x1113, 0x1200, 0x1201, 0x1202, 0x1203, 0x1204, 0x1205, 0x1301, 0x1306, 0x1400, 0x1401, 0x1402,
    0x1403, 0x1404, 0x1405, 0x1406, 0x1407, 0x140B, 0x1422, 0x1431, 0x1438, 0x1443, 0x1444, 0x1445, 0x1447,
    0x1448, 0x1500, 0x1601, 0x1602, 0x1603, 0x1604, 0x2000, 0x2001, 0x2008, 0x2009, 0x200A, 0x2010, 0x2011,
    0x201A, 0x201B, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2027, 0x2028, 0x2029, 0x202A, 0x202C,
    0x202E, 0x202F, 0x2030, 0x2031, 0x2040, 0x2050, 0x2410, 0x2F00, 0x2FF0, 0x3000, 0x3400, 0x3402, 0x3405,
    0x3406, 0x4000, 0x4001, 0x4013, 0x4018, 0x4021, 0x4026, 0x7300, 0x7302, 0x7303, 0x7310, 0x7312, 0x7313,
    0x7480, 0x7486, 0x74A0, 0x74A1, 0x74A2, 0x74A3, 0x7800, 0x7820, 0x782D, 0x787F, 0x9200, 0x9404, 0x9405,
    0x9416, 0x9650, 0xA002, 0xA003, 0xA004, 0xA005, 0xA010, 0xA011, 0xA019, 0xA01A, 0xA020, 0xA021, 0xA022,
    0xA023, 0xA024, 0xA025, 0xA028, 0xA030, 0xA032, 0xB000, 0xB001, 0xB026, 0xB027, 0xB028, 0xB02A, 0xB02B,
    0xB041, 0xB043, 0xC000, 0xFF00};

std::vector<uint16_t> sweptTags() {
  std::vector<uint16_t> t;
  for (unsigned tag = 0; tag <= 0xFF; ++tag) t.push_back((uint16_t)tag);
  for (uint16_t tag : kHighTags) t.push_back(tag);
  return t;
}

// A note kind: make and model, the note's header and byte order, whether
// its offsets count from the note's first byte, entries before and after
// the swept one, and, for a sub-directory, the tag of the entry that holds
// the directory the swept entry stands in.
struct Context {
  const char* name;
  const char* make;
  const char* model;
  std::vector<uint8_t> header;
  bool little;
  long long base_from;  // offsets count from this many bytes past the note's start (-1: file start)
  std::vector<NoteEntry> before = {}, after = {};
  uint16_t subdir = 0;
  bool nikon_versions = false;
};

NoteEntry shortEntry(uint16_t tag, uint16_t v, bool little = true) { return {tag, 3, 1, u16s(little, {v})}; }
NoteEntry longEntry(uint16_t tag, uint32_t v, bool little = true) { return {tag, 4, 1, u32s(little, {v})}; }

std::vector<uint8_t> leicaHeader(uint16_t code) {
  return {'L', 'E', 'I', 'C', 'A', 0, (uint8_t)(code >> 8), (uint8_t)code};
}

const std::vector<Context>& contexts() {
  static const std::vector<Context> all = [] {
    std::vector<Context> c;
    // Nikon: the serial text and lens type before, the shutter count after
    // (the enciphered blocks wait for it).
    const std::vector<NoteEntry> nikon_before = {{0x001D, 2, 8, cat(bytesOf("3000261"), {0})},
                                                 {0x0083, 1, 1, {0x0E}}};
    const std::vector<NoteEntry> nikon_after = {{0x00A7, 4, 1, {0x12, 0x34, 0x56, 0x78}}};
    c.push_back({"nikon-d850", "NIKON CORPORATION", "NIKON D850", {}, true, -1, nikon_before, nikon_after, 0, true});
    c.push_back({"nikon-z6", "NIKON CORPORATION", "NIKON Z 6", {}, true, -1, nikon_before, nikon_after, 0, true});
    c.push_back({"nikon-d50-header",
                 "NIKON CORPORATION",
                 "NIKON D50",
                 cat({'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0}, {'M', 'M', 0, 42, 0, 0, 0, 8}),
                 false,
                 10,
                 {{0x001D, 2, 5, cat(bytesOf("12A4"), {0})}},
                 {{0x00A7, 4, 1, {0x01, 0x02, 0x03, 0x04}}},
                 0,
                 false});
    c.push_back({"coolpix", "NIKON", "COOLPIX P7000", {}, true, -1, {}, {}, 0, false});
    // Canon: the model ID after the swept entry, for the camera information.
    c.push_back({"canon-5d4", "Canon", "Canon EOS 5D Mark IV", {}, true, -1, {}, {longEntry(0x0010, 0x80000349)}});
    c.push_back({"canon-r5", "Canon", "Canon EOS R5", {}, true, -1, {}, {longEntry(0x0010, 0x80000421)}});
    c.push_back({"canon-g7x", "Canon", "Canon PowerShot G7 X", {}, true, -1, {}, {longEntry(0x0010, 0x03360000)}});
    c.push_back({"fuji", "FUJIFILM", "X-T3", {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 12, 0, 0, 0}, true, 0});
    c.push_back({"fuji-gfx", "FUJIFILM", "GFX 100", {'F', 'U', 'J', 'I', 'F', 'I', 'L', 'M', 12, 0, 0, 0}, true, 0});
    const std::vector<uint8_t> olympus = {'O', 'L', 'Y', 'M', 'P', 'U', 'S', 0, 'I', 'I', 3, 0};
    c.push_back({"olympus", "OLYMPUS IMAGING CORP.", "E-M1MarkII", olympus, true, 0});
    for (uint16_t sub : {0x2010, 0x2020, 0x2030, 0x2031, 0x2040, 0x2050, 0x3000}) {
      Context k{"", "OLYMPUS IMAGING CORP.", "E-M1MarkII", olympus, true, 0};
      k.subdir = sub;
      c.push_back(k);
    }
    c.push_back({"om-system", "OM Digital Solutions", "OM-1",
                 {'O', 'M', ' ', 'S', 'Y', 'S', 'T', 'E', 'M', 0, 0, 0, 'I', 'I', 4, 0}, true, 0});
    c.push_back({"pentax", "PENTAX", "PENTAX K-1", {'A', 'O', 'C', 0, 'I', 'I'}, true, -1});
    c.push_back({"ricoh-pentax", "RICOH IMAGING COMPANY, LTD.", "PENTAX K-3 Mark III",
                 {'P', 'E', 'N', 'T', 'A', 'X', ' ', 0, 'I', 'I'}, true, 0});
    c.push_back({"ricoh-gr", "RICOH IMAGING COMPANY, LTD.", "GR III", {'R', 'i', 'c', 'o', 'h', 0, 0, 0}, true, -1});
    c.push_back({"samsung", "SAMSUNG", "NX1", {}, true, 0});
    c.push_back({"sony", "SONY", "ILCE-7M3", {'S', 'O', 'N', 'Y', ' ', 'D', 'S', 'C', ' ', 0, 0, 0}, true, -1});
    c.push_back({"sony-slt", "SONY", "SLT-A99V", {'S', 'O', 'N', 'Y', ' ', 'D', 'S', 'C', ' ', 0, 0, 0}, true, -1});
    c.push_back({"panasonic", "Panasonic", "DC-G9", {'P', 'a', 'n', 'a', 's', 'o', 'n', 'i', 'c', 0, 0, 0}, true, -1});
    c.push_back({"hasselblad-x1d", "Hasselblad", "Hasselblad X1D", {}, true, -1});
    c.push_back({"kodak", "Kodak", "DCS Pro 14N", {}, true, -1, {shortEntry(0x0001, 1)}});
    c.push_back({"leica-headerless", "Leica Camera AG", "LEICA M (Typ 240)", {}, true, -1});
    c.push_back({"leica-m8", "Leica Camera AG", "M8 Digital Camera", leicaHeader(0), true, -1});
    for (uint16_t code : {0x0100, 0x0200, 0x02FF, 0x0300, 0x0400, 0x0600, 0x0800, 0x0900, 0x0A00, 0x1A00}) {
      Context k{"", "Leica Camera AG", "LEICA SL2", leicaHeader(code), true,
                code == 0x0200 || code == 0x02FF || (code >= 0x0800 && code <= 0x0A00) ? -1 : 0};
      if (code == 0x0300) {
        k.subdir = 0x3400;
      }
      c.push_back(k);
    }
    c.push_back({"epson", "SEIKO EPSON CORP.", "R-D1", {'E', 'P', 'S', 'O', 'N', 0, 1, 0}, true, -1});
    c.push_back({"sigma", "SIGMA", "SIGMA fp", {'S', 'I', 'G', 'M', 'A', 0, 0, 0, 1, 0}, true, -1});
    // Names of the contexts made in loops.
    static std::vector<std::string> names;
    for (Context& k : c)
      if (!k.name[0]) {
        char n[48];
        if (!strncmp(k.make, "OLYMPUS", 7))
          snprintf(n, sizeof n, "olympus-%04X", k.subdir);
        else
          snprintf(n, sizeof n, "leica-%02X%02X%s", k.header[6], k.header[7], k.subdir ? "-sub" : "");
        names.push_back(n);
      }
    size_t i = 0;
    for (Context& k : c)
      if (!k.name[0]) k.name = names[i++].c_str();
    return c;
  }();
  return all;
}

NoteEntry entryOf(uint16_t tag, const Form& f, bool little) {
  return {tag, f.type, f.count, little ? f.value : swapped(f.value, f.unit)};
}

// The file of a context with the swept entry; without one (`swept` null),
// an entry of a tag no note knows stands in its place, so that the notes
// compared differ only in the swept entry.
std::vector<uint8_t> fileOf(const Context& k, const NoteEntry* swept) {
  const NoteEntry filler{0xFFF7, 3, 1, u16s(k.little, {1})};
  if (!swept) swept = &filler;
  const long long base_pos = k.base_from < 0 ? 0 : kLead + k.base_from;
  NoteBuilder outer(k.little);
  outer.header(k.header);
  for (const NoteEntry& e : k.before) outer.entry(e);
  if (!k.subdir) {
    outer.entry(*swept);
    for (const NoteEntry& e : k.after) outer.entry(e);
    std::vector<uint8_t> file((size_t)kLead, 0);
    file = cat(file, outer.build(kLead, base_pos));
    file.resize(file.size() + 64, 0);
    return file;
  }
  if (k.subdir == 0x3400) {
    // The sub-directory is the entry's value, the note's only value held
    // out of line: it stands right after the directory.
    long long at = kLead + (long long)k.header.size() + 2 + 12 * (long long)(k.before.size() + 1 + k.after.size()) + 4;
    at += at & 1;
    NoteBuilder inner(k.little);
    inner.entry(*swept);
    const std::vector<uint8_t> dir = inner.build(at, base_pos);
    outer.entry({k.subdir, 7, (uint32_t)dir.size(), dir});
    for (const NoteEntry& e : k.after) outer.entry(e);
    std::vector<uint8_t> file((size_t)kLead, 0);
    file = cat(file, outer.build(kLead, base_pos));
    file.resize(file.size() + 64, 0);
    return file;
  }
  // The sub-directory stands after the note; the note's entry points at it.
  NoteBuilder sized = outer;
  sized.entry({k.subdir, 13, 1, {}, true, 0});
  for (const NoteEntry& e : k.after) sized.entry(e);
  long long inner_pos = kLead + (long long)sized.build(kLead, base_pos).size();
  inner_pos += inner_pos & 1;
  outer.entry({k.subdir, 13, 1, {}, true, (uint32_t)(inner_pos - base_pos)});
  for (const NoteEntry& e : k.after) outer.entry(e);
  NoteBuilder inner(k.little);
  inner.entry(*swept);
  std::vector<uint8_t> file((size_t)kLead, 0);
  file = cat(file, outer.build(kLead, base_pos));
  file.resize((size_t)inner_pos, 0);
  file = cat(file, inner.build(inner_pos, base_pos));
  file.resize(file.size() + 64, 0);
  return file;
}

std::string outcomeOf(NoteRun& r, int error) {
  kmo::test::OutcomeDigest d;
  d.of(error);
  kmo::test::digestCorvidState(d, *r);
  return d.hex();
}

int parseFile(NoteRun& r, const Context& k) {
  return r.parse(kLead, k.base_from < 0 ? 0 : kLead + k.base_from);
}

// Every kParts-th context from `part` on, so that the shares run side by side.
constexpr size_t kParts = 12;

std::map<std::string, std::string> sweep(size_t part) {
  std::map<std::string, std::string> out;
  const std::vector<uint16_t> tags = sweptTags();
  const std::vector<Form> plain = plainForms(), nikon = nikonForms();
  char key[96];
  for (size_t ci = part; ci < contexts().size(); ci += kParts) {
    const Context& k = contexts()[ci];
    const size_t before = out.size();
    NoteRun r(fileOf(k, nullptr), k.make, k.model);
    const std::string quiet_outcome = outcomeOf(r, parseFile(r, k));
    kmo::test::OutcomeDigest quiet;
    for (uint16_t tag : tags) {
      kmo::test::OutcomeDigest all;
      bool acts = false;
      for (const Form& f : k.nikon_versions ? nikon : plain) {
        const NoteEntry e = entryOf(tag, f, k.little);
        r.reset(fileOf(k, &e));
        const std::string o = outcomeOf(r, parseFile(r, k));
        acts = acts || o != quiet_outcome;
        all.text(f.name.c_str(), 32), all.text(o.c_str(), 32);
      }
      if (acts) {
        snprintf(key, sizeof key, "%s %04X", k.name, tag);
        out[key] = all.hex();
      } else {
        quiet.of(tag);
      }
    }
    out[std::string(k.name) + " quiet"] = quiet.hex();
    // Beside the reference: the note reaches its maker's parser, so no
    // context sweeps a note that is never read.
    EXPECT_GT(out.size(), before + 1) << k.name << ": no tag acts";
  }
  return out;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/rawlib/makernotes/makernote_tag_sweep_snapshots.txt";
}

class MakernoteTagSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(MakernoteTagSweep, EveryTagInEveryFormReadsAsTheReferenceSays) {
  const std::map<std::string, std::string> now = sweep(GetParam());
  if (kmo::test::writeShareIfAsked("KMO_WRITE_MAKERNOTE_TAG_SWEEP", now, GetParam())) GTEST_SKIP() << "reference written";
  std::vector<std::string> prefixes;
  for (size_t ci = GetParam(); ci < contexts().size(); ci += kParts) prefixes.push_back(std::string(contexts()[ci].name) + " ");
  kmo::test::compareOutcomeShare(now, referencePath(), prefixes);
}

INSTANTIATE_TEST_SUITE_P(Shares, MakernoteTagSweep, ::testing::Range<size_t>(0, kParts));

}  // namespace

}  // namespace rawlib_makernote_tag_sweep_test
