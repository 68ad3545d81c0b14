// CR3 container: ISO base-media boxes with the CRX raw track, JPEG preview
// tracks, timed metadata (CTMD) and Canon's TIFF-coded metadata blocks.
#include <cstring>
#include <utility>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_tags.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

// Reads a CR3 file by walking its nested boxes and then choosing what to decode. parseCR3 calls
// itself for each box it enters and appends the box's four-character type to a shared path string;
// the handlers match on that path to fill crx_header, the thumbnail list and the metadata.
// selectCRXTrack depends on those tables, so it must run after the walk and before parseCR3_Free.
// It picks the track and frame, has parseCR3_CTMD read the timed metadata and sets the data
// position, size and loader.
enum { kContainer = 1, kLeaf = 2, kSpecial = 3 };

// kind holds the enum values above. The walk enters a kContainer box by default; kLeaf and
// kSpecial boxes are both stepped over unless a handler sets skip.
struct cr3_box_kind_t {
  const char type[5];
  int kind;
};

const cr3_box_kind_t kBoxKinds[] = {
    {"dinf", 1}, {"edts", 1}, {"fiin", 1}, {"ipro", 1}, {"iprp", 1}, {"mdia", 1}, {"meco", 1},
    {"mere", 1}, {"mfra", 1}, {"minf", 1}, {"moof", 1}, {"moov", 1}, {"mvex", 1}, {"paen", 1},
    {"schi", 1}, {"sinf", 1}, {"skip", 1}, {"stbl", 1}, {"stsd", 1}, {"strk", 1}, {"tapt", 1},
    {"traf", 1}, {"trak", 1}, {"CCTP", 1}, {"CRAW", 1},
    {"cdsc", 2}, {"colr", 2}, {"dimg", 2}, {"free", 2}, {"frma", 2}, {"ftyp", 2}, {"hdlr", 2},
    {"hvcC", 2}, {"iinf", 2}, {"iloc", 2}, {"infe", 2}, {"ipco", 2}, {"ipma", 2}, {"iref", 2},
    {"irot", 2}, {"ispe", 2}, {"meta", 2}, {"mvhd", 2}, {"pitm", 2}, {"pixi", 2}, {"schm", 2},
    {"thmb", 2}, {"tkhd", 2}, {"url ", 2}, {"urn ", 2}, {"JPEG", 2}, {"CDI1", 2}, {"CMP1", 2},
    {"CNCV", 2}, {"CCDT", 2}, {"CTBO", 2}, {"CMT1", 2}, {"CMT2", 2}, {"CMT3", 2}, {"CMT4", 2},
    {"CNOP", 2}, {"THMB", 2}, {"co64", 2}, {"mdat", 2}, {"mdhd", 2}, {"nmhd", 2}, {"stsc", 2},
    {"stsz", 2}, {"stts", 2}, {"vmhd", 2},
    {"dref", 3}, {"uuid", 3},
};

// Compares exactly four bytes, so type needs no terminator. Zero means the type is not in the
// table, which parseCR3 turns into status 1.
int box_kind(const char* type) {
  for (const auto& k : kBoxKinds)
    if (!memcmp(k.type, type, 4)) return k.kind;
  return 0;
}

// A uuid box is told apart by the 16 bytes that open its content. The first two values are matched
// at top level by cr3_uuid_box, the third below moov by parseCR3.
const unsigned char kUuidXmp[16] = {0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                                    0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};
const unsigned char kUuidPreview[16] = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                                        0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
const unsigned char kUuidCanon[16] = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                      0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

// Upper bound on entries in a sample table. It is tested before the table is allocated, so a
// damaged count cannot ask for a huge block.
const long long kTableLimit = 1000000;

unsigned be16(const unsigned char* p) { return (unsigned)p[0] << 8 | p[1]; }

