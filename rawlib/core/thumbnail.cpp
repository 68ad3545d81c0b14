// Thumbnail extraction: reads the current preview into the thumbnail
// record (JPEG and JPEG XL as stored, bitmaps to 8-bit interleaved pixels,
// Kodak raw-like previews rendered), checks a preview's plausibility, picks
// any entry of the preview list and writes the preview to a file.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/large_block.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/entry.h"
#include "rawlib/decoders/jpeg_session.h"

namespace {

// 512 MiB. The loaders hold both byte lengths and pixel counts against this limit and the lower
// one.
const long long kThumbMax = 536870912;
const long long kThumbMin = 64;
// A preview may run this far past the end of the stream and still be read.
const long long kStreamSlack = 16384;

// Reads the JPEG header from memory: the component count, or 0 when
// libjpeg rejects the data.
int jpeg_header_components(const unsigned char* data, unsigned long length) {
  corvid_jpeg_session j;
  return j.created() && j.attach(data, length) && j.header() ? j.cinfo.num_components : 0;
}

// The overflow test has to come before the sum. In a stream of 1000000 bytes, offset 990000 with
// length 20000 ends at 1010000 and passes, as the limit is 1016384. Offset and length both 0 count
// as past the end.
bool past_stream(long long offset, long long length, long long stream_size) {
  if (offset < 0 || length < 0) return true;
  if (offset + length == 0) return true;
  if (offset > LLONG_MAX - length) return true;
  return offset + length > stream_size + kStreamSlack;
}

}  // namespace

// Offset 0 normally means that there is no preview. One loader is exempt outright, the others only
// with the flag that parse_raspberrypi sets when JPEG data precedes the raw block.
bool Corvid::thumb_at_zero_allowed() const {
  using L = corvid_loader_id;
  const L loader = loader_id();
  if (loader == L::broadcom) return true;
  if (!(unpacker_data.load_flags & 0x4000)) return false;
  return loader == L::rpi8 || loader == L::rpi12 || loader == L::rpi14 || loader == L::nokia;
}

