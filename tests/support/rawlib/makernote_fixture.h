#pragma once
// Maker-note fixtures: a note builder (header bytes, a directory of entries
// in either byte order, out-of-line values after it) and a runner that hands
// a note to one of the two maker-note dispatchers of a Corvid and records
// every entry that reaches the maker-note callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/corvid.h"

namespace kmo::test {

// Value bytes in a byte order.
std::vector<uint8_t> u16s(bool little, const std::vector<uint16_t>& values);
std::vector<uint8_t> u32s(bool little, const std::vector<uint32_t>& values);
std::vector<uint8_t> bytesOf(const std::string& text);  // no terminator added

struct NoteEntry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  std::vector<uint8_t> value;  // file order; above 4 bytes stored out of line
  // When set, the 4-byte value field holds this offset as it stands (an
  // entry pointing anywhere, e.g. back into its own note).
  bool raw_field = false;
  uint32_t field = 0;
};

class NoteBuilder {
 public:
  explicit NoteBuilder(bool little) : little_(little) {}
  NoteBuilder& header(std::vector<uint8_t> bytes);
  NoteBuilder& entry(NoteEntry e);
  // The note's bytes when its first byte stands at `note_pos` in the file
  // and its offsets count from `base_pos`; the entry count follows the
  // header bytes.
  std::vector<uint8_t> build(long long note_pos, long long base_pos) const;
  bool little() const { return little_; }

 private:
  bool little_;
  std::vector<uint8_t> header_;
  std::vector<NoteEntry> entries_;
};

// A file: `lead` bytes of filler, then the note.
std::vector<uint8_t> placeNote(const NoteBuilder& note, long long lead, long long base_pos);

struct SeenEntry {
  unsigned tag, type, count;
  unsigned order;
  long long base;
};

class NoteRun {
 public:
  explicit NoteRun(std::vector<uint8_t> file, const std::string& make = "",
                   const std::string& model = "");
  // Starts over on another file with the same make and model: the object
  // is recycled, the records of the callback are cleared.
  void reset(std::vector<uint8_t> file);
  // Runs the camera-file dispatcher (parent tag 0) with the stream at
  // `pos`; returns the error kind raised (0 for none).
  int parse(long long pos, long long base, short caller_order = 0x4949);
  // Runs the private-data dispatcher.
  int parse0xc634(long long pos, long long base, unsigned source, short caller_order = 0x4949);

  Corvid& operator*() { return *c_; }
  Corvid* operator->() { return c_.get(); }
  const std::vector<SeenEntry>& seen() const { return seen_; }
  int topLevelCount() const;  // entries whose tag has no parent tag
  bool sawTag(unsigned tag) const;

 private:
  int run(const std::function<void()>& body, long long pos, short caller_order);
  static void record(void* ctx, int tag, int type, int len, unsigned ord, void*, long long);
  void open();
  std::vector<uint8_t> file_;
  std::string make_, model_;
  std::unique_ptr<Corvid> c_;
  std::vector<SeenEntry> seen_;
};

// The bytes of a followed by those of b.
inline std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace kmo::test