// Where a walk of one level stands; restores nesting, path and byte order
// on every way out.
struct cr3_level_t {
  // nesting and order refer to the caller's variables, so the destructor changes the walk's shared
  // state; saved_order alone is a copy, taken before the walk switches byte order.
  short& nesting;
  char* path;
  short& order;
  short saved_order;
  cr3_level_t(short& n, char* p, short& o) : nesting(n), path(p), order(o), saved_order(o) {}
  ~cr3_level_t() {
    // Cuts this level's type off the path. The range test matters when the depth limit was hit:
    // nesting is then 32, nothing was appended, and only the count has to be undone.
    if (nesting >= 0 && nesting < 32) path[4 * nesting] = 0;
    nesting--;
    order = saved_order;
  }
};

}  // namespace

// Zeroes the table pointers without releasing them and resets crx_track_last, which parseCR3_Free
// uses as its bound. Tables still held must therefore be freed before this call.
void Corvid::cr3_reset() {
  memset(crx_header, 0, sizeof crx_header);
  crx_track_selected = -1;
  crx_track_last = -1;
  cr3_cmt1_length = cr3_cmt2_length = 0;
  cr3_ctmd_parsed = 0;
}

// Visits the tracks up to crx_track_last, then sets it to -1, so a second call does nothing. The
// counts are zeroed with the tables because selectCRXFrame uses them as bounds.
void Corvid::parseCR3_Free() {
  for (int i = 0; i <= crx_track_last && i < CORVID_CRX_TRACKS; i++) {
    crx_data_header_t& h = crx_header[i];
    corvid_drop(*this, h.sample_to_chunk);
    corvid_drop(*this, h.chunk_offsets);
    corvid_drop(*this, h.sample_sizes);
    h.sample_to_chunk_count = h.sample_count = h.uniform_sample_size = h.chunk_count = 0;
  }
  crx_track_last = -1;
}

// Keeps at most eight entries and drops one whose offset is already listed, so the first report of
// an image wins along with its dimensions.
void Corvid::cr3_add_thumbnail(long long offset, unsigned length, unsigned width,
                               unsigned height) {
  corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  if (list.count >= 8) return;
  for (int i = 0; i < list.count; i++)
    if (list.items[i].offset == offset) return;
  corvid_thumbnail_item_t& t = list.items[list.count++];
  t.internal_format = 4;
  t.length = length;
  t.flip = 0xFFFF;
  t.misc = 104;  // 8 bits, 3 samples
  t.width = (unsigned short)width;
  t.height = (unsigned short)height;
  t.offset = offset;
}

// A top-level uuid box: XMP packet or the large JPEG preview.
int Corvid::cr3_uuid_box(long long content, long long size) {
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char uuid[16] = {};
  in->seek(content, SEEK_SET);
  in->read(uuid, 1, 16);
  const long long pos = in->tell();
  corvid_identity_t& I = imgdata.identity;
  if (!memcmp(uuid, kUuidXmp, 16) && size >= 25 && size <= 1023999) {
    // size covers the whole box: with an 8-byte header and the 16-byte uuid, size - 24 bytes of
    // text remain, plus one for the terminator. A box of 124 bytes gives 100 bytes of text and an
    // xmp_length of 101, terminator included.
    corvid_block<char> xmp(*this, (size_t)(size - 23));
    in->read(xmp.get(), 1, (size_t)(size - 24));
    xmp[(size_t)(size - 24)] = 0;
    corvid_replace(*this, I.xmp_data, std::move(xmp));
    I.xmp_length = (unsigned)(size - 23);
  } else if (!memcmp(uuid, kUuidPreview, 16) && size >= 49 && size <= 102399999) {
    unsigned char h[32] = {};
    in->read(h, 1, 32);
    if (!memcmp(h + 12, "PRVW", 4)) {
      unpacker_data.thumb_length = (unsigned)(size - 56);
      unpacker_data.thumb_offset = in->tell();
      cr3_add_thumbnail(unpacker_data.thumb_offset, unpacker_data.thumb_length, be16(h + 22),
                        be16(h + 24));
    }
  }
  in->seek(pos, SEEK_SET);
  return 0;
}

