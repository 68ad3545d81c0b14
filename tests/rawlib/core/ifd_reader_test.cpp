// The shared directory walk: entry-count rules, skipped entries, byte order,
// the end of the data, and the same walk over a block of bytes in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "rawlib/makernotes/checked_buffer.h"

namespace ifd_reader_test {

namespace {

using Bytes = std::vector<uint8_t>;

struct Entry {
  uint16_t tag, type;
  uint32_t count, field;
};

void put16(Bytes& b, unsigned v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A little-endian directory at offset 0: the count, then the entries.
Bytes directory(unsigned count, const std::vector<Entry>& entries, size_t pad = 64) {
  Bytes b;
  put16(b, count);
  for (const Entry& e : entries) {
    put16(b, e.tag);
    put16(b, e.type);
    put32(b, e.count);
    put32(b, e.field);
  }
  b.resize(b.size() + pad, 0);
  return b;
}

struct Walk {
  Bytes bytes;
  std::unique_ptr<Corvid_abstract_datastream> stream;
  Corvid c{2};
  std::vector<corvid_ifd_entry_t> seen;
  bool began = false;
  int error = 0;
  long long end = -1;
  // Over the bytes in memory, or with `path` over a file of them.
  Walk(Bytes b, const corvid_ifd_rules_t& rules, short order = 0x4949,
       void (*handler)(Corvid&, const corvid_ifd_entry_t&) = nullptr, const std::string& path = {})
      : bytes(std::move(b)) {
    if (path.empty()) {
      stream = std::make_unique<Corvid_buffer_datastream>(bytes.data(), bytes.size());
    } else {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  (std::streamsize)bytes.size());
      stream = std::make_unique<Corvid_bigfile_datastream>(path.c_str());
    }
    c.internal_data.input = stream.get();
    c.unpacker_data.byte_order = order;
    try {
      corvid_ifd_walk_t dir;
      began = c.ifd_begin(dir, 0, rules);
      if (began)
        for (corvid_ifd_entry_t e; c.ifd_next(dir, e);) {
          seen.push_back(e);
          if (handler) handler(c, e);
        }
      end = stream->tell();
    } catch (Corvid_exceptions kind) {
      error = kind;
    }
  }
  ~Walk() { c.internal_data.input = nullptr; }
};

TEST(IfdWalk, EntryCountRules) {
  const std::vector<Entry> three = {{1, 3, 1, 7}, {2, 3, 1, 8}, {3, 3, 1, 9}};
  struct Case {
    const char* what;
    unsigned min, max;
    bool clamp;
    bool began;
    size_t walked;
  } cases[] = {
      {"inside the limits", 1, 4, false, true, 3},
      {"exactly the minimum", 3, 10, false, true, 3},
      {"exactly the maximum", 0, 3, false, true, 3},
      {"more than the maximum", 0, 2, false, false, 0},
      {"clamped to the maximum", 0, 2, true, true, 2},
      {"fewer than the minimum", 4, 10, false, false, 0},
  };
  // The walk over the file and the walk over a block in memory keep the
  // same rules.
  Bytes b = directory(3, three);
  checked_buffer_t buf(0x4949, b.data(), (int)b.size());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    corvid_ifd_rules_t rules;
    rules.min_entries = k.min;
    rules.max_entries = k.max;
    rules.clamp_entries = k.clamp;
    Walk w(b, rules);
    EXPECT_EQ(w.error, 0);
    EXPECT_EQ(w.began, k.began);
    ASSERT_EQ(w.seen.size(), k.walked);
    for (size_t i = 0; i < w.seen.size(); i++) EXPECT_EQ(w.seen[i].tag, i + 1);

    corvid_block_ifd_walk<checked_buffer_t> block(buf, 0, rules);
    EXPECT_EQ(block.begin(0), k.began);
    std::vector<unsigned> tags;
    int unit = 0;
    if (k.began)
      for (corvid_ifd_entry_t e; block.next(e, unit);) tags.push_back(e.tag);
    ASSERT_EQ(tags.size(), k.walked);
    for (size_t i = 0; i < tags.size(); i++) EXPECT_EQ(tags[i], i + 1);
    if (k.began) EXPECT_EQ(block.position(), 2 + 12 * (long long)k.walked);
  }
}

TEST(IfdWalk, EntriesThatCannotBeReadAreSkipped) {
  // Values: inline, out of line inside the file, 500 bytes that would end
  // past twice the file's size, and a count above the limit.
  const std::vector<Entry> entries = {
      {1, 3, 2, 0x00090008}, {2, 4, 3, 40}, {3, 1, 500, 0x7FFFFFF0}, {4, 1, 60, 40}};
  corvid_ifd_rules_t rules;
  rules.max_count = 50;
  Walk w(directory(4, entries), rules);
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[0].tag, 1u);
  EXPECT_EQ(w.seen[0].value_pos, 2 + 8);  // the value field itself
  EXPECT_EQ(w.seen[0].field_pos, 2 + 8);
  EXPECT_EQ(w.seen[1].tag, 2u);
  EXPECT_EQ(w.seen[1].value_pos, 40);  // where the offset points
  EXPECT_EQ(w.seen[1].field_pos, 2 + 12 + 8);
  EXPECT_EQ(w.seen[1].next, 2 + 24);
  // After the walk the stream stands past the last entry.
  EXPECT_EQ(w.end, 2 + 4 * 12);

