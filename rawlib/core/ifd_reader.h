#pragma once
// The one walk over a TIFF-style directory: a 16-bit entry count, then
// 12-byte entries of tag, type, value count and the value itself or its
// offset. Every directory of the library (TIFF, EXIF, GPS,
// interoperability, the maker notes and the private blocks) is walked by
// Corvid::ifd_begin / Corvid::ifd_next with the rules below, so the guards
// on counts, offsets and the end of the data are written once.
//
//   corvid_ifd_walk_t dir;
//   if (!ifd_begin(dir, base, rules)) return;       // count refused
//   for (corvid_ifd_entry_t e; ifd_next(dir, e);) {  // stream at the value
//     ...                                             // may seek anywhere
//   }
//
// Before each entry the walk seeks back to the entry after the previous
// one, so a handler may move the stream freely; after the last entry the
// stream stands past the directory's entries.

// What a walk refuses or skips.
struct corvid_ifd_rules_t {
  // A directory whose entry count lies outside [min_entries, max_entries]
  // is not walked, unless clamp_entries is set: then only the first
  // max_entries entries are.
  unsigned min_entries = 0;
  unsigned max_entries = 0xFFFF;
  bool clamp_entries = false;
  // Entries whose value count is larger are skipped.
  unsigned max_count = 0xFFFFFFFFu;
  // Entries of more than 8 values whose value would end past twice the
  // data's size are skipped (the value offset is not trusted).
  bool skip_far_values = true;
  // The directory's byte order is set again before each entry, so that a
  // handler that changes it cannot change how the next entry is read.
  bool keep_order = false;
  // An entry that does not fit in the rest of the data ends the walk
  // quietly; otherwise reading it fails with an end-of-data error.
  bool quiet_end = false;
};

// One entry as handed to the caller; the stream stands at value_pos.
struct corvid_ifd_entry_t {
  unsigned tag, type, count;
  long long value_pos;  // the value itself, or where its offset points
  long long field_pos;  // the entry's 4-byte value-or-offset field
  long long next;       // the entry after this one
};

// A walk in progress.
struct corvid_ifd_walk_t {
  long long base = 0;  // added to value offsets
  corvid_ifd_rules_t rules;
  unsigned entries = 0;  // entries to walk (after clamping)
  unsigned done = 0;
  long long next = -1;  // where the next entry starts; -1 before the first
  short order = 0;
};

// The same walk over a directory held in a block of bytes already taken
// out of the file (a deciphered private block). `Block` reads one entry
// with tiff_sget(save, offset, ...) as checked_buffer_t does: 0 read, a
// negative value when the entry or its value does not fit in the block.
// Such an entry is skipped, or with quiet_end ends the walk (failed()).
// value_pos is an offset into the block.
template <typename Block>
class corvid_block_ifd_walk {
 public:
  corvid_block_ifd_walk(const Block& block, unsigned save, const corvid_ifd_rules_t& rules)
      : block_(block), save_(save), rules_(rules) {}

  // Reads the entry count at offset `at` of the block; false when the
  // rules refuse it.
  bool begin(long long at) {
    unsigned entries = block_.sget2((int)at);
    at_ = at + 2;
    if (entries < rules_.min_entries) return false;
    if (entries > rules_.max_entries) {
      if (!rules_.clamp_entries) return false;
      entries = rules_.max_entries;
    }
    entries_ = entries;
    return true;
  }

  // The next entry the rules keep, and its value's unit size in bytes.
  bool next(corvid_ifd_entry_t& e, int& unit) {
    while (done_ < entries_) {
      const long long entry = at_;
      done_++;
      long long value = 0;
      if (block_.tiff_sget(save_, at_, &e.tag, &e.type, &value, &e.count, &unit) < 0) {
        if (rules_.quiet_end) {
          failed_ = true;
          return false;
        }
        at_ = entry + 12;
        continue;
      }
      e.value_pos = value;
      e.field_pos = entry + 8;
      e.next = at_;
      if (e.count > rules_.max_count) continue;
      return true;
    }
    return false;
  }

  bool failed() const { return failed_; }
  // Where the walk stands: past the last entry read.
  long long position() const { return at_; }

 private:
  const Block& block_;
  unsigned save_;
  corvid_ifd_rules_t rules_;
  long long at_ = 0;
  unsigned entries_ = 0, done_ = 0;
  bool failed_ = false;
};