// Boxes below "moovuuid": Canon's metadata blocks and the small preview.
// Returns 0 or a negative code; skip is set when the box is descended into.
int Corvid::cr3_moov_uuid_box(const char* path, long long content, long long length,
                              long long size) {
  Corvid_abstract_datastream* in = internal_data.input;
  short& order = unpacker_data.byte_order;
  // Skips the eight characters of "moovuuid". The later test of leaf[4] rejects boxes nested
  // deeper, whose path would go on after the CMT digit.
  const char* leaf = path + 8;
  if (!strcmp(path, "moovuuidTHMB")) {
    if (size < 25) return 0;
    unsigned char h[16] = {};
    in->read(h, 1, 16);
    // The image follows the 16 bytes just read. Its length leaves out those and an 8-byte box
    // header: a size of 10024 gives 10000.
    cr3_add_thumbnail(content + 16, (unsigned)(size - 24), be16(h + 4), be16(h + 6));
    return 0;
  }
  if (strncmp(leaf, "CMT", 3) || leaf[3] < '1' || leaf[3] > '4' || leaf[4]) return 0;
  const int block = leaf[3] - '0';
  const int bad_header = block == 1 ? -4 : block == 2 ? -5 : -6;
  // The block carries its own byte order, which must not leak into the walk's big-endian box
  // headers; the guard puts the old order back on each return.
  corvid_byte_order_guard keep(order);
  // The order mark is two equal bytes, so it reads the same whichever order is in force. It has to
  // be stored before the 42 and the offset 8 are read, as both depend on it.
  order = (short)get2();
  if ((order != 0x4949 && order != 0x4D4D) || get2() != 42 || get4() != 8) return bad_header;
  switch (block) {
    case 1:
      if (!cr3_cmt1_length) cr3_cmt1_length = length;
      parse_tiff_ifd(content);
      break;
    case 2:
      if (!cr3_cmt2_length) cr3_cmt2_length = length;
      parse_exif(content);
      break;
    case 3:
      if (callbacks.exif_cb) {
        // The callback may move the stream, and the seek after it is relative, so the position
        // must be put back first.
        const long long here = in->tell();
        callbacks.exif_cb(callbacks.exifparser_data, 0x7927C, 7, (int)length, (unsigned)order,
                          in, content);
        in->seek(here, SEEK_SET);
      }
      // The stream stands 8 bytes into the block, past its TIFF header, so this moves it to four
      // bytes before content. Offsets are still counted from content.
      in->seek(-12, SEEK_CUR);
      parse_makernote(content, 0);
      break;
    default: {
      // Two parsers read the same directory; the first moves the stream, so the second needs the
      // position restored.
      const long long here = in->tell();
      parse_gps(content);
      in->seek(here, SEEK_SET);
      parse_gps_corvid(content);
      break;
    }
  }
  return 0;
}