  // Without the limits every entry is handed over.
  corvid_ifd_rules_t none;
  none.skip_far_values = false;
  Walk all(directory(4, entries), none);
  EXPECT_EQ(all.seen.size(), 4u);
}

// The limits on one entry, on each side: a value count at the limit is
// kept and one past it skipped, in both walks; a far value is trusted up to
// eight values, and up to an end at exactly twice the data's size.
TEST(IfdWalk, EntryLimitsKeepTheValueAtTheLimit) {
  const std::vector<Entry> counts = {{1, 1, 4, 0}, {2, 1, 5, 20}, {3, 1, 6, 20}};
  corvid_ifd_rules_t rules;
  rules.max_count = 5;
  Bytes b = directory(3, counts);
  Walk w(b, rules);
  ASSERT_EQ(w.seen.size(), 2u);
  EXPECT_EQ(w.seen[0].tag, 1u);
  EXPECT_EQ(w.seen[1].tag, 2u);
  checked_buffer_t buf(0x4949, b.data(), (int)b.size());
  corvid_block_ifd_walk<checked_buffer_t> block(buf, 0, rules);
  ASSERT_TRUE(block.begin(0));
  std::vector<unsigned> tags;
  int unit = 0;
  for (corvid_ifd_entry_t e; block.next(e, unit);) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<unsigned>{1, 2}));

  // The data is 2 + 4 * 12 + 64 = 114 bytes long. In memory an offset past
  // its end puts the value at the end; in a file the value stays where the
  // offset points.
  const uint32_t size = 2 + 4 * 12 + 64;
  const std::vector<Entry> in_memory = {
      {1, 1, 8, 0x7FFFFFF0}, {2, 1, size, 0x7FFFFFF0}, {3, 1, size + 1, 0x7FFFFFF0}, {4, 1, 1, 0}};
  Walk m(directory(4, in_memory), corvid_ifd_rules_t{});
  ASSERT_EQ(m.seen.size(), 3u);
  EXPECT_EQ(m.seen[1].tag, 2u);
  EXPECT_EQ(m.seen[2].tag, 4u);
  const std::vector<Entry> in_file = {
      {1, 1, 8, 0x7FFFFFF0}, {2, 1, 9, 0x7FFFFFF0}, {3, 1, 9, 2 * size - 9}, {4, 1, 9, 2 * size - 8}};
  const std::string path = testing::TempDir() + "ifd_walk_far_values.bin";
  Walk f(directory(4, in_file), corvid_ifd_rules_t{}, 0x4949, nullptr, path);
  std::remove(path.c_str());
  ASSERT_EQ(f.seen.size(), 2u);
  EXPECT_EQ(f.seen[0].tag, 1u);
  EXPECT_EQ(f.seen[1].tag, 3u);
}

