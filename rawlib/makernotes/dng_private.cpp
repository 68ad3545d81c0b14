// Maker notes kept in DNG private data: written there directly by the
// maker's camera or software (source 1), or copied by a converter into a
// "MakN" block (source 2). The walk follows the camera-file dispatcher with
// its own header table, Olympus handling and Hasselblad tags.
#include <cctype>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"
#include "rawlib/makernotes/makernote_text.h"

using corvid_mn::head_is;
using corvid_mn::starts_with;
using corvid_mn::starts_with_ci;

namespace {

// Values that lie inside the entry itself (the only ones read from the
// notes of the older Olympus bodies).
bool olympus_inline_value(unsigned type, unsigned len) {
  // The four-byte value field sets the limits: four one-byte elements, two of the two-byte types 3
  // and 8, or one of the four-byte types 4 and 9. A rational (type 5) takes eight bytes, so even a
  // count of 1 does not fit. Types above 9 are refused at any count.
  if (len > 4 || type > 9 || type == 5) return false;
  if ((type == 3 || type == 8) && len > 2) return false;
  if ((type == 4 || type == 9) && len > 1) return false;
  return true;
}

// A model text is kept when it holds only letters, digits, blanks, "-" and
// "/" up to its end.
bool plain_model_text(const char* text, unsigned len) {
  for (unsigned i = 0; i < len && text[i]; i++) {
    // isalnum is undefined for negative values, which a plain char gives for bytes above 0x7F
    // where char is signed, hence the cast.
    const unsigned char c = (unsigned char)text[i];
    if (!isalnum(c) && c != ' ' && c != '-' && c != '/') return false;
  }
  // An empty text also ends here and counts as plain.
  return true;
}

}  // namespace

// Starts a walk with no parent; nested directories enter through the dispatcher instead and pass
// their enclosing walk.
void Corvid::parse_makernote_0xc634(long long base, int uptag, unsigned dng_writer) {
  makernote_0xc634_dispatch(base, (unsigned)uptag, dng_writer, nullptr);
}

void Corvid::makernote_0xc634_dispatch(long long base, unsigned uptag, unsigned makernote_source,
                                       const makernote_walk_t* parent) {
  Corvid_abstract_datastream* in = internal_data.input;
  const corvid_identity_t& id = imgdata.identity;
  makernote_count_call();
  // These two makes are handed over before anything is read, so their parsers get the stream
  // exactly where the caller left it.
  if (starts_with(id.make, "NIKON")) return parseNikonMakernote(base, (int)uptag, 2);
  if (starts_with_ci(id.make, "LEICA")) return parseLeicaMakernote(base, (int)uptag, 2);

  corvid_byte_order_guard keep(unpacker_data.byte_order);
  makernote_walk_t w{};
  w.base = base;
  w.source = makernote_source;
  w.parent = parent;
  w.fsize = in->size();
  const long long start = in->tell();
  unsigned char h[10] = {};
  // The zeroed buffer keeps the comparisons below defined after a short read. The stream is now
  // ten bytes into the block, and parseEpsonMakernote relies on that: it steps back two bytes to
  // find its entry count at offset 8.
  in->read(h, 1, 10);
  if (head_is(h, "EPSON", 6)) return parseEpsonMakernote(base, (int)uptag, 2);
  if (head_is(h, "SIGMA", 6)) return parseSigmaMakernote(base, (int)uptag, 0);

  const int entries_at = makernote_header(h, start, w, true);
  // Taken only after makernote_header has run, so the walk records the byte order in force for the
  // directory itself.
  w.order = unpacker_data.byte_order;
  w.dir_pos = start + entries_at;
  // Needs w.dir_pos and w.parent filled in, as together they tell where this directory and the
  // ones enclosing it lie.
  makernote_check_loop(w);
  in->seek(w.dir_pos, SEEK_SET);
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, w.base, makernote_rules())) return;
  // Must come before the loop, because makernote_0xc634_entry picks its branch by the flags set
  // here.
  makernote_0xc634_set_flags();
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    // The parent tag goes into the upper half, so equal numbers in different sub-directories stay
    // apart: entry 0x0100 under parent 0x2010 becomes 0x20100100, and with a parent of 0 it stays
    // 0x0100.
    const unsigned tag = e.tag | uptag << 16;
    ifd_report(true, tag, e, w.base);
    makernote_0xc634_entry(w, tag, e.type, e.count, e.next);
  }
  makernote_canon_done(w);
  makernote_sony_done(w);
}