// Boxes below "moovtrak": the track's handler, sample description and
// sample tables. skip is set (>= 0) when the box is descended into.
int Corvid::cr3_track_box(const char* path, long long length, short track, short& track_type,
                          long long& skip) {
  Corvid_abstract_datastream* in = internal_data.input;
  if (!strcmp(path, "moovtrakmdiahdlr")) {
    in->seek(8, SEEK_CUR);
    char t[4] = {};
    in->read(t, 1, 4);
    static const char* const kHandlers[] = {"soun", "vide", "hint", "meta"};
    // Stores the handler's index plus one: 2 for "vide" and 4 for "meta", the two values tested
    // later. An unknown handler leaves the 0 set when the trak box was met.
    for (short i = 0; i < 4; i++)
      if (!memcmp(t, kHandlers[i], 4)) track_type = (short)(i + 1);
    return 0;
  }
  if (track < 0 || track >= CORVID_CRX_TRACKS) return 0;
  crx_data_header_t& h = crx_header[track];
  const char* stbl = "moovtrakmdiaminfstbl";
  if (strncmp(path, stbl, 20)) return 0;
  const char* box = path + 20;
  if (!strcmp(box, "stsd")) {
    if (length < 16) return -7;
    // Passes 4 bytes of version and flags, the 4-byte entry count and the first entry's 4-byte
    // size, to land on that entry's type.
    in->seek(12, SEEK_CUR);
    in->read(h.sample_entry, 1, 4);
    h.sample_entry[4] = 0;
    skip = -1;  // only a raw sample entry is descended into
    if (track_type == 2 && !memcmp(h.sample_entry, "CRAW", 4)) {
      if (length < 44) return -8;
      // Version, flags and entry count take 8 bytes, so the nested walk starts at the first sample
      // entry and sees it as an ordinary box.
      skip = 8;
    }
    return 0;
  }
  if (!strcmp(box, "stsdCRAW")) {
    skip = 82;
    return 0;
  }
  if (!strcmp(box, "stsdCRAWCMP1")) {
    if (length < 40) return -7;
    // The buffer starts zeroed, so a box shorter than 85 bytes is padded with zeros. A zero result
    // from crxParseImageHeader marks the track as raw, media_type 1, which selectCRXTrack looks
    // for.
    unsigned char payload[85] = {};
    const long long n = length < 85 ? length : 85;
    in->read(payload, 1, (size_t)n);
    if (!crxParseImageHeader(payload, track, n)) h.media_type = 1;
    return 0;
  }
  if (!strcmp(box, "stsdCRAWCDI1")) {
    if (length <= 59) return 0;
    unsigned char b[60] = {};
    in->read(b, 1, 60);
    // The two halves form the inner box's 32-bit size, which must be 0x38, or 56. With the 4 bytes
    // before it that makes the 60 bytes read, and the four 8-byte areas from offset 28 end exactly
    // there.
    if (memcmp(b + 8, "IAD1", 4) || be16(b + 4) != 0 || be16(b + 6) != 0x38) return 0;
    for (int i = 0; i < 4; i++) {
      const unsigned char* g = b + 28 + 8 * i;
      corvid_sensor_area_t& a = imgdata.makernotes.canon.sensor_areas[i + 1];
      // Stored as the Canon area reader stores its four values a, b, c, d.
      a.t = (short)be16(g + 2);
      a.l = (short)be16(g);
      a.b = (short)be16(g + 6);
      a.r = (short)be16(g + 4);
    }
    return 0;
  }
  if (!strcmp(box, "stsdCRAWJPEG")) {
    h.media_type = 2;
    return 0;
  }
  if (!strcmp(box, "stsc")) {
    if (length < 12) return 0;
    in->seek(4, SEEK_CUR);
    const long long n = get4();
    // Each entry takes 12 bytes after an 8-byte head, so two entries need a length of at least 32.
    // The table is filled in a local block and handed to the header only when complete.
    if (n < 1 || n > kTableLimit || 8 + 12 * n > length) return -9;
    corvid_block<uint32_t> table(*this, (size_t)(3 * n));
    for (long long i = 0; i < 3 * n; i++) table[(size_t)i] = get4();
    corvid_replace(*this, h.sample_to_chunk, std::move(table));
    h.sample_to_chunk_count = (uint32_t)n;
    return 0;
  }
  if (!strcmp(box, "stsz")) {
    if (length <= 11) return 0;
    in->seek(4, SEEK_CUR);
    const unsigned fixed = get4();
    const long long count = get4();
    h.uniform_sample_size = fixed;
    h.sample_count = (uint32_t)count;
    // A non-zero common size means that no per-sample table follows; selectCRXFrame then uses
    // uniform_sample_size for each sample.
    if (fixed) {
      h.sample_size = fixed;
      return 0;
    }
    if (count < 1 || count > kTableLimit || 12 + 4 * count > length) return -10;
    corvid_block<uint32_t> table(*this, (size_t)count);
    for (long long i = 0; i < count; i++) table[(size_t)i] = get4();
    corvid_replace(*this, h.sample_sizes, std::move(table));
    h.sample_size = h.sample_sizes[0];
    return 0;
  }
  if (!strcmp(box, "co64")) {
    if (length <= 15) return 0;
    in->seek(4, SEEK_CUR);
    const long long n = get4();
    if (n < 1 || n > kTableLimit || 8 + 8 * n > length) return -11;
    corvid_block<int64_t> table(*this, (size_t)n);
    for (long long i = 0; i < n; i++) {
      // The high half is read in a statement of its own because the order of two get4 calls within
      // one expression is not fixed.
      const unsigned long long hi = get4();
      table[(size_t)i] = (int64_t)(hi << 32 | get4());
    }
    corvid_replace(*this, h.chunk_offsets, std::move(table));
    h.chunk_count = (uint32_t)n;
    // The first chunk's offset is also the first sample's, so frame 0 needs no call to
    // selectCRXFrame.
    h.sample_offset = h.chunk_offsets[0];
    return 0;
  }
  return 0;
}

