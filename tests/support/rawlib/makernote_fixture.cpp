/*
 * Builds maker-note bytes and runs a Corvid's maker-note parsers over them, keeping a record of
 * each callback. NoteBuilder lays out header, directory and values for a given position in the
 * file, and placeNote() puts the result at that position. NoteRun owns the file bytes and the
 * Corvid reading them; its records pile up over several parse calls until reset() clears them.
 */
#include "tests/support/rawlib/makernote_fixture.h"

#include <cstring>

namespace kmo::test {

std::vector<uint8_t> u16s(bool little, const std::vector<uint16_t>& values) {
  std::vector<uint8_t> out;
  for (uint16_t v : values) {
    const uint8_t lo = v & 0xFF, hi = v >> 8;
    out.push_back(little ? lo : hi);
    out.push_back(little ? hi : lo);
  }
  return out;
}

std::vector<uint8_t> u32s(bool little, const std::vector<uint32_t>& values) {
  std::vector<uint8_t> out;
  for (uint32_t v : values)
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (little ? 8 * i : 24 - 8 * i)));
  return out;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

NoteBuilder& NoteBuilder::header(std::vector<uint8_t> bytes) {
  header_ = std::move(bytes);
  return *this;
}

NoteBuilder& NoteBuilder::entry(NoteEntry e) {
  entries_.push_back(std::move(e));
  return *this;
}

// Writes the directory in two stages: its space is reserved first, then each entry is filled in
// while long values are appended behind it. The count is stored as given and not compared with the
// value's size, so a test can make the two disagree.
std::vector<uint8_t> NoteBuilder::build(long long note_pos, long long base_pos) const {
  std::vector<uint8_t> out = header_;
  auto append = [&](const std::vector<uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); };
  append(u16s(little_, {(uint16_t)entries_.size()}));
  // Kept as an index because appending values may reallocate out.
  const size_t dir = out.size();
  // 12 bytes an entry, then four zero bytes where a directory holds the offset of the next one.
  out.resize(dir + 12 * entries_.size() + 4, 0);
  for (size_t i = 0; i < entries_.size(); i++) {
    const NoteEntry& e = entries_[i];
    std::vector<uint8_t> head = u16s(little_, {e.tag, e.type});
    const std::vector<uint8_t> count = u32s(little_, {e.count});
    head.insert(head.end(), count.begin(), count.end());
    std::vector<uint8_t> field(4, 0);
    if (e.raw_field) {
      field = u32s(little_, {e.field});
    } else if (e.value.size() <= 4) {
      std::copy(e.value.begin(), e.value.end(), field.begin());
    } else {
      // Values start at an even distance from the note's first byte; in the file they are even
      // only if note_pos is.
      if (out.size() & 1) out.push_back(0);
      // With no header and one entry, the first long value stands at 2 + 12 + 4 = 18. For a note
      // at 100 the field holds 118 when base_pos is 0, and 18 when it is 100.
      field = u32s(little_, {(uint32_t)(note_pos + (long long)out.size() - base_pos)});
      append(e.value);
    }
    head.insert(head.end(), field.begin(), field.end());
    std::copy(head.begin(), head.end(), out.begin() + (long)(dir + 12 * i));
  }
  return out;
}

std::vector<uint8_t> placeNote(const NoteBuilder& note, long long lead, long long base_pos) {
  std::vector<uint8_t> file((size_t)lead, 0);
  // lead is both the filler's length and the note's position, which keeps the stored offsets true.
  const std::vector<uint8_t> bytes = note.build(lead, base_pos);
  file.insert(file.end(), bytes.begin(), bytes.end());
  file.resize(file.size() + 64, 0);  // room after the note, as in a real file
  return file;
}

NoteRun::NoteRun(std::vector<uint8_t> file, const std::string& make, const std::string& model)
    : file_(std::move(file)), make_(make), model_(model), c_(std::make_unique<Corvid>()) {
  open();
  // The handler keeps this object's address, so a NoteRun must not be moved. It is set once;
  // reset() does not repeat it.
  c_->set_makernotes_handler(&NoteRun::record, this);
}

void NoteRun::reset(std::vector<uint8_t> file) {
  // The new bytes have to be in place before open(), which gives the stream a pointer into file_.
  file_ = std::move(file);
  seen_.clear();
  open();
}

void NoteRun::open() {
  c_->recycle();
  c_->internal_data.input = new Corvid_buffer_datastream(file_.data(), file_.size());
  c_->internal_data.input_internal = 1;
  // Set after recycle() so that the names belong to the new run. A name too long is cut, and the
  // field's last byte is not written here.
  strncpy(c_->imgdata.identity.make, make_.c_str(), sizeof c_->imgdata.identity.make - 1);
  strncpy(c_->imgdata.identity.model, model_.c_str(), sizeof c_->imgdata.identity.model - 1);
}

void NoteRun::record(void* ctx, int tag, int type, int len, unsigned ord, void*, long long base) {
  static_cast<NoteRun*>(ctx)->seen_.push_back(
      {(unsigned)tag, (unsigned)type, (unsigned)len, ord, base});
}

int NoteRun::run(const std::function<void()>& body, long long pos, short caller_order) {
  // Set before each run, so an order left by an earlier parse does not carry over. Only
  // Corvid_exceptions become a return value; other exceptions pass through to the test.
  c_->unpacker_data.byte_order = caller_order;
  c_->internal_data.input->seek(pos, SEEK_SET);
  try {
    body();
  } catch (Corvid_exceptions kind) {
    return kind;
  }
  return 0;
}

int NoteRun::parse(long long pos, long long base, short caller_order) {
  return run([&] { c_->parse_makernote(base, 0); }, pos, caller_order);
}

int NoteRun::parse0xc634(long long pos, long long base, unsigned source, short caller_order) {
  return run([&] { c_->parse_makernote_0xc634(base, 0, source); }, pos, caller_order);
}

int NoteRun::topLevelCount() const {
  int n = 0;
  // The upper 16 bits of a recorded tag hold the parent tag: 0x00200005 is entry 5 under 0x20 and
  // is not counted.
  for (const SeenEntry& e : seen_) n += (e.tag >> 16) == 0;
  return n;
}

// Compares the whole value, so a nested entry is found only with its parent in the upper half.
bool NoteRun::sawTag(unsigned tag) const {
  for (const SeenEntry& e : seen_)
    if (e.tag == tag) return true;
  return false;
}

}  // namespace kmo::test