TEST(IfdWalk, HandlersMayMoveTheStreamAndChangeTheByteOrder) {
  const std::vector<Entry> entries = {{0x0100, 3, 1, 5}, {0x0200, 3, 1, 6}};
  auto wander = [](Corvid& c, const corvid_ifd_entry_t&) {
    c.internal_data.input->seek(1, SEEK_SET);
    c.unpacker_data.byte_order = 0x4D4D;
  };
  corvid_ifd_rules_t rules;
  rules.skip_far_values = false;  // the second entry's count reads as 2^24 big-endian
  Walk loose(directory(2, entries), rules, 0x4949, wander);
  ASSERT_EQ(loose.seen.size(), 2u);
  EXPECT_EQ(loose.seen[1].tag, 0x0002u);  // read big-endian after the first handler
  rules.keep_order = true;
  Walk kept(directory(2, entries), rules, 0x4949, wander);
  ASSERT_EQ(kept.seen.size(), 2u);
  EXPECT_EQ(kept.seen[1].tag, 0x0200u);
}

TEST(IfdWalk, EntryCountPastTheDataFailsOrEndsQuietly) {
  // Five entries announced, two present.
  Bytes b = directory(5, {{1, 3, 1, 0}, {2, 3, 1, 0}}, 0);
  corvid_ifd_rules_t rules;
  Walk strict(b, rules);
  EXPECT_EQ(strict.error, CORVID_EXC_END_OF_DATA);
  EXPECT_EQ(strict.seen.size(), 2u);
  rules.quiet_end = true;
  Walk quiet(b, rules);
  EXPECT_EQ(quiet.error, 0);
  EXPECT_EQ(quiet.seen.size(), 2u);
}

TEST(IfdWalk, BlockWalkSkipsOrStopsAtADamagedEntry) {
  // A value of 8 shorts stored past the block's end, between two good ones.
  Bytes b = directory(3, {{1, 3, 1, 1}, {2, 3, 8, 1000}, {3, 3, 1, 3}}, 8);
  checked_buffer_t buf(0x4949, b.data(), (int)b.size());
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stops" : "skips");
    corvid_ifd_rules_t rules;
    rules.quiet_end = stop;
    corvid_block_ifd_walk<checked_buffer_t> walk(buf, 0, rules);
    ASSERT_TRUE(walk.begin(0));
    std::vector<unsigned> tags;
    int unit = 0;
    for (corvid_ifd_entry_t e; walk.next(e, unit);) tags.push_back(e.tag);
    const std::vector<unsigned> expected = stop ? std::vector<unsigned>{1} : std::vector<unsigned>{1, 3};
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(walk.failed(), stop);
  }
}

}  // namespace

}  // namespace ifd_reader_test

namespace ifd_reader_test {
namespace {

// A walk begun again at another directory reads that directory from its
// first entry, whatever the earlier walk had reached.
TEST(IfdWalk, AWalkBegunAgainStartsAtItsNewDirectory) {
  Bytes b = directory(2, {{1, 3, 1, 7}, {2, 3, 1, 8}}, 0);
  const long long second = (long long)b.size();
  const Bytes more = directory(3, {{5, 3, 1, 1}, {6, 3, 1, 2}, {7, 3, 1, 3}}, 16);
  b.insert(b.end(), more.begin(), more.end());
  Corvid c{2};
  Corvid_buffer_datastream stream(b.data(), b.size());
  c.internal_data.input = &stream;
  c.unpacker_data.byte_order = 0x4949;
  corvid_ifd_walk_t dir;
  std::vector<unsigned> tags;
  ASSERT_TRUE(c.ifd_begin(dir, 0, corvid_ifd_rules_t{}));
  for (corvid_ifd_entry_t e; c.ifd_next(dir, e);) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<unsigned>{1, 2}));
  stream.seek(second, SEEK_SET);
  tags.clear();
  ASSERT_TRUE(c.ifd_begin(dir, 0, corvid_ifd_rules_t{}));
  for (corvid_ifd_entry_t e; c.ifd_next(dir, e);) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<unsigned>{5, 6, 7}));
  c.internal_data.input = nullptr;
}

}  // namespace
}  // namespace ifd_reader_test