// Walks the boxes from start for length bytes. path needs room for 32
// levels of 4 characters and a terminating zero.
int Corvid::parseCR3(long long start, long long length, short& nesting, char* path, short& track,
                     short& track_type) {
  Corvid_abstract_datastream* in = internal_data.input;
  // Raised on entry, so a caller passes -1 to start at level 0. track works the same way: it is
  // raised at each trak box, and -1 makes the first track 0.
  nesting++;
  cr3_level_t level(nesting, path, unpacker_data.byte_order);
  if (nesting > 31) return -14;
  const long long fsize = in->size();
  // Boxes never reach past the file: a hostile length cannot stretch the walk.
  long long end = start;
  // Comparing with fsize - start avoids overflow in start + length. A zero or negative length
  // leaves end at start and the loop does not run.
  if (start >= 0 && length > 0) end = length > fsize - start ? fsize : start + length;
  int result = 0;
  while (start + 8 <= end) {
    unpacker_data.byte_order = 0x4D4D;
    char peek[4] = {};
    in->seek(start, SEEK_SET);
    if (nesting == 0) {
      in->read(peek, 1, 4);
      in->seek(start, SEEK_SET);
    }
    long long size = get4();
    char type[5] = {};
    in->read(type, 1, 4);
    memcpy(path + 4 * nesting, type, 4);
    path[4 * nesting + 4] = 0;
    int kind = box_kind(type);
    int status = 0;
    if (!kind) {
      status = 1;
      // peek holds the bytes of the size field. If they are a TIFF signature, the top-level walk
      // ends here with success rather than taking them for a box size.
      if (nesting == 0 && (!memcmp(peek, "II*\0", 4) || !memcmp(peek, "MM\0*", 4))) return 0;
    }

    long long content, content_length;
    if (size == 1) {
      if (start + 16 > end) return -3;
      const unsigned long long hi = get4();
      size = (long long)(hi << 32 | get4());
      // A 64-bit size must cover its own header; zero would never move on.
      if (size < 16) return -3;
      content = start + 16;
    } else if (size == 0) {
      // Size zero means "up to the end", which is accepted at the top level only.
      if (nesting != 0) return -2;
      size = end - start;
      content = start + 8;
    } else {
      // A box shorter than its header is damage, not a box.
      if (size < 8) return -3;
      content = start + 8;
    }
    content_length = size - (content - start);
    const bool last = size >= end - start;

    if (!strcmp(path, "uuid")) {
      cr3_uuid_box(content, size);
      kind = kSpecial;
    }
    if (!strcmp(type, "trak")) {
      track++;
      track_type = 0;
      // Tracks beyond the array end this level with 0, before crx_track_last can pass the final
      // index.
      if (track > CORVID_CRX_TRACKS - 1) return status;
      if (track > crx_track_last) crx_track_last = track;
    }

    long long skip = kind == kContainer ? 0 : -1;
    int err = 0;
    if (!strcmp(path, "moovuuid")) {
      unsigned char uuid[16] = {};
      in->read(uuid, 1, 16);
      if (!memcmp(uuid, kUuidCanon, 16))
        skip = 16;
      else
        in->seek(-16, SEEK_CUR);
    } else if (!strcmp(path, "moovuuidCCTP")) {
      skip = 12;
    } else if (!strncmp(path, "moovuuid", 8)) {
      err = cr3_moov_uuid_box(path, content, content_length, size);
    } else if (!strncmp(path, "moovtrak", 8)) {
      err = cr3_track_box(path, content_length, track, track_type, skip);
    }
    if (err) return err;

    // Runs on the last box of a level, when the sample tables beside it have normally been read. A
    // metadata track counts as CTMD, media_type 3, only if size, offset, handler and sample entry
    // all agree.
    if (last && !strncmp(path, "moovtrakmdiaminfstbl", 20) && track >= 0 &&
        track < CORVID_CRX_TRACKS) {
      crx_data_header_t& h = crx_header[track];
      if (h.sample_size && h.sample_offset && track_type == 4 &&
          !memcmp(h.sample_entry, "CTMD", 4))
        h.media_type = 3;
    }

    if (skip >= 0) {
      const int r = parseCR3(content + skip, content_length - skip, nesting, path, track,
                             track_type);
      // Any non-zero result from a nested level ends the walk at once, including the positive
      // status for an unknown type.
      if (r) return r;
    } else {
      result = status;
    }
    start += size;
    if (start < 0) break;
  }
  return result;
}

