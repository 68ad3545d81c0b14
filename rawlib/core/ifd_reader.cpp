// The shared directory walk (see ifd_reader.h).
#include "rawlib/core/ifd_reader.h"

#include "rawlib/core/corvid_class.h"

// Walks a directory one entry at a time, with all progress held in the caller's corvid_ifd_walk_t.
// ifd_begin reads the count at the current stream position and applies the limits; ifd_next then
// returns each accepted entry with the stream at its value. ifd_report can pass such an entry to a
// user callback.
bool Corvid::ifd_begin(corvid_ifd_walk_t& w, long long base, const corvid_ifd_rules_t& rules) {
  w.base = base;
  w.rules = rules;
  w.done = 0;
  w.next = -1;
  w.order = unpacker_data.byte_order;
  unsigned entries = get2();
  if (entries < rules.min_entries) return false;
  if (entries > rules.max_entries) {
    if (!rules.clamp_entries) return false;
    entries = rules.max_entries;
  }
  w.entries = entries;
  return true;
}

bool Corvid::ifd_next(corvid_ifd_walk_t& w, corvid_ifd_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  while (true) {
    // Seeking before the end test leaves the stream past the last entry when the walk finishes.
    if (w.next >= 0) in->seek(w.next, SEEK_SET);
    if (w.done >= w.entries) return false;
    if (w.rules.keep_order) unpacker_data.byte_order = w.order;
    if (w.rules.quiet_end && in->size() - in->tell() < 12) return false;
    // Counted before the skips below, so refused entries also use up the total and the loop must
    // end.
    w.done++;
    long long next;
    tiff_get(w.base, &e.tag, &e.type, &e.count, &next);
    w.next = next;
    e.next = next;
    e.field_pos = next - 4;
    e.value_pos = in->tell();
    if (e.count > w.rules.max_count) continue;
    if (w.rules.skip_far_values && e.count > 8 && e.value_pos + (long long)e.count > 2 * in->size())
      continue;
    return true;
  }
}

void Corvid::ifd_report(bool maker_note, unsigned tag, const corvid_ifd_entry_t& e, long long base) {
  const corvid_exif_parser_callback_t cb = maker_note ? callbacks.makernotes_cb : callbacks.exif_cb;
  if (!cb) return;
  void* data = maker_note ? callbacks.makernotesparser_data : callbacks.exifparser_data;
  Corvid_abstract_datastream* in = internal_data.input;
  cb(data, (int)tag, (int)e.type, (int)e.count, (unsigned)unpacker_data.byte_order, in, base);
  // The callback may have moved the stream; the caller still expects it at the value.
  in->seek(e.value_pos, SEEK_SET);
}