void Corvid::makernote_0xc634_set_flags() {
  const char* make = imgdata.identity.make;
  const char* model = imgdata.identity.model;
  unpacker_data_t& u = unpacker_data;
  if (makernote_sony_make()) u.sony_makernote = 1;
  // Decided once: nested directories find the flag set and keep the old or new choice made by the
  // first call.
  if (!u.olympus_makernote &&
      (starts_with(make, "OLYMPUS") || starts_with(make, "OM Digi") ||
       (starts_with_ci(make, "CLAUSS") && starts_with_ci(model, "piX 5oo")))) {
    u.olympus_makernote = 1;
    const bool old_body = starts_with(model, "E-300") || starts_with(model, "E-330") ||
                          starts_with(model, "E-400") || starts_with(model, "E-500") ||
                          starts_with(model, "E-1");
    u.olympus_new_makernote = old_body ? 0 : 1;
  }
}

// The branches are tried in order and the first match takes the entry, so moving one changes which
// parser sees it. The stream stands at the entry's value when a branch is entered.
void Corvid::makernote_0xc634_entry(makernote_walk_t& w, unsigned tag, unsigned type,
                                    unsigned len, long long next) {
  const char* make = imgdata.identity.make;
  const char* model = imgdata.identity.model;
  if (starts_with(make, "Canon")) {
    // parseCanonMakernotes gets just the entries that makernote_canon_entry declines by returning
    // false.
    if (!makernote_canon_entry(w, tag, type, len)) parseCanonMakernotes(tag, type, len, 2);
  } else if (starts_with(make, "FUJI")) {
    parseFujiMakernotes(tag, type, len, 2);
  } else if (starts_with_ci(make, "Hasselblad") && !unpacker_data.sony_makernote) {
    makernote_0xc634_hasselblad(tag, type, len);
  } else if (unpacker_data.olympus_makernote) {
    makernote_0xc634_olympus(w, tag, type, len, next);
  } else if (starts_with(make, "PENTAX") || starts_with(model, "PENTAX") ||
             unpacker_data.pentax_ricoh_private) {
    parsePentaxMakernotes(w.base, tag, type, len, w.source);
  } else if (starts_with(make, "SAMSUNG")) {
    // The same make goes to different parsers by origin: a converter's copy (source 2) to
    // parseSamsungMakernotes, other sources to parsePentaxMakernotes.
    if (w.source == 2)
      parseSamsungMakernotes(w.base, tag, type, len, 2);
    else
      parsePentaxMakernotes(w.base, tag, type, len, w.source);
  } else if (unpacker_data.sony_makernote) {
    makernote_sony_entry(w, tag, type, len);
  }
}

void Corvid::makernote_0xc634_hasselblad(unsigned tag, unsigned type, unsigned len) {
  corvid_hasselblad_makernotes_t& hb = imgdata.makernotes.hasselblad;
  switch (tag) {
    case 17: hb.sensor_code = (int)getint((int)type); break;
    case 21:
      if (type != 2) break;
      stread(hb.makernote_model, len < sizeof hb.makernote_model ? len : sizeof hb.makernote_model,
             internal_data.input);
      // A refused text is emptied, which also switches off tags 42 and 49 below. Both need a
      // model, so tag 21 has to come before them in the directory.
      if (!plain_model_text(hb.makernote_model, len)) hb.makernote_model[0] = 0;
      break;
    case 22: hb.coating_code = (int)getint((int)type); break;
    case 42:
      if (type == 10 && len == 12 && hb.makernote_model[0])
        for (double& v : hb.tag42_values) v = getreal((int)type);
      break;
    case 49:
      if (!hb.makernote_model[0]) break;
      hb.tag49_values[0] = (int)getint((int)type);
      hb.tag49_values[1] = (int)getint((int)type);
      break;
    default: break;
  }
}

// Olympus sub-directories are followed through the offset in the entry's
// value field whatever their type; the notes of the older bodies hand only
// the values held inside their entries to the Olympus parser.
void Corvid::makernote_0xc634_olympus(makernote_walk_t& w, unsigned tag, unsigned type,
                                      unsigned len, long long next) {
  Corvid_abstract_datastream* in = internal_data.input;
  // Kept because following a sub-directory moves the stream, while parseOlympusMakernotes
  // afterwards expects it at this entry's value.
  const long long value_pos = in->tell();
  if (is_olympus_subdir(tag)) {
    // next is the position just behind the entry, so the four-byte value field starts at next - 4.
    // An entry ending at 112 has its offset at 108; with a base of 1000, an offset of 500 leads to
    // 1500.
    in->seek(next - 4, SEEK_SET);
    in->seek(w.base + get4(), SEEK_SET);
    // This recursion runs the whole dispatcher again, header check included. Passing &w links the
    // walks; w stays alive on this stack frame until the nested call returns.
    makernote_0xc634_dispatch(w.base, tag, w.source, &w);
    in->seek(value_pos, SEEK_SET);
  }
  // Reached for sub-directory entries too, so the parser can still see the entry itself after its
  // contents were walked.
  if (unpacker_data.olympus_new_makernote || olympus_inline_value(type, len))
    parseOlympusMakernotes(w.base, tag, type, len, 2);
}