// Finds a zero-based frame by counting samples chunk by chunk, and stores its offset and size in
// the track header. On -1 the header keeps its earlier position, which selectCRXTrack relies on
// for companion tracks.
int Corvid::selectCRXFrame(short trackNum, unsigned frameIndex) {
  if (trackNum < 0 || trackNum >= CORVID_CRX_TRACKS) return -1;
  crx_data_header_t& h = crx_header[trackNum];
  if (frameIndex >= h.sample_count || !h.chunk_count || !h.chunk_offsets ||
      !h.sample_to_chunk_count || !h.sample_to_chunk)
    return -1;
  if (!h.uniform_sample_size && !h.sample_sizes) return -1;
  unsigned s = 0;
  for (unsigned chunk = 1; chunk <= h.chunk_count; chunk++) {
    long long pos = h.chunk_offsets[chunk - 1];
    unsigned per_chunk = 0;
    // Chunks are numbered from 1 and an entry holds from its first chunk until the next entry's,
    // so the last match wins. With entries (1, 1) and (3, 2), chunks 1 and 2 hold one sample each
    // and chunk 3 holds two; frame 3 is then the second sample of chunk 3.
    for (unsigned e = 0; e < h.sample_to_chunk_count; e++)
      if (h.sample_to_chunk[3 * e] <= chunk) per_chunk = h.sample_to_chunk[3 * e + 1];
    for (unsigned k = 0; k < per_chunk; k++) {
      // The size table holds sample_count entries: stop before its end.
      if (s >= h.sample_count) return -1;
      const unsigned size = h.uniform_sample_size ? h.uniform_sample_size : h.sample_sizes[s];
      if (s == frameIndex) {
        h.sample_offset = pos;
        h.sample_size = size;
        return 0;
      }
      pos += size;
      s++;
    }
  }
  return -1;
}