// Loads the selected preview by its internal format. Previews of formats 1 to 3 take a path of
// their own, as kodak_thumb_loader does its own checks and seeking; the others are measured
// against the stream before a loader runs.
int Corvid::unpack_thumb(int sample_step) {
  forget_failure();
  try {
    const unsigned stage = imgdata.progress_flags & CORVID_PROGRESS_THUMB_MASK;
    // Refused before the file has got past the first stage, and also while a preview counts as
    // loaded; select_thumb clears that mark.
    if (!(stage & ~1u) || (imgdata.progress_flags & CORVID_PROGRESS_THUMB_LOAD))
      return CORVID_OUT_OF_ORDER_CALL;
    if (!internal_data.input) return CORVID_INPUT_CLOSED;
    unpacker_data_t& U = unpacker_data;
    corvid_thumbnail_t& T = imgdata.thumbnail;
    if (!U.thumb_offset) {
      if (!U.thumb_length || !thumb_at_zero_allowed()) return CORVID_NO_THUMBNAIL;
    }
    const int format = U.thumb_format;
    if (format == 10) dng_ycbcr_thumb_loader();
    if (format >= 1 && format <= 3) {
      kodak_thumb_loader();
      // The loader reports a failed decode by leaving no data rather than by throwing.
      if (!T.data || !T.length) return CORVID_NO_THUMBNAIL;
      T.format = CORVID_THUMBNAIL_BITMAP;
      imgdata.progress_flags |= CORVID_PROGRESS_THUMB_LOAD;
      return CORVID_SUCCESS;
    }
    const long long stream_size = internal_data.input->size();
    if (format == 9) {
      // The size comes from the container here, not from thumb_length.
      const long long size = x3f_thumb_size();
      if (size < 2048 || past_stream(U.thumb_offset, size, stream_size))
        return CORVID_NO_THUMBNAIL;
      if (size > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
    } else if (past_stream(U.thumb_offset, U.thumb_length, stream_size)) {
      return CORVID_NO_THUMBNAIL;
    }
    // The loaders read from the current position, so this seek has to come before the switch.
    internal_data.input->seek(U.thumb_offset, SEEK_SET);
    int rc;
    switch (format) {
      case 4:
      case 11:
        rc = thumb_jpeg(U.thumb_length);
        break;
      case 5:
        rc = thumb_planar();
        break;
      case 6:
        rc = thumb_rgb565();
        break;
      case 7:
        // Only this format honours the sampling step; the others load in full.
        rc = thumb_bitmap8(sample_step > 1 ? sample_step : 1);
        break;
      case 8:
        rc = thumb_bitmap16();
        break;
      case 9:  // a preview that fails to load leaves no data: no thumbnail
        x3f_thumb_loader();
        rc = imgdata.thumbnail.data ? CORVID_SUCCESS : CORVID_NO_THUMBNAIL;
        break;
      default:
        return CORVID_UNSUPPORTED_THUMBNAIL;
    }
    // Set only on success, so a failed load can be tried again.
    if (rc == CORVID_SUCCESS) imgdata.progress_flags |= CORVID_PROGRESS_THUMB_LOAD;
    return rc;
  }
  CORVID_ENTRY_CATCH
}

bool Corvid::select_thumb(int index) {
  // The index must lie within both the eight slots and the count in use; otherwise the selection
  // stays as it was.
  if (index < 0 || index >= 8 || index >= imgdata.thumbnail_list.count) return false;
  select_thumb(imgdata.thumbnail_list.items[index]);
  return true;
}

void Corvid::select_thumb(const corvid_thumbnail_item_t& t) {
  unpacker_data.thumb_offset = t.offset;
  unpacker_data.thumb_length = t.length;
  unpacker_data.thumb_format = t.internal_format;
  unpacker_data.thumb_width = t.width;
  unpacker_data.thumb_height = t.height;
  unpacker_data.thumb_misc = t.misc;
  // Without this, unpack_thumb would refuse to load the new selection.
  imgdata.progress_flags &= ~(unsigned)CORVID_PROGRESS_THUMB_LOAD;
}

// The counterpart of select_thumb: passing the result back restores this selection.
corvid_thumbnail_item_t Corvid::current_thumb() const {
  corvid_thumbnail_item_t t{};
  t.internal_format = unpacker_data.thumb_format;
  t.width = unpacker_data.thumb_width;
  t.height = unpacker_data.thumb_height;
  t.length = unpacker_data.thumb_length;
  t.misc = unpacker_data.thumb_misc;
  t.offset = unpacker_data.thumb_offset;
  return t;
}

int Corvid::unpack_thumb_ex(int index) {
  if (!select_thumb(index)) return CORVID_REQUEST_FOR_NONEXISTENT_THUMBNAIL;
  const int rc = unpack_thumb();
  // Cleared whatever the outcome, so that the next entry can be unpacked straight away. The
  // selection stays on this index.
  imgdata.progress_flags &= ~(unsigned)CORVID_PROGRESS_THUMB_LOAD;
  return rc;
}

int Corvid::smaller_thumb_index(int least_side) const {
  // The current preview's pixel count is the mark to beat, so only strictly smaller entries
  // qualify, and of two equal ones the first wins.
  long long fewest = (long long)unpacker_data.thumb_width * unpacker_data.thumb_height;
  const int current = unpacker_data.thumb_format;
  if (current < 4 || current > 8) return -1;
  const bool jpeg = current == 4;
  int found = -1;
  const int count = imgdata.thumbnail_list.count < 8 ? imgdata.thumbnail_list.count : 8;
  for (int i = 0; i < count; i++) {
    const corvid_thumbnail_item_t& t = imgdata.thumbnail_list.items[i];
    // A JPEG is replaced only by a JPEG, and a bitmap by any of the bitmap formats 5 to 8.
    const bool same_kind = jpeg ? t.internal_format == 4 : t.internal_format >= 5 && t.internal_format <= 8;
    const int longer = t.width > t.height ? t.width : t.height;
    const long long pixels = (long long)t.width * t.height;
    if (!same_kind || !t.width || !t.height || t.offset <= 0 || t.length < kThumbMin || longer < least_side)
      continue;
    // Of the current one's shape within 2 %: a preview with bands or of
    // another crop would show another picture.
    const long long across = (long long)t.width * unpacker_data.thumb_height;
    const long long down = (long long)t.height * unpacker_data.thumb_width;
    // Compares the aspect ratios by cross products, without division. For a current 1616x1080, an
    // entry of 160x120 gives 172800 against 193920; the difference times 50 is far above 193920,
    // so it is skipped.
    if ((across > down ? across - down : down - across) * 50 > down) continue;
    if (pixels < fewest) {
      fewest = pixels;
      found = i;
    }
  }
  return found;
}

void Corvid::release_thumb_data() {
  char*& data = imgdata.thumbnail.data;
  // The kept buffer is only marked free for reuse, while a block of any other origin is released.
  // Both ways leave no old data in the thumbnail.
  if (data && data == kept_thumb.block) {
    kept_thumb.in_use = false;
    data = nullptr;
  } else {
    corvid_drop(*this, data);
  }
}

// Reads length bytes at the stream position into the kept thumbnail buffer
// when it fits, else into a new one (kept from then on when it is not too
// large); a short read leaves zeros, never stale memory. Only the part the
// read did not reach is cleared: a large preview is not written twice.
int Corvid::thumb_read_exact(long long length) {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  // Comes first so that the kept buffer is free again when the old preview was lying in it.
  release_thumb_data();
  const size_t bytes = (size_t)length;
  if (kept_thumb.block && corvid_block_fits(kept_thumb.bytes, bytes)) {
    kept_thumb.in_use = true;
    T.data = static_cast<char*>(kept_thumb.block);
  } else {
    if (kept_thumb.block) corvid_drop(*this, kept_thumb.block);  // too small or far too large; forgets it
    corvid_replace(*this, T.data, corvid_block<char>(*this, bytes, corvid_uncleared));
    // From here T.data and kept_thumb.block name the same memory, which is why release_thumb_data
    // compares the two before it frees anything.
    if (bytes <= kKeptThumbMax) kept_thumb = {T.data, bytes, true};
  }
  T.length = (unsigned)length;
  int got = 0;
  try {
    got = internal_data.input->read(T.data, 1, (size_t)length);
  } catch (...) {
    // After an exception the filled part is unknown, so the whole buffer is cleared before the
    // error travels on.
    memset(T.data, 0, (size_t)length);
    throw;
  }
  // Bounds the count on both sides, so that the clearing starts inside the buffer: 700 of 1000
  // bytes read leave 300 to clear.
  const long long filled = got < 0 ? 0 : got > length ? length : got;
  memset(T.data + filled, 0, (size_t)(length - filled));
  return CORVID_SUCCESS;
}

bool Corvid::thumb_looks_like_jpeg() {
  if (!is_jpeg_thumb()) return true;
  unsigned char head[3] = {0, 0, 0};
  if (thumb_head(head, 3) < 3) return false;
  // A third byte of 0xFF is enough, because thumb_jpeg rewrites the first two bytes anyway.
  return (head[0] == 0xFF && head[1] == 0xD8) || head[2] == 0xFF;
}

// Reads up to capacity bytes from the preview's start and puts the stream back where it was. The
// result is the number of bytes read, and 0 also stands for a preview at offset 0.
long long Corvid::thumb_head(unsigned char* dest, long long capacity) {
  Corvid_abstract_datastream* in = internal_data.input;
  const unpacker_data_t& U = unpacker_data;
  if (!in || !dest || capacity <= 0 || U.thumb_offset <= 0) return 0;
  // A stream that fails (a file no longer open) reads nothing.
  try {
    const long long stream_size = in->size();
    if (U.thumb_offset >= stream_size) return 0;
    long long wanted = stream_size - U.thumb_offset;
    // A length of 0 means unknown and sets no limit; otherwise the read stops at the preview's
    // end.
    if (U.thumb_length && (long long)U.thumb_length < wanted) wanted = U.thumb_length;
    if (capacity < wanted) wanted = capacity;
    const long long back = in->tell();
    in->seek(U.thumb_offset, SEEK_SET);
    const int got = in->read(dest, 1, (size_t)wanted);
    in->seek(back, SEEK_SET);
    return got < 0 ? 0 : got > wanted ? wanted : got;
  } catch (...) {
    return 0;
  }
}

int Corvid::thumb_jpeg(long long length) {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  if (length > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (length < kThumbMin) return CORVID_NO_THUMBNAIL;
  // Remembered for the second read below.
  const long long at = internal_data.input->tell();
  thumb_read_exact(length);
  T.width = unpacker_data.thumb_width;
  T.height = unpacker_data.thumb_height;
  if (unpacker_data.thumb_format == 11) {
    T.format = CORVID_THUMBNAIL_JPEGXL;
    return CORVID_SUCCESS;
  }
  const unsigned char* d = reinterpret_cast<const unsigned char*>(T.data);
  // The length test comes before the bytes are looked at, and a match keeps the data as stored.
  if (loader_id() == corvid_loader_id::crx && length > 224 && !d[0] && !d[1] && !d[2] &&
      (d[4] | d[5] << 8 | d[6] << 16 | (unsigned)d[7] << 24) == 0x5A534943) {
    T.format = CORVID_THUMBNAIL_H265;
    return CORVID_SUCCESS;
  }
  // Writes the JPEG start marker over the first two bytes, so a preview whose start was altered
  // can still be decoded.
  T.data[0] = (char)0xFF;
  T.data[1] = (char)0xD8;
  const int components = jpeg_header_components(d, (unsigned long)length);
  if (components) {
    // Four components are reported as 3.
    T.colors = components >= 1 && components <= 3 ? components : 3;
    T.format = CORVID_THUMBNAIL_JPEG;
  } else {
    T.colors = 3;
    T.format = CORVID_THUMBNAIL_UNKNOWN;
    // The data proved to be no JPEG, so it is read again to undo the two overwritten bytes. The
    // call still succeeds, with the format marked unknown.
    internal_data.input->seek(at, SEEK_SET);
    internal_data.input->read(T.data, 1, (size_t)length);
  }
  return CORVID_SUCCESS;
}

int Corvid::thumb_planar() {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  // Bits 5 to 7 of thumb_misc hold the number of colours, here and in the other bitmap loaders.
  const unsigned colours = unpacker_data.thumb_misc >> 5 & 7;
  if (colours != 1 && colours != 3) return CORVID_UNSUPPORTED_THUMBNAIL;
  const long long size = (long long)unpacker_data.thumb_width * unpacker_data.thumb_height;
  if (size > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (size < kThumbMin) return CORVID_NO_THUMBNAIL;
  corvid_drop(*this, T.data);
  corvid_block<char> planes(*this, (size_t)(colours * size));
  internal_data.input->read(planes.get(), colours, (size_t)size);
  // A single plane already has the output layout and is handed over without a copy.
  if (colours == 1) {
    corvid_replace(*this, T.data, std::move(planes));
  } else {
    corvid_block<char> out(*this, (size_t)(colours * size));
    // Larger values mark files whose second colour plane comes first. With 100 pixels, output
    // pixel 5 then takes bytes 105, 5 and 205 instead of 5, 105 and 205.
    const bool green_first = unpacker_data.thumb_misc >= 256;
    for (long long i = 0; i < size; i++) {
      out[3 * i] = planes[(green_first ? size : 0) + i];
      out[3 * i + 1] = planes[(green_first ? 0 : size) + i];
      out[3 * i + 2] = planes[2 * size + i];
    }
    corvid_replace(*this, T.data, std::move(out));
  }
  T.colors = (int)colours;
  T.length = (unsigned)(colours * size);
  T.width = unpacker_data.thumb_width;
  T.height = unpacker_data.thumb_height;
  T.format = CORVID_THUMBNAIL_BITMAP;
  return CORVID_SUCCESS;
}

int Corvid::thumb_rgb565() {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  const long long size = (long long)unpacker_data.thumb_width * unpacker_data.thumb_height;
  if (size > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (size < kThumbMin) return CORVID_NO_THUMBNAIL;
  corvid_block<unsigned short> values(*this, (size_t)size);
  if ((long long)internal_data.input->read(values.get(), 2, (size_t)size) < size)
    derror("RGB565 preview cut short");
  // 0x4949 marks little-endian data; other data has its bytes swapped before the fields are split.
  if (unpacker_data.byte_order != 0x4949) corvid_swab(values.get(), (size_t)size * 2);
  corvid_block<unsigned char> out(*this, (size_t)size * 3);
  for (long long i = 0; i < size; i++) {
    const unsigned v = values[i];
    // The lowest five bits go to the first output byte, the middle six to the second and the top
    // five to the third. The freed low bits stay 0: 0x001F gives 248, 0, 0 and 0x07E0 gives 0,
    // 252, 0.
    out[3 * i] = (unsigned char)(v << 3 & 0xFF);
    out[3 * i + 1] = (unsigned char)(v >> 3 & 0xFC);
    out[3 * i + 2] = (unsigned char)(v >> 8 & 0xF8);
  }
  corvid_drop(*this, T.data);
  T.data = reinterpret_cast<char*>(out.release());
  T.colors = 3;
  T.length = (unsigned)(3 * size);
  T.width = unpacker_data.thumb_width;
  T.height = unpacker_data.thumb_height;
  T.format = CORVID_THUMBNAIL_BITMAP;
  return CORVID_SUCCESS;
}

int Corvid::thumb_bitmap8_strips(int ifd, long long expected, int step) {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  const tiff_ifd_t& d = ifds[ifd];
  // Only strips that have both an offset and a byte count are used.
  const int strips = d.strip_offsets_count < d.strip_byte_counts_count ? d.strip_offsets_count
                                                                       : d.strip_byte_counts_count;
  long long total = 0;
  for (int i = 0; i < strips; i++)
    if (d.strip_byte_counts[i] > 0) total += d.strip_byte_counts[i];
  const long long pixels = (long long)T.width * T.height;
  // When the strips do not add up to the expected size, their total decides the colour count if it
  // is exactly three bytes or one byte a pixel.
  if (total != expected) {
    if (total == pixels * 3)
      T.colors = 3;
    else if (total == pixels)
      T.colors = 1;
  }
  if (total > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (total < kThumbMin) return CORVID_NO_THUMBNAIL;
  Corvid_abstract_datastream* in = internal_data.input;
  const long long back = in->tell();
  const long long stream_size = in->size();
  // The strips that are read, one after the other; a strip that is not
  // there is left out, and zeros fill the end.
  std::vector<thumb_range> ranges;
  long long filled = 0;
  for (int i = 0; i < strips; i++) {
    const long long off = d.strip_offsets[i], size = d.strip_byte_counts[i];
    // The comparisons subtract rather than add, so a huge offset or size cannot overflow. The
    // second one also keeps the copies below within the total bytes allocated.
    if (off < 0 || size <= 0 || size > total - filled || off > stream_size - size) continue;
    ranges.push_back({off, size});
    filled += size;
  }
  const int colours = T.colors ? T.colors : (int)(expected / pixels);
  // Sampling needs complete rows for every pixel; with less data the strips are loaded in full.
  if (step > 1 && (colours == 1 || colours == 3) && total >= pixels * colours) {
    const int rc = thumb_bitmap8_sampled(ranges.data(), (int)ranges.size(), colours, step);
    in->seek(back, SEEK_SET);
    return rc;
  }
  corvid_replace(*this, T.data, corvid_block<char>(*this, (size_t)total));
  T.length = (unsigned)total;
  // Counts again from 0, now as the write position in the new block.
  filled = 0;
  for (const thumb_range& r : ranges) {
    in->seek(r.offset, SEEK_SET);
    in->read(T.data + filled, 1, (size_t)r.size);
    filled += r.size;
  }
  in->seek(back, SEEK_SET);
  T.format = CORVID_THUMBNAIL_BITMAP;
  return CORVID_SUCCESS;
}

// Keeps the middle pixel of every step x step block of a bitmap whose rows
// of width x colours bytes lie in `ranges` (file offset and size, one after
// the other; zeros past their end): only the rows kept are read.
int Corvid::thumb_bitmap8_sampled(const thumb_range* ranges, int count, int colours, int step) {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  Corvid_abstract_datastream* in = internal_data.input;
  const int width = T.width, height = T.height;
  // A step larger than the picture still gives one pixel.
  const int out_width = width / step > 0 ? width / step : 1;
  const int out_height = height / step > 0 ? height / step : 1;
  const long long row_bytes = (long long)width * colours;
  corvid_block<char> row(*this, (size_t)row_bytes);
  corvid_block<char> out(*this, (size_t)out_width * out_height * colours);
  // These two only move forward. That works because the source rows come in rising order, so no
  // row begins in a range already passed.
  int range = 0;
  long long range_start = 0;  // where range `range` begins in the bitmap
  for (int y = 0; y < out_height; y++) {
    // With a height of 1000 and a step of 4, output row 0 takes row 2 and row 249 takes row 998.
    // The clamp matters when the step exceeds the height.
    const int source_row = y * step + step / 2 < height ? y * step + step / 2 : height - 1;
    long long at = source_row * row_bytes;
    long long done = 0;
    // Cleared for each row, so that a row beyond the last range comes out as zeros and not as the
    // row before it.
    memset(row.get(), 0, (size_t)row_bytes);
    while (done < row_bytes && range < count) {
      const long long size = ranges[range].size;
      if (at >= range_start + size) {
        range_start += size;
        range++;
        continue;
      }
      // A row may cross from one range into the next, so each read stops at the nearer end. If a
      // range ends 100 bytes into a row of 300, the row is read as 100 and then 200 bytes.
      const long long n = range_start + size - at < row_bytes - done ? range_start + size - at : row_bytes - done;
      in->seek(ranges[range].offset + (at - range_start), SEEK_SET);
      in->read(row.get() + done, 1, (size_t)n);
      done += n;
      at += n;
    }
    char* o = out.get() + (size_t)y * out_width * colours;
    for (int x = 0; x < out_width; x++) {
      const int source = x * step + step / 2 < width ? x * step + step / 2 : width - 1;
      memcpy(o + (size_t)x * colours, row.get() + (size_t)source * colours, (size_t)colours);
    }
  }
  corvid_replace(*this, T.data, std::move(out));
  T.width = out_width;
  T.height = out_height;
  T.colors = colours;
  T.length = (unsigned)((long long)out_width * out_height * colours);
  T.format = CORVID_THUMBNAIL_BITMAP;
  return CORVID_SUCCESS;
}

int Corvid::thumb_bitmap8(int step) {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  const unsigned misc = unpacker_data.thumb_misc;
  if ((misc >> 3 & 3) >= 2) return CORVID_NO_THUMBNAIL;
  T.width = unpacker_data.thumb_width;
  T.height = unpacker_data.thumb_height;
  const long long size = (long long)T.width * T.height;
  if (size > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (size < kThumbMin) return CORVID_NO_THUMBNAIL;
  const unsigned misc_colours = misc >> 5 & 7;
  const long long expected = size * misc_colours;
  long long length = unpacker_data.thumb_length;
  // A recorded length too short for the size may cover just one strip, so the directory at this
  // offset is asked for the full strip list.
  if (length && length < expected) {
    const int ifd = find_ifd_by_offset(unpacker_data.thumb_offset);
    if (ifd >= 0 && ifds[ifd].strip_offsets && ifds[ifd].strip_byte_counts)
      return thumb_bitmap8_strips(ifd, expected, step);
  }
  if (!length) length = expected;
  if (length > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (length < kThumbMin) return CORVID_NO_THUMBNAIL;
  // A colour count already set in the thumbnail takes precedence over the one in thumb_misc.
  const int colours = T.colors ? T.colors : (int)misc_colours;
  if (step > 1 && (colours == 1 || colours == 3) && length >= size * colours) {
    // The bitmap is a single range from the current position, where unpack_thumb left the stream.
    const thumb_range whole = {internal_data.input->tell(), length};
    return thumb_bitmap8_sampled(&whole, 1, colours, step);
  }
  thumb_read_exact(length);
  if (!T.colors) T.colors = (int)misc_colours;
  T.format = CORVID_THUMBNAIL_BITMAP;
  return CORVID_SUCCESS;
}

int Corvid::thumb_bitmap16() {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  const unsigned misc = unpacker_data.thumb_misc;
  if ((misc >> 3 & 3) == 3) return CORVID_NO_THUMBNAIL;
  // Option bit 0x20 keeps the 16-bit samples; without it one byte a sample is delivered.
  const int out_bytes = (imgdata.options.options & 0x20) ? 2 : 1;
  T.width = unpacker_data.thumb_width;
  T.height = unpacker_data.thumb_height;
  const long long samples = (long long)(misc >> 5 & 7) * T.width * T.height;
  const long long out_length = samples * out_bytes;
  if (out_length > kThumbMax) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (out_length < kThumbMin) return CORVID_NO_THUMBNAIL;
  // The read buffer takes two bytes a sample even for 8-bit output, so the sample count has a
  // limit of its own.
  if (samples > kThumbMax / 2) return CORVID_UNSUPPORTED_THUMBNAIL;
  if (samples < 32) return CORVID_NO_THUMBNAIL;
  corvid_block<unsigned short> values(*this, (size_t)samples);
  internal_data.input->read(values.get(), 2, (size_t)samples);
  if (unpacker_data.byte_order != 0x4949) corvid_swab(values.get(), (size_t)samples * 2);
  corvid_drop(*this, T.data);
  if (out_bytes == 2) {
    T.data = reinterpret_cast<char*>(values.release());
    T.format = CORVID_THUMBNAIL_BITMAP16;
  } else {
    corvid_block<char> out(*this, (size_t)samples);
    // Keeps the high byte: 0xABCD becomes 0xAB.
    for (long long i = 0; i < samples; i++) out[i] = (char)(values[i] >> 8);
    corvid_replace(*this, T.data, std::move(out));
    T.format = CORVID_THUMBNAIL_BITMAP;
  }
  T.length = (unsigned)out_length;
  return CORVID_SUCCESS;
}

void Corvid::dng_ycbcr_thumb_loader() {
  corvid_fail(CORVID_EXC_UNSUPPORTED, unpacker_data.thumb_offset, "DNG YCbCr preview not supported");
}

// Judges a preview by its recorded size without loading it. Unlike past_stream, it allows no
// overrun beyond the end of the stream.
int Corvid::thumbOK(long long maxsz) {
  if (!internal_data.input) return 0;
  const unpacker_data_t& U = unpacker_data;
  if (!U.thumb_offset && (!U.thumb_length || !thumb_at_zero_allowed())) return 0;
  const long long stream_size = internal_data.input->size();
  if (stream_size > 4294967295LL) return 0;
  int c = (int)(U.thumb_misc >> 5 & 7);
  if (c < 1 || c > 3) c = 3;
  long long expected;
  switch (U.thumb_format) {
    case 4:
      expected = U.thumb_length;
      break;
    case 7:
      expected = (long long)c * U.thumb_width * U.thumb_height;
      break;
    case 8:
      expected = (long long)c * U.thumb_width * U.thumb_height *
                 ((imgdata.options.options & 0x20) ? 2 : 1);
      break;
    case 9:
      expected = x3f_thumb_size();
      break;
    case 10:
      return 0;
    default:
      // For the remaining formats the size is not worked out, so the test comes down to an offset
      // inside the stream.
      expected = 1;
  }
  // A maxsz of 0 or less sets no limit.
  return expected >= 0 && (maxsz <= 0 || expected <= maxsz) &&
         U.thumb_offset + expected <= stream_size;
}

// Writes the loaded preview: JPEG and JPEG XL as stored, 8-bit bitmaps as
// PGM or PPM.
int Corvid::thumb_writer(const char* fname) {
  if (!fname) return ENOENT;
  FILE* f = fopen(fname, "wb");
  if (!f) return errno;
  const corvid_thumbnail_t& T = imgdata.thumbnail;
  int rc = 0;
  if (!T.data) {
    rc = CORVID_OUT_OF_ORDER_CALL;
  } else if (T.format == CORVID_THUMBNAIL_JPEG) {
    jpeg_thumb_writer(f, T.data, (int)T.length);
  } else if (T.format == CORVID_THUMBNAIL_BITMAP) {
    // One colour is written as binary PGM (P5), anything else as binary PPM (P6).
    fprintf(f, "P%d\n%d %d\n255\n", T.colors == 1 ? 5 : 6, T.width, T.height);
    fwrite(T.data, 1, T.length, f);
  } else if (T.format == CORVID_THUMBNAIL_JPEGXL) {
    fwrite(T.data, 1, T.length, f);
  } else {
    rc = CORVID_UNSUPPORTED_THUMBNAIL;
  }
  // Closing flushes the buffered bytes, so a write error may show up only here; an earlier error
  // code is kept.
  if (fclose(f) && !rc) rc = errno;
  return rc;
}

void Corvid::jpeg_thumb_writer(FILE* tfp, char* thumb, int thumb_length) {
  if (tfp && thumb && thumb_length > 0) fwrite(thumb, 1, (size_t)thumb_length, tfp);
}

namespace {

// Image fields a Kodak preview borrows while its loader runs.
struct kodak_saved_t {
  unsigned short height, width, image_height, image_width;
  int colors;
  unsigned filters, load_flags;
  unsigned short (*image)[4];
  int flip;
};

// Each row sums to 1 within rounding, so equal channel values stay equal and greys remain neutral.
const float kKodakRgb[3][3] = {{2.8176131f, -1.9836918f, 0.16607863f},
                               {-0.111855984f, 1.7368863f, -0.62503034f},
                               {-0.03791198f, -0.89126885f, 1.9291809f}};

}  // namespace

// Decodes a Kodak raw-like preview with its loader and renders it to 8-bit
// pixels. A loader that fails leaves no thumbnail (length 0).
void Corvid::kodak_thumb_loader() {
  unpacker_data_t& U = unpacker_data;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_thumbnail_t& T = imgdata.thumbnail;
  if (U.thumb_offset < 0) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak preview: offset below 0");
  const long long area = (long long)U.thumb_width * U.thumb_height;
  // A third of a byte per pixel is the least data accepted. This check and the next come before
  // any image field is changed.
  if (internal_data.input->size() + kStreamSlack < U.thumb_offset + area / 3)
    corvid_fail(CORVID_EXC_END_OF_DATA, U.thumb_offset, "Kodak preview: past the end of the file");
  if (area < 64 || area > kThumbMax || U.thumb_width < 16 || U.thumb_width > 8192 ||
      U.thumb_height < 16 || U.thumb_height > 8192)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, U.thumb_offset, "Kodak preview: size %dx%d", (int)U.thumb_width,
                (int)U.thumb_height);

  const kodak_saved_t saved = {S.height, S.width, S.image_height, S.image_width,
                               imgdata.identity.colors, imgdata.identity.filters, U.load_flags,
                               imgdata.image, S.flip};
  auto restore = [&]() {
    S.height = saved.height;
    S.width = saved.width;
    S.image_height = saved.image_height;
    S.image_width = saved.image_width;
    imgdata.identity.colors = saved.colors;
    imgdata.identity.filters = saved.filters;
    U.load_flags = saved.load_flags;
    imgdata.image = saved.image;
    S.flip = saved.flip;
  };
  const bool round_even = U.thumb_format == 2;
  // Format 2 is decoded with even sides, so 161 becomes 162; the true size returns before the
  // output is written.
  S.height = S.image_height = (unsigned short)(U.thumb_height + (round_even ? U.thumb_height & 1 : 0));
  S.width = S.image_width = (unsigned short)(U.thumb_width + (round_even ? U.thumb_width & 1 : 0));
  imgdata.identity.filters = 0;
  U.load_flags = 12;
  const size_t pixels = (size_t)S.width * S.height;
  // The preview's pixels stand in for the image while the loader runs; the
  // sizes, layout and image come back however the function ends.
  corvid_block<unsigned short[4]> preview(*this, pixels);
  // Declared after the preview block and therefore destroyed before it: imgdata.image points at
  // the real image again by the time the block is freed.
  struct restore_on_exit {
    decltype(restore)& r;
    ~restore_on_exit() { r(); }
  } restore_guard{restore};
  imgdata.image = preview.get();
  internal_data.input->seek(U.thumb_offset, SEEK_SET);
  try {
    if (U.thumb_format == 1)
      kodak_thumb_load_raw();
    else if (U.thumb_format == 2)
      kodak_ycbcr_load_raw();
    else
      kodak_rgb_load_raw();
  } catch (...) {
    // The exception ends here, and the empty record makes unpack_thumb report that there is no
    // thumbnail.
    corvid_drop(*this, T.data);
    T.width = T.height = 0;
    T.length = 0;
    T.colors = 0;
    return;
  }
  unsigned short(*img)[4] = imgdata.image;
  // Read only after the loader has run, since the field is among those the loader may change and
  // the guard restores.
  const int colors = imgdata.identity.colors;

  // Scale to the white level by the pre-multipliers.
  const float* pre = imgdata.color.pre_multipliers;
  // Dividing by the smallest multiplier keeps every factor at or above the plain scaling.
  // Multipliers 2, 1, 1.5 with a maximum of 4095 give about 32, 16 and 24.
  float m = pre[0];
  for (int c = 1; c < 3; c++)
    if (pre[c] < m) m = pre[c];
  const float max = imgdata.color.maximum ? (float)imgdata.color.maximum : 65535.f;
  float factor[4];
  for (int c = 0; c < 3; c++) factor[c] = m > 0 ? pre[c] / m * 65535.f / max : 1.f;
  // The fourth channel is scaled like the second.
  factor[3] = factor[1];
  for (size_t i = 0; i < pixels; i++)
    for (int c = 0; c < 4; c++)
      if (img[i][c]) {
        const float v = img[i][c] * factor[c];
        img[i][c] = (unsigned short)(v > 65535.f ? 65535.f : v < 0 ? 0 : v);
      }

  // Histogram, after the fixed colour conversion unless the file is Canon's.
  corvid_block<int[8192]> histogram(*this, 4);
  const bool canon = imgdata.identity.maker_index == 8;
  for (size_t i = 0; i < pixels; i++) {
    if (!canon) {
      float out[3];
      for (int r = 0; r < 3; r++) {
        out[r] = kKodakRgb[r][0] * img[i][0] + kKodakRgb[r][1] * img[i][1] +
                 kKodakRgb[r][2] * img[i][2];
        out[r] = out[r] < 1.f ? 0.f : out[r] > 65535.f ? 65535.f : out[r];
      }
      for (int r = 0; r < 3; r++) img[i][r] = (unsigned short)out[r];
    }
    // Dropping three bits maps 0 to 65535 onto the 8192 bins.
    for (int c = 0; c < colors && c < 4; c++) histogram[c][img[i][c] >> 3]++;
  }

  const corvid_output_params_t& O = imgdata.output;
  int white = 0x10000;
  // Only highlight modes 0 and 2 with automatic brightness on look for a white point; otherwise it
  // stays at 65536.
  if (!((O.highlight & ~2) || O.no_auto_bright)) {
    // One percent of the pixels may lie above white: 192 for a preview of 160 by 120.
    int perc = (int)(S.width * S.height * 0.01);
    if (internal_output_params.fuji_width) perc /= 2;
    int top = 0;
    for (int c = 0; c < colors && c < 4; c++) {
      // Walks down from the brightest bin until more than that share has been passed, and stops at
      // bin 32 at the latest. The channel reaching highest sets white.
      int val = 0x2000, total = 0;
      while (--val > 32)
        if ((total += histogram[c][val]) > perc) break;
      if (val > top) top = val;
    }
    white = top << 3;
  }
  histogram.reset();

  // The curve is the image's: the preview's gamma curve replaces it only
  // while the preview is written.
  struct curve_keeper {
    unsigned short (&curve)[0x10000];
    corvid_block<unsigned short> copy;
    ~curve_keeper() { memcpy(curve, copy.get(), sizeof curve); }
  } keep_curve{imgdata.color.curve, corvid_block<unsigned short>(*this, 0x10000)};
  // Has to come before gamma_curve overwrites the table; the keeper copies it back on every way
  // out.
  memcpy(keep_curve.copy.get(), imgdata.color.curve, sizeof imgdata.color.curve);
  gamma_curve(O.gamma[0], O.gamma[1], 2, (int)(white / O.brightness));

  if (imgdata.options.options & 0x8) S.flip = 0;
  // Drops the padding from height and width, while image_height and image_width keep the decoded
  // layout in which the pixels lie.
  S.height = U.thumb_height;
  S.width = U.thumb_width;
  const int out_h = (S.flip & 4) ? S.width : S.height;
  const int out_w = (S.flip & 4) ? S.height : S.width;
  const size_t length = (size_t)out_w * out_h * colors;
  corvid_replace(*this, T.data, corvid_block<char>(*this, length));
  T.length = (unsigned)length;
  // The flip becomes a start index and two steps: dc goes to the next output pixel, dr from the
  // end of one output row to the start of the next. Unflipped rows 162 apart with 161 pixels
  // written give dc 1 and dr 1.
  const int i0 = flip_index(0, 0);
  const int dc = flip_index(0, 1) - i0;
  const int dr = flip_index(1, 0) - flip_index(0, out_w);
  unsigned char* out = reinterpret_cast<unsigned char*>(T.data);
  for (int r = 0, idx = i0; r < out_h; r++, idx += dr)
    for (int c = 0; c < out_w; c++, idx += dc)
      for (int k = 0; k < colors; k++, out++)
        if (idx >= 0 && (size_t)idx < pixels)
          *out = (unsigned char)(imgdata.color.curve[img[idx][k]] >> 8);

  T.width = (unsigned short)out_w;
  T.height = (unsigned short)out_h;
  T.colors = colors;
}