// Walks the records of the selected sample, each made of a 4-byte length, a 2-byte type and a
// body. Lengths include their own header and must be non-zero, so the walk moves forward. Returns
// 0 on success or a negative code.
int Corvid::parseCR3_CTMD(short trackNum) {
  if (trackNum < 0 || trackNum >= CORVID_CRX_TRACKS) return -10;
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  unpacker_data.byte_order = 0x4949;
  const crx_data_header_t& h = crx_header[trackNum];
  if (h.media_type != 3) return -10;
  const long long size = h.sample_size;
  if (size < 7) return 0;
  long long p = 0;
  while (p + 6 <= size) {
    in->seek(h.sample_offset + p, SEEK_SET);
    const long long len = get4();
    const unsigned type = get2();
    if (!len || p + len > size) return -11;
    const long long rec_end = p + len;
    if ((type == 7 || type == 8 || type == 9) && len > 20) {
      // Sub-records start after a 12-byte record header. Each has a length and a tag of 4 bytes,
      // so a sub_len under 8 could not cover its own head.
      long long q = p + 12;
      while (true) {
        in->seek(h.sample_offset + q, SEEK_SET);
        const long long sub_len = get4();
        const unsigned tag = get4();
        if (sub_len < 8) return -12;
        if (q + sub_len > rec_end) return -11;
        if (tag == exif_tag::kMakerNote) {
          const long long data = h.sample_offset + q + 8;
          // Limited to this sub-record: the next length must again be read in the little-endian
          // order set at the top.
          corvid_byte_order_guard inner(unpacker_data.byte_order);
          unpacker_data.byte_order = (short)get2();
          if (get2() != 42 || get4() != 8) return -13;
          if (callbacks.exif_cb) {
            // The record type is packed above the tag, so type 7 is reported as 0x78927C. Type 9
            // goes to the callback only; types 7 and 8 are also parsed below.
            callbacks.exif_cb(callbacks.exifparser_data, (int)(type << 20 | 0x8927C), 7,
                              (int)(sub_len - 8), (unsigned)unpacker_data.byte_order, in, data);
          }
          if (type == 7 || type == 8) {
            in->seek(data, SEEK_SET);
            // Raised only around this call, as shared state that marks the maker note as coming
            // from a timed record.
            unpacker_data.ctmd_record_flag = 1;
            parse_makernote(data, 0);
            unpacker_data.ctmd_record_flag = 0;
          }
        }
        q += sub_len;
        if (q + 8 >= rec_end) break;
      }
    }
    if (rec_end + 6 >= size) return 0;
    p = rec_end;
  }
  return 0;
}

// Sets crx_track_selected only after the checks have passed, so after cr3_reset it stays -1 when
// no raw track suits.
void Corvid::selectCRXTrack() {
  if (crx_track_last < 0) return;
  const int last = crx_track_last < CORVID_CRX_TRACKS ? crx_track_last : CORVID_CRX_TRACKS - 1;
  long long bits[CORVID_CRX_TRACKS] = {};
  long long frames[CORVID_CRX_TRACKS] = {};
  long long max_bits = 0;
  for (int i = 0; i <= last; i++) {
    const crx_data_header_t& h = crx_header[i];
    if (h.media_type != 1) continue;
    // Tracks are ranked by uncompressed bits. The cast comes first so the product is computed in
    // 64 bits.
    bits[i] = (long long)h.width * h.height * h.bits_per_sample;
    if (bits[i] > max_bits) max_bits = bits[i];
    if (h.sample_count >= 2) frames[i] = h.sample_count;
  }
  if (max_bits < 8) return;

  int tracks = 0;
  long long max_frames = 0;
  for (int i = 0; i <= last; i++)
    if (crx_header[i].media_type == 1 && bits[i] == max_bits) {
      tracks++;
      if (frames[i] > max_frames) max_frames = frames[i];
    }
  // shot_select can mean a frame or a track, not both. Several largest tracks with more than one
  // frame in any of them leave it ambiguous, and nothing is chosen.
  if (tracks > 1 && max_frames) return;

  const int shot = imgdata.options.shot_select;
  const long long frame = max_frames ? shot : 0;
  const int rank_wanted = max_frames ? 0 : shot;
  int chosen = -1;
  for (int i = 0, rank = 0; i <= last; i++)
    if (crx_header[i].media_type == 1 && bits[i] == max_bits) {
      // A rank past the end settles on the last match: with two tracks, shot 5 picks the second. A
      // negative shot matches none and leaves chosen at -1.
      if (rank <= rank_wanted) chosen = i;
      rank++;
    }
  if (chosen < 0) return;
  crx_data_header_t& h = crx_header[chosen];

  // A shot past the end is cut to the frame count, which the test below rejects: with 5 frames,
  // shot 7 becomes 5 and the function returns without a selection.
  long long f = frame < frames[chosen] ? frame : frames[chosen];
  if (f < 0) f = 0;
  if (f > 0) {
    if (f >= h.sample_count) return;
    if (selectCRXFrame((short)chosen, (unsigned)f)) return;
  }

  unsigned jpeg_size = 0;
  int ctmd_count = 0;
  for (int k = 0; k <= last; k++) {
    crx_data_header_t& t = crx_header[k];
    long long c = f < (long long)t.sample_count ? f : (long long)t.sample_count;
    if (c < 0) c = 0;
    if (t.media_type == 2) {
      // The result is ignored on purpose of fallback: a track with too few samples keeps the
      // position it already had.
      if (c > 0) selectCRXFrame((short)k, (unsigned)c);
      // Only a JPEG larger than those before it is taken, so the thumbnail fields end up
      // describing the largest one.
      if (t.sample_size > jpeg_size) {
        jpeg_size = t.sample_size;
        unpacker_data.thumb_offset = t.sample_offset;
        unpacker_data.thumb_length = t.sample_size;
        cr3_add_thumbnail(t.sample_offset, t.sample_size, 0, 0);
      }
    } else if (t.media_type == 3) {
      if (c > 0) selectCRXFrame((short)k, (unsigned)c);
      if (!parseCR3_CTMD((short)k)) ctmd_count++;
    }
  }
  cr3_ctmd_parsed = ctmd_count;

  // Counts the frames of a multi-frame track, or else the tracks that share the largest size.
  imgdata.identity.raw_count = frames[chosen] ? (unsigned)frames[chosen] : (unsigned)tracks;
  unpacker_data.data_offset = h.sample_offset;
  unpacker_data.data_size = h.sample_size;
  imgdata.sizes.raw_width = (unsigned short)h.width;
  imgdata.sizes.raw_height = (unsigned short)h.height;
  load_raw = &Corvid::crxLoadRaw;
  unpacker_data.sample_bits = h.encoding_type == 3 ? h.median_bits : h.bits_per_sample;
  static const unsigned kPatterns[4] = {0x94949494, 0x61616161, 0x49494949, 0x16161616};
  if (h.cfa_layout >= 0 && h.cfa_layout <= 3) imgdata.identity.filters = kPatterns[h.cfa_layout];
  crx_track_selected = chosen;

  int best = -1;
  // Takes the orientation from the tallest directory; on equal heights the earlier one stays.
  for (int i = 0; i < unpacker_data.ifd_count && i < 10; i++)
    if (ifds[i].height > 0 && (best < 0 || ifds[i].height > ifds[best].height)) best = i;
  if (best >= 0) imgdata.sizes.flip = ifds[best].flip;

  const corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  // Applied only when exactly one metadata track parsed without error and both values are
  // non-zero. Equal multipliers leave the channels unscaled relative to one another.
  if (ctmd_count == 1 && canon.ctmd_value1 && canon.ctmd_value2)
    for (float& m : imgdata.color.camera_multipliers) m = 1024.f;
}
