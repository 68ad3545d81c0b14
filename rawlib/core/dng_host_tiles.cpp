// Corvid's own DNG host: parses the directories of a DNG through the
// host stream and decodes uncompressed, Deflate (integer and floating
// point), lossless-JPEG (with the library's decoder), lossy-JPEG and JPEG XL
// tiles (libjpeg, libjxl); builds the stage images with the linearisation
// table, black and white levels and the opcode lists. Tile decoding, the
// levels and the per-pixel opcodes run as area tasks of the host, which may
// spread them over threads and stops them through its abort sniffer. VC-5
// tiles are not supported.
#include "rawlib/core/dng_host_tiles.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/dng_host_opcodes.h"
#include "rawlib/core/jxl_library.h"
#include "rawlib/decoders/dng_float_rows.h"
#include "rawlib/decoders/jpeg_session.h"
#include "rawlib/decoders/ljpeg_codec.h"
#include "rawlib/decoders/lossless_jpeg.h"

namespace corvid_dng {
namespace {

struct Reader {
  dng_stream& s;
  bool little = true;
  uint64_t size;
  explicit Reader(dng_stream& st) : s(st), size(st.DoGetLength()) {}
  // Reads up to n bytes at `at`; the count read.
  uint32_t read(void* out, uint32_t n, uint64_t at) {
    if (at > size || n > size - at) throw std::runtime_error("DNG read beyond the file");
    return std::min(s.DoRead(out, n, at), n);
  }
  void bytes(void* out, uint32_t n, uint64_t at) { read(out, n, at); }
  // The same for a block of any size, which the stream reads in parts;
  // false when a part comes short.
  bool whole(void* out, uint64_t n, uint64_t at) {
    if (at > size || n > size - at) throw std::runtime_error("DNG read beyond the file");
    for (uint64_t done = 0; done < n;) {
      const uint32_t part = (uint32_t)std::min<uint64_t>(n - done, 1u << 30);
      if (s.DoRead(static_cast<uint8_t*>(out) + done, part, at + done) != part) return false;
      done += part;
    }
    return true;
  }
  uint32_t u16(uint64_t at) {
    uint8_t b[2];
    bytes(b, 2, at);
    return little ? b[0] | b[1] << 8 : b[0] << 8 | b[1];
  }
  uint32_t u32(uint64_t at) {
    uint8_t b[4];
    bytes(b, 4, at);
    return little ? b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24
                  : (uint32_t)b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3];
  }
};

// Values of one directory entry as unsigned integers (types 3 and 4).
std::vector<uint64_t> entry_values(Reader& r, uint64_t entry, uint64_t* position) {
  const uint32_t type = r.u16(entry + 2), count = r.u32(entry + 4);
  const uint32_t unit = type == 3 ? 2 : 4;
  if (count > (1u << 24)) throw std::runtime_error("DNG entry too long");
  const uint64_t at = (uint64_t)unit * count <= 4 ? entry + 8 : r.u32(entry + 8);
  *position = at;
  std::vector<uint64_t> v(count);
  for (uint32_t i = 0; i < count; i++) v[i] = unit == 2 ? r.u16(at + 2 * i) : r.u32(at + 4 * i);
  return v;
}

uint64_t value_position(Reader& r, uint64_t entry, uint64_t bytes) {
  return bytes <= 4 ? entry + 8 : r.u32(entry + 8);
}

// Values of one entry as reals (integers, rationals, floats).
std::vector<double> entry_reals(Reader& r, uint64_t entry) {
  static const uint32_t kSize[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  const uint32_t type = r.u16(entry + 2), count = r.u32(entry + 4);
  if (type == 0 || type > 12 || count > (1u << 20)) throw std::runtime_error("DNG entry type or length");
  const uint64_t at = value_position(r, entry, (uint64_t)kSize[type] * count);
  std::vector<double> v(count);
  for (uint32_t i = 0; i < count; i++) {
    const uint64_t p = at + (uint64_t)kSize[type] * i;
    switch (type) {
      case 3: v[i] = r.u16(p); break;
      case 8: v[i] = (int16_t)r.u16(p); break;
      case 4: v[i] = r.u32(p); break;
      case 9: v[i] = (int32_t)r.u32(p); break;
      case 5: {
        const uint32_t d = r.u32(p + 4);
        v[i] = d ? (double)r.u32(p) / d : 0;
        break;
      }
      case 10: {
        const int32_t d = (int32_t)r.u32(p + 4);
        v[i] = d ? (double)(int32_t)r.u32(p) / d : 0;
        break;
      }
      case 11: {
        const uint32_t b = r.u32(p);
        float f;
        std::memcpy(&f, &b, 4);
        v[i] = f;
        break;
      }
      case 12: {
        const uint64_t b = (uint64_t)r.u32(p + (r.little ? 4 : 0)) << 32 | r.u32(p + (r.little ? 0 : 4));
        std::memcpy(&v[i], &b, 8);
        break;
      }
      default: {
        uint8_t b;
        r.bytes(&b, 1, p);
        v[i] = b;
      }
    }
  }
  return v;
}

// The bytes of one entry as stored (opcode lists).
std::vector<uint8_t> entry_bytes(Reader& r, uint64_t entry) {
  const uint32_t count = r.u32(entry + 4);
  if (count > (1u << 26)) throw std::runtime_error("DNG entry too long");
  std::vector<uint8_t> v(count);
  if (count) r.bytes(v.data(), count, value_position(r, entry, count));
  return v;
}

struct ParsedIfd {
  dng_ifd ifd;
  std::vector<uint64_t> subs;
  uint64_t next = 0;
};

ParsedIfd parse_ifd(Reader& r, uint64_t at, bool* dng) {
  ParsedIfd p;
  p.ifd.little_endian = r.little;
  const uint32_t n = r.u16(at);
  if (n > 4096) throw std::runtime_error("DNG directory too long");
  uint32_t rows_per_strip = 0;
  for (uint32_t i = 0; i < n; i++) {
    const uint64_t e = at + 2 + 12ull * i;
    const uint32_t tag = r.u16(e);
    uint64_t pos = 0;
    auto first = [&] {
      std::vector<uint64_t> v = entry_values(r, e, &pos);
      return v.empty() ? 0 : v[0];
    };
    switch (tag) {
      case 254: p.ifd.new_subfile_type = (uint32_t)first(); break;
      case 256: p.ifd.width = (uint32_t)first(); break;
      case 257: p.ifd.length = (uint32_t)first(); break;
      case 258: p.ifd.bits_per_sample = (uint32_t)first(); break;
      case 259: p.ifd.compression = (uint32_t)first(); break;
      case 277: p.ifd.samples_per_pixel = (uint32_t)first(); break;
      case 278: rows_per_strip = (uint32_t)first(); break;
      case 322: p.ifd.tile_width = (uint32_t)first(); break;
      case 323: p.ifd.tile_length = (uint32_t)first(); break;
      case 273:
      case 324:
        p.ifd.tile_offsets = entry_values(r, e, &pos);
        p.ifd.offsets_position = pos;
        break;
      case 279:
      case 325: p.ifd.tile_byte_counts = entry_values(r, e, &pos); break;
      case 330: p.subs = entry_values(r, e, &pos); break;
      case 317: p.ifd.predictor = (uint32_t)first(); break;
      case 339: p.ifd.pixel_type = first() == 3 ? ttFloat : p.ifd.pixel_type; break;
      case 50706: *dng = true; break;
      case 50712:
        for (uint64_t v : entry_values(r, e, &pos)) p.ifd.linearisation.push_back((uint16_t)v);
        break;
      case 50713: {
        const std::vector<uint64_t> v = entry_values(r, e, &pos);
        if (v.size() == 2 && v[0] && v[1] && v[0] <= 16 && v[1] <= 16)
          p.ifd.black_repeat_rows = (uint32_t)v[0], p.ifd.black_repeat_cols = (uint32_t)v[1];
        break;
      }
      case 50714:
        p.ifd.black_levels = entry_reals(r, e);
        p.ifd.black = p.ifd.black_levels.empty() ? 0 : (uint32_t)std::max(0.0, p.ifd.black_levels[0]);
        break;
      case 50715: p.ifd.black_delta_h = entry_reals(r, e); break;
      case 50716: p.ifd.black_delta_v = entry_reals(r, e); break;
      case 50717:
        p.ifd.white_levels = entry_reals(r, e);
        p.ifd.white = p.ifd.white_levels.empty() ? 0 : (uint32_t)p.ifd.white_levels[0];
        break;
      case 51008: p.ifd.opcodes[0] = entry_bytes(r, e); break;
      case 51009:
        p.ifd.opcodes[1] = entry_bytes(r, e);
        p.ifd.opcode_list2 = true;
        break;
      case 51022:
        p.ifd.opcodes[2] = entry_bytes(r, e);
        p.ifd.opcode_list3 = true;
        break;
    }
  }
  if (!p.ifd.tile_width) {
    p.ifd.tile_width = p.ifd.width;
    p.ifd.tile_length = rows_per_strip ? rows_per_strip : p.ifd.length;
  }
  if (p.ifd.pixel_type != ttFloat) p.ifd.pixel_type = p.ifd.bits_per_sample <= 8 ? ttByte : ttShort;
  p.next = r.u32(at + 2 + 12ull * n);
  return p;
}

}  // namespace

std::unique_ptr<dng_negative> corvid_host::Make_dng_negative() {
  return std::make_unique<corvid_negative>(*this);
}

void corvid_host::ParseInfo(dng_info& info, dng_stream& stream) {
  Reader r(stream);
  uint8_t head[8];
  r.bytes(head, 8, 0);
  if (head[0] == 'M' && head[1] == 'M')
    r.little = false;
  else if (head[0] != 'I' || head[1] != 'I')
    throw std::runtime_error("not a TIFF file");
  bool dng = false;
  uint64_t next = r.u32(4);
  for (int n = 0; next && n < 16; n++) {
    ParsedIfd p = parse_ifd(r, next, &dng);
    if (n == 0) {
      info.main.push_back(p.ifd);
      for (size_t i = 0; i < p.subs.size() && i < 16; i++)
        info.main.push_back(parse_ifd(r, p.subs[i], &dng).ifd);
    } else {
      info.chained.push_back(p.ifd);
    }
    next = p.next;
  }
  info.valid = dng;
}

void corvid_host::PostParseInfo(dng_info& info) {
  info.main_index = -1;
  for (size_t i = 0; i < info.main.size(); i++)
    if (info.main[i].new_subfile_type == 0) {
      info.main_index = (int)i;
      break;
    }
  if (info.main_index < 0) info.valid = false;
}

void corvid_host::ApplyOpcodeList(int list, dng_negative& negative, dng_image& image) {
  corvid_negative* own = dynamic_cast<corvid_negative*>(&negative);
  if (own && list >= 1 && list <= 3) apply_opcode_list(own->ifd().opcodes[list - 1], image, this);
}

namespace {

// A block of bytes kept between tiles, grown when a tile needs more; its
// bytes are left unset.
class scratch_bytes {
 public:
  uint8_t* get(size_t n) {
    if (n > size_) {
      block_.reset();
      block_.reset(new uint8_t[n]);
      size_ = n;
    }
    return block_.get();
  }

 private:
  std::unique_ptr<uint8_t[]> block_;
  size_t size_ = 0;
};

// What one thread of an image's tile read keeps from tile to tile. The
// lossless-JPEG tables and codec are those of the last tile that defined
// tables of its own: a tile whose definitions are the same byte for byte
// takes them instead of building them again. The library's stream decoder,
// which only tiles the codec does not decode cleanly need, is made on
// first need; its data-error count runs on over the thread's tiles.
struct tile_worker {
  ljpeg_owned_tables tables;
  ljpeg_codec codec;
  scratch_bytes stored;  // a tile's bytes as stored
  scratch_bytes values;  // a tile's inflated or decoded samples
  scratch_bytes row;     // one row's values
  std::unique_ptr<Corvid> stream_decoder;

  Corvid& stream_ljpeg() {
    if (!stream_decoder) {
      stream_decoder.reset(new Corvid());
      stream_decoder->imgdata.identity.dng_version = 1;  // DNG frame headers
    }
    return *stream_decoder;
  }
};

// Puts the samples of a decoded tile into the tile's cell of the image. The
// samples come in reading order, `count` in all, in rows of `row_values`
// (the tile's width x planes); of each row the first `visible` land on the
// image, from (x, y) on, for the first `rows` rows: what lies beyond the
// image or the cell is dropped. Samples take the image's sample type.
class cell_writer {
 public:
  cell_writer(dng_image& image, uint32_t x, uint32_t y, size_t row_values, size_t visible, size_t rows,
              size_t count)
      : type_(image.pixel_type), unit_(image.sample_bytes()),
        pitch_((size_t)image.width * image.planes * image.sample_bytes()),
        origin_(image.pixels.data() + (size_t)y * pitch_ + (size_t)x * image.planes * image.sample_bytes()),
        row_values_(row_values), visible_(std::min(visible, row_values)), rows_(rows), count_(count) {}

  // The next n samples (those past `count` are dropped).
  template <typename T>
  void put(const T* v, size_t n) {
    n = std::min(n, count_ - done_);
    while (n) {
      const size_t r = done_ / row_values_, c = done_ % row_values_, len = std::min(n, row_values_ - c);
      if (r < rows_ && c < visible_) store(v, std::min(len, visible_ - c), origin_ + r * pitch_ + c * unit_);
      done_ += len, v += len, n -= len;
    }
  }
  // Zeros in place of the samples not put.
  void zero_rest() {
    while (done_ < count_) {
      const size_t r = done_ / row_values_, c = done_ % row_values_;
      const size_t len = std::min(count_ - done_, row_values_ - c);
      if (r < rows_ && c < visible_)
        std::memset(origin_ + r * pitch_ + c * unit_, 0, std::min(len, visible_ - c) * unit_);
      done_ += len;
    }
  }

 private:
  template <typename T>
  void store(const T* v, size_t n, uint8_t* to) const {
    if (type_ == ttByte) {
      for (size_t i = 0; i < n; i++) to[i] = (uint8_t)v[i];
    } else if (type_ == ttFloat) {
      float* f = reinterpret_cast<float*>(to);
      for (size_t i = 0; i < n; i++) f[i] = (float)v[i];
    } else if (std::is_same<T, uint16_t>::value) {
      std::memcpy(to, v, n * 2);
    } else {
      uint16_t* s = reinterpret_cast<uint16_t*>(to);
      for (size_t i = 0; i < n; i++) s[i] = (uint16_t)v[i];
    }
  }

  const uint32_t type_;
  const size_t unit_, pitch_;
  uint8_t* const origin_;
  const size_t row_values_, visible_, rows_, count_;
  size_t done_ = 0;
};

// A decoded tile of tw x th samples of the image's planes into the image at
// (x, y), clipped to the image and to the tile's cell of cell_w x cell_h: a
// tile whose data claims more never writes into a neighbour's cell.
template <typename T>
void place(dng_image& img, const T* tile, uint32_t tw, uint32_t th, uint32_t x, uint32_t y, uint32_t cell_w,
           uint32_t cell_h) {
  const size_t p = img.planes;
  const size_t cols = std::min({tw, cell_w, img.width - x}), rows = std::min({th, cell_h, img.height - y});
  cell_writer cell(img, x, y, (size_t)tw * p, cols * p, rows, (size_t)tw * th * p);
  cell.put(tile, (size_t)tw * th * p);
}

// A lossy-JPEG tile into 8-bit samples of planes components, in `out`; *w
// and *h carry the tile size in and the decoded size out.
const uint8_t* decode_jpeg(const uint8_t* data, size_t size, uint32_t* w, uint32_t* h, uint32_t planes,
                           scratch_bytes& out) {
  corvid_jpeg_session j;
  if (!j.created() || !j.attach(data, (unsigned long)size) || !j.header())
    throw std::runtime_error("DNG lossy tile damaged");
  // A tile larger than the directory's tile size is damaged (and could ask
  // for any amount of memory).
  if ((uint32_t)j.cinfo.num_components != planes || j.cinfo.image_width > *w || j.cinfo.image_height > *h ||
      !j.start())
    throw std::runtime_error("DNG lossy tile damaged");
  *w = j.cinfo.output_width, *h = j.cinfo.output_height;
  // Every line is written below, or the tile fails.
  uint8_t* px = out.get((size_t)*w * *h * planes);
  while (j.cinfo.output_scanline < j.cinfo.output_height) {
    unsigned got = 0;
    if (!j.line(px + (size_t)j.cinfo.output_scanline * *w * planes, &got) || !got)
      throw std::runtime_error("DNG lossy tile damaged");
  }
  if (!j.finish()) throw std::runtime_error("DNG lossy tile damaged");
  return px;
}

// A JPEG XL tile into 16-bit samples of planes components, in `out`; *w and
// *h as for the lossy tiles.
const uint16_t* decode_jxl(const uint8_t* data, size_t size, uint32_t* w, uint32_t* h, uint32_t planes,
                           scratch_bytes& out) {
  const corvid_jxl_decoder_api* jxl = corvid_jxl_decoder();
  if (!jxl) throw std::runtime_error("JPEG XL decoder library unavailable");
  std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> dec(jxl->create(nullptr), jxl->destroy);
  if (!dec || jxl->subscribe_events(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS)
    throw std::runtime_error("JPEG XL decoder");
  jxl->set_input(dec.get(), data, size);
  jxl->close_input(dec.get());
  const JxlPixelFormat format = {planes, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
  uint16_t* px = nullptr;
  size_t values = 0;
  for (;;) {
    const JxlDecoderStatus st = jxl->process_input(dec.get());
    if (st == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (jxl->get_basic_info(dec.get(), &info) != JXL_DEC_SUCCESS)
        throw std::runtime_error("JPEG XL header");
      if (info.xsize > *w || info.ysize > *h) throw std::runtime_error("JPEG XL tile too big");
      *w = info.xsize, *h = info.ysize;
    } else if (st == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      values = (size_t)*w * *h * planes;
      px = reinterpret_cast<uint16_t*>(out.get(values * 2));
      std::memset(px, 0, values * 2);
      if (jxl->set_image_out_buffer(dec.get(), &format, px, values * 2) != JXL_DEC_SUCCESS)
        throw std::runtime_error("JPEG XL buffer");
    } else if (st == JXL_DEC_FULL_IMAGE || st == JXL_DEC_SUCCESS) {
      if (!values) throw std::runtime_error("JPEG XL without image");
      return px;
    } else {
      throw std::runtime_error("JPEG XL tile damaged");
    }
  }
}

// Horizontal differences of integer rows: each value adds the one
// factor x planes before it in its row.
void undo_differences(uint16_t* row, size_t values, uint32_t planes, uint32_t factor) {
  const size_t d = (size_t)planes * factor;
  for (size_t i = d; i < values; i++) row[i] = (uint16_t)(row[i] + row[i - d]);
}

// n stored 16-bit values of the given byte order as numbers.
void words_of(const uint8_t* in, bool little, size_t n, uint16_t* out) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (little) {
    std::memcpy(out, in, n * 2);
    return;
  }
#endif
  if (little)
    for (size_t i = 0; i < n; i++) out[i] = (uint16_t)(in[2 * i] | in[2 * i + 1] << 8);
  else
    for (size_t i = 0; i < n; i++) out[i] = (uint16_t)(in[2 * i] << 8 | in[2 * i + 1]);
}

// A lossless-JPEG tile through the library's stream decoder; its samples
// in frame order.
std::vector<uint16_t> decode_ljpeg(Corvid& c, const uint8_t* data, size_t size, size_t count) {
  Corvid_buffer_datastream in(data, size);
  c.internal_data.input = &in;
  c.internal_data.input_internal = 0;
  struct Detach {
    Corvid& c;
    ~Detach() { c.internal_data.input = nullptr; }
  } detach{c};
  jhead jh;
  if (!c.ljpeg_start(&jh, 0)) throw std::runtime_error("DNG lossless-JPEG tile header");
  std::vector<uint16_t> out;
  out.reserve(count);
  try {
    // The rows up to the tile's sample count decode from memory with the
    // codec alone; a tile with data errors decodes again row by row, which
    // meets them as it always did.
    const size_t row = (size_t)jh.line_width * jh.components;
    struct sink_t {
      std::vector<uint16_t>& out;
      size_t row, count;
      static void place(void* ctx, int, const uint16_t* p) {
        sink_t& s = *static_cast<sink_t*>(ctx);
        s.out.insert(s.out.end(), p, p + std::min(s.row, s.count - s.out.size()));
      }
    } sink{out, row, count};
    const size_t rows = row ? (count + row - 1) / row : 0;
    const int lines = (int)std::min<size_t>((size_t)std::max(jh.lines, 0), rows);
    // Rows wider than what is left of the tile stop where it is full.
    if (!row || !c.ljpeg_rows_in_memory(jh, lines, LLONG_MAX, &sink_t::place, &sink, 1, (long long)count)) {
      out.clear();
      for (int r = 0; r < jh.lines && out.size() < count; r++) {
        const unsigned short* p = c.ljpeg_row_part(r, &jh, (long long)(count - out.size()));
        out.insert(out.end(), p, p + std::min(row, count - out.size()));
      }
    }
  } catch (...) {
    c.ljpeg_end(&jh);
    throw;
  }
  c.ljpeg_end(&jh);
  out.resize(count, 0);
  return out;
}

// Decodes the tiles of one directory into an image of its size, as an area
// task over the image whose tiles are the directory's: a part decodes every
// tile cell whose top-left corner lies in it, so the parts of any split
// write each cell once, and a cell with no tile data reads zero. Every kind
// of tile writes every sample of its cell (or fails): plain and Deflate
// tiles row by row, lossless-JPEG tiles as they decode and with zeros where
// their data end, the other kinds after clearing the cell. Tiles are read
// under one lock (the host's stream has one position); each thread has its
// own tables, decoders and scratch bytes.
class tile_read_task : public dng_area_task {
 public:
  tile_read_task(const dng_ifd& ifd, Reader& reader, dng_image& image)
      : ifd_(ifd), r_(reader), image_(image),
        tiles_(std::min(ifd.tile_offsets.size(), ifd.tile_byte_counts.size())),
        across_((ifd.width + ifd.tile_width - 1) / ifd.tile_width) {
    max_tile_size_ = dng_point((int32_t)ifd.tile_length, (int32_t)ifd.tile_width);
  }

  void Start(uint32_t threadCount, const dng_rect&, const dng_point&, dng_abort_sniffer*) override {
    workers_.clear();
    workers_.resize(threadCount);
  }

  void Process(uint32_t threadIndex, const dng_rect& part, dng_abort_sniffer*) override {
    if (threadIndex >= workers_.size()) throw std::runtime_error("DNG tile task thread index");
    // Made by the thread of its index on its first tile; only that thread
    // touches it.
    std::unique_ptr<tile_worker>& slot = workers_[threadIndex];
    if (!slot) slot.reset(new tile_worker());
    tile_worker& w = *slot;
    const uint32_t tw = ifd_.tile_width, th = ifd_.tile_length;
    const uint32_t top = ((uint32_t)part.t + th - 1) / th * th, left = ((uint32_t)part.l + tw - 1) / tw * tw;
    for (uint32_t y = top; y < (uint32_t)part.b; y += th)
      for (uint32_t x = left; x < (uint32_t)part.r; x += tw) {
        const size_t t = (size_t)(y / th) * across_ + x / tw;
        if (t >= tiles_)
          clear_cell(x, y);
        else if (ifd_.compression == 1 || ifd_.compression == 8)
          decode_rows(w, t, x, y);
        else
          decode_tile(w, t, x, y);
      }
  }

 private:
  // Zeroes the cell of the tile at (x, y), clipped to the image.
  void clear_cell(uint32_t x, uint32_t y) {
    dng_image& image = image_;
    const size_t unit = image.sample_bytes();
    const size_t row = (size_t)image.width * image.planes * unit;
    const uint32_t w = std::min(ifd_.tile_width, image.width - x),
                   h = std::min(ifd_.tile_length, image.height - y);
    for (uint32_t r = 0; r < h; r++)
      std::memset(image.pixels.data() + (size_t)(y + r) * row + (size_t)x * image.planes * unit, 0,
                  (size_t)w * image.planes * unit);
  }

  // The stored bytes of tile t, as many as its byte count; what the stream
  // does not deliver reads zero.
  const uint8_t* read_tile(tile_worker& w, size_t t) {
    const uint64_t len = ifd_.tile_byte_counts[t];
    if (len > r_.size) throw std::runtime_error("DNG tile beyond the file");
    uint8_t* data = w.stored.get((size_t)len);
    uint64_t got;
    {
      std::lock_guard<std::mutex> hold(read_lock_);
      got = r_.read(data, (uint32_t)len, ifd_.tile_offsets[t]);
    }
    if (got < len) std::memset(data + got, 0, (size_t)(len - got));
    return data;
  }

  // The cell of the tile at (x, y) as the image clips it: the samples of
  // each of its rows and the rows.
  size_t visible_values(uint32_t x) const {
    return (size_t)std::min(ifd_.tile_width, image_.width - x) * image_.planes;
  }
  size_t visible_rows(uint32_t y) const { return std::min(ifd_.tile_length, image_.height - y); }

  void decode_tile(tile_worker& w, size_t t, uint32_t x, uint32_t y) {
    const dng_ifd& ifd = ifd_;
    dng_image& image = image_;
    const uint32_t tw = ifd.tile_width, th = ifd.tile_length, p = ifd.samples_per_pixel;
    const bool ljpeg = ifd.compression == 7 && image.pixel_type != ttFloat;
    if (!ljpeg) clear_cell(x, y);
    const uint8_t* data = read_tile(w, t);
    const size_t size = (size_t)ifd.tile_byte_counts[t];
    uint32_t dw = tw, dh = th;
    if (ifd.compression == 34892) {
      const uint8_t* px = decode_jpeg(data, size, &dw, &dh, p, w.values);
      place(image, px, dw, dh, x, y, tw, th);
    } else if (ifd.compression == 52546) {
      const uint16_t* px = decode_jxl(data, size, &dw, &dh, p, w.values);
      place(image, px, dw, dh, x, y, tw, th);
    } else if (ljpeg) {
      if (ljpeg_into_cell(w, data, size, x, y)) return;
      const std::vector<uint16_t> px = decode_ljpeg(w.stream_ljpeg(), data, size, (size_t)tw * th * p);
      place(image, px.data(), tw, th, x, y, tw, th);
    } else {
      throw std::runtime_error("DNG compression not supported by this host");
    }
  }

  // A lossless-JPEG tile decoded by the codec alone from its bytes straight
  // into its cell: its samples in frame order up to the cell's sample count,
  // zeros where they end. False when the codec does not take the tile
  // cleanly (a header it cannot read, extra luma values, a data error, a
  // failure): the tile then goes to the library's stream decoder, which
  // decodes it as it always did and meets what stopped the codec where it
  // lies.
  bool ljpeg_into_cell(tile_worker& w, const uint8_t* data, size_t size, uint32_t x, uint32_t y) {
    jhead jh;
    ljpeg_owned_tables tile;
    tile.from = &w.tables;
    const size_t at = ljpeg_read_header(data, size, true, &jh, tile);
    if (!at) return false;
    const bool new_tables = !tile.tables.empty();
    if (new_tables) adopt_tables(w, jh, tile);
    if (jh.extra_luma) return false;
    ljpeg_scan scan = ljpeg_scan::of(jh, 1, 0);  // the stream decoder's version and flags
    if (new_tables || !w.codec.fits(scan)) w.codec.start(scan);
    if (!w.codec.has_tables()) return false;
    const size_t count = (size_t)ifd_.tile_width * ifd_.tile_length * ifd_.samples_per_pixel;
    const size_t row = scan.row_values();
    scan.lines = (int)std::min<size_t>((size_t)scan.lines, (count + row - 1) / row);
    cell_writer cell(image_, x, y, (size_t)ifd_.tile_width * ifd_.samples_per_pixel, visible_values(x),
                     visible_rows(y), count);
    struct sink_t {
      cell_writer& cell;
      size_t row;
      static void place(void* ctx, int, const uint16_t* values) {
        sink_t& s = *static_cast<sink_t*>(ctx);
        s.cell.put(values, s.row);
      }
    } sink{cell, row};
    try {
      if (ljpeg_decode_rows(scan, data + at, size - at, &sink_t::place, &sink, &w.codec, count)) return false;
    } catch (...) {
      return false;
    }
    cell.zero_rest();
    return true;
  }

  // A tile that defined tables of its own: they become the thread's, with
  // those of the thread's it still takes (its look-up tables stay where
  // they are, so the header keeps pointing at them).
  static void adopt_tables(tile_worker& w, const jhead& jh, ljpeg_owned_tables& tile) {
    ljpeg_owned_tables& kept = w.tables;
    for (size_t k = 0; k < kept.tables.size() && k < kept.definitions.size(); k++) {
      const unsigned short* table = kept.tables[k].data();
      if (std::find(std::begin(jh.tables), std::end(jh.tables), table) == std::end(jh.tables)) continue;
      tile.tables.push_back(std::move(kept.tables[k]));
      tile.definitions.push_back(std::move(kept.definitions[k]));
    }
    tile.from = nullptr;
    kept = std::move(tile);
  }

  // A plain or Deflate tile into its cell, every sample of the cell: the
  // rows that land on the image (a last strip holds only those) are read or
  // inflated, then put in place a row at a time. Plain 16-bit strips that
  // span the image are read straight into it.
  void decode_rows(tile_worker& w, size_t t, uint32_t x, uint32_t y) {
    const dng_ifd& ifd = ifd_;
    dng_image& image = image_;
    const uint32_t tw = ifd.tile_width, p = ifd.samples_per_pixel;
    const uint32_t rows = std::min(ifd.tile_length, image.height - y), cols = std::min(tw, image.width - x);
    const bool fp = image.pixel_type == ttFloat;
    const uint32_t bytes = (ifd.bits_per_sample + 7) / 8, unit = (uint32_t)image.sample_bytes();
    const size_t row_values = (size_t)tw * p, row_bytes = row_values * bytes, need = rows * row_bytes;
    // Integer predictors of every tile, floating-point ones of Deflate tiles.
    uint32_t factor = 0;
    if (fp && ifd.compression == 8 && ifd.predictor != 1) {
      factor = ifd.predictor == 34895 ? 4 : ifd.predictor == 34894 ? 2 : 1;
      if (ifd.predictor != 3 && factor == 1) throw std::runtime_error("DNG float predictor");
    } else if (!fp) {
      factor = ifd.predictor == 34893 ? 4 : ifd.predictor == 34892 ? 2 : ifd.predictor == 2 ? 1 : 0;
      if (ifd.predictor != 1 && !factor) throw std::runtime_error("DNG predictor not supported by this host");
    }
    uint8_t* data;
    if (ifd.compression == 8) {
      const uint8_t* packed = read_tile(w, t);
      const size_t room = (size_t)ifd.tile_length * row_values * (fp ? bytes : unit);
      uint8_t* out = w.values.get(room);
      size_t got = 0;
      const int z = corvid_inflate(packed, (size_t)ifd.tile_byte_counts[t], out, room, &got);
      if ((z != Z_OK && z != Z_BUF_ERROR) || got < need) throw std::runtime_error("DNG Deflate tile damaged");
      data = out;
    } else {
      if (ifd_.tile_byte_counts[t] > r_.size) throw std::runtime_error("DNG tile beyond the file");
      if (ifd_.tile_byte_counts[t] < need) throw std::runtime_error("DNG tile short");
      if (!fp && bytes == 2 && !factor && tw == image.width) {
        read_into_image(t, y, rows);
        return;
      }
      uint8_t* in = w.stored.get(need);
      std::lock_guard<std::mutex> hold(read_lock_);
      if (!r_.whole(in, need, ifd_.tile_offsets[t])) std::memset(in, 0, need);
      data = in;
    }
    const size_t visible = (size_t)cols * p;
    for (uint32_t r = 0; r < rows; r++) {
      uint8_t* row = data + r * row_bytes;
      const size_t at = ((size_t)(y + r) * image.width + x) * p;
      if (fp) {
        float* place = reinterpret_cast<float*>(image.pixels.data()) + at;
        // A row cut by the image's edge converts whole into scratch first.
        float* out = cols == tw ? place : reinterpret_cast<float*>(w.row.get(row_values * 4));
        if (factor)
          corvid_float_predictor_row(row, tw, (int)p, (int)factor, (int)bytes, out);
        else
          corvid_plain_float_row(row, (int)bytes, r_.little, row_values, row_values, out, 0);
        if (out != place) std::memcpy(place, out, visible * 4);
        continue;
      }
      const bool bytes_out = image.pixel_type == ttByte;
      uint16_t* words = reinterpret_cast<uint16_t*>(image.pixels.data()) + at;
      if (bytes == 2 && !factor && !bytes_out) {
        // Only the samples on the image: no differences run along the row.
        words_of(row, r_.little, visible, words);
        continue;
      }
      uint16_t* values = reinterpret_cast<uint16_t*>(w.row.get(row_values * 2));
      if (bytes == 1)
        for (size_t i = 0; i < row_values; i++) values[i] = row[i];
      else
        words_of(row, r_.little, row_values, values);
      if (factor) undo_differences(values, row_values, p, factor);
      if (bytes_out)
        for (size_t i = 0; i < visible; i++) image.pixels[at + i] = (uint8_t)values[i];
      else
        std::memcpy(words, values, visible * 2);
    }
  }

  // The `rows` rows of plain 16-bit strip t, as wide as the image, read
  // straight into the image from row y and put in host order there; what a
  // short read leaves is cleared.
  void read_into_image(size_t t, uint32_t y, uint32_t rows) {
    dng_image& image = image_;
    const size_t row_bytes = (size_t)image.width * image.planes * 2, bytes = rows * row_bytes;
    uint8_t* into = image.pixels.data() + (size_t)y * row_bytes;
    {
      std::lock_guard<std::mutex> hold(read_lock_);
      if (!r_.whole(into, bytes, ifd_.tile_offsets[t])) {
        std::memset(into, 0, bytes);
        return;
      }
    }
    if (!r_.little) {
      uint16_t* w = reinterpret_cast<uint16_t*>(into);
      for (size_t i = 0; i < bytes / 2; i++) w[i] = (uint16_t)(w[i] << 8 | w[i] >> 8);
    }
  }

  const dng_ifd& ifd_;
  Reader& r_;
  dng_image& image_;
  const size_t tiles_;
  const uint32_t across_;
  std::mutex read_lock_;
  std::vector<std::unique_ptr<tile_worker>> workers_;  // by thread index
};

}  // namespace

void corvid_host::ReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) {
  Reader r(stream);
  r.little = ifd.little_endian;
  const uint32_t tw = ifd.tile_width, th = ifd.tile_length, p = ifd.samples_per_pixel;
  if (!tw || !th || !p || p > 4 || ifd.width > 65535 || ifd.length > 65535 || tw > 65535 || th > 65535)
    throw std::runtime_error("DNG directory sizes");
  image.width = ifd.width, image.height = ifd.length, image.planes = p;
  image.pixel_type = ifd.compression == 52546 ? ttShort : ifd.pixel_type;
  const bool fp = image.pixel_type == ttFloat;
  if (fp && (ifd.bits_per_sample < 16 || ifd.bits_per_sample > 32)) throw std::runtime_error("DNG float width");
  if (!fp && ifd.compression != 34892 && ifd.compression != 52546 && ifd.bits_per_sample != 8 &&
      ifd.bits_per_sample != 16 && ifd.compression != 7)
    throw std::runtime_error("DNG sample width not supported by this host");
  const size_t unit = image.sample_bytes();
  // Left unset here: the task clears and fills each tile cell on the thread
  // that decodes it.
  image.pixels.clear();
  image.pixels.resize((size_t)image.width * image.height * p * unit);
  tile_read_task task(ifd, r, image);
  PerformAreaTask(task, dng_rect(ifd.length, ifd.width));
}

void corvid_host::GprReadImage(const dng_ifd&, dng_stream&, dng_image&) {
  throw std::runtime_error("VC-5 data needs the GoPro reader, which this build lacks");
}

void corvid_negative::ReadStage1Image(dng_stream& stream, dng_info& info) {
  if (info.main_index < 0 || (size_t)info.main_index >= info.main.size())
    throw std::runtime_error("no main image");
  ifd_ = info.main[(size_t)info.main_index];
  host_.ReadImage(ifd_, stream, stage1_);
}

namespace {

// The black level of sample k at (row, col): the repeating pattern plus the
// row and column deltas.
double black_at(const dng_ifd& d, uint32_t row, uint32_t col, uint32_t k, uint32_t planes) {
  double b = 0;
  if (!d.black_levels.empty()) {
    const size_t i = ((size_t)(row % d.black_repeat_rows) * d.black_repeat_cols + col % d.black_repeat_cols) * planes + k;
    b = d.black_levels[i < d.black_levels.size() ? i : 0];
  }
  if (row < d.black_delta_v.size()) b += d.black_delta_v[row];
  if (col < d.black_delta_h.size()) b += d.black_delta_h[col];
  return b;
}

}  // namespace

namespace {

// Stage-2 samples of one part of the image: the linearisation table, black
// and white levels to 0..65535. Each sample on its own, so parts may run at
// once.
void levels_of_part(const dng_ifd& d, const dng_image& s1, double full, uint16_t* out, const dng_rect& part) {
  const uint32_t P = s1.planes;
  const std::vector<uint16_t>& lin = d.linearisation;
  for (uint32_t row = (uint32_t)part.t; row < (uint32_t)part.b; row++)
    for (uint32_t col = (uint32_t)part.l; col < (uint32_t)part.r; col++)
      for (uint32_t k = 0; k < P; k++) {
        const size_t i = ((size_t)row * s1.width + col) * P + k;
        double v;
        if (s1.pixel_type == ttFloat) {
          float f;
          std::memcpy(&f, s1.pixels.data() + 4 * i, 4);
          v = f;
        } else {
          uint32_t u = s1.pixel_type == ttByte ? s1.pixels[i] : reinterpret_cast<const uint16_t*>(s1.pixels.data())[i];
          if (!lin.empty()) u = lin[std::min<size_t>(u, lin.size() - 1)];
          v = u;
        }
        const double white = k < d.white_levels.size() ? d.white_levels[k]
                             : !d.white_levels.empty() ? d.white_levels[0]
                                                       : (lin.empty() ? full : 65535.0);
        const double black = black_at(d, row, col, k, P);
        const double scaled = white > black ? (v - black) / (white - black) : 0.0;
        out[i] = !(scaled > 0) ? 0 : scaled >= 1.0 ? 65535 : (uint16_t)std::lround(scaled * 65535.0);
      }
}

}  // namespace

// Stage 2: OpcodeList1 on the stored samples, then the linearisation
// table, black and white levels to 0..65535, then OpcodeList2.
void corvid_negative::BuildStage2Image() {
  dng_image& s1 = stage1_;
  apply_opcode_list(ifd_.opcodes[0], s1, &host_);
  stage2_ = dng_image();
  stage2_.width = s1.width, stage2_.height = s1.height, stage2_.planes = s1.planes;
  stage2_.pixel_type = ttShort;
  // Every sample is written by the parts below.
  stage2_.pixels.resize((size_t)s1.width * s1.height * s1.planes * 2);
  const double full = s1.pixel_type == ttFloat ? 1.0
                      : s1.pixel_type == ttByte ? 255.0
                      : ifd_.bits_per_sample && ifd_.bits_per_sample < 16 ? (double)((1u << ifd_.bits_per_sample) - 1)
                                                                           : 65535.0;
  uint16_t* out = reinterpret_cast<uint16_t*>(stage2_.pixels.data());
  perform_by_parts(&host_, dng_rect(s1.height, s1.width),
                   [&](const dng_rect& part) { levels_of_part(ifd_, s1, full, out, part); });
  apply_opcode_list(ifd_.opcodes[1], stage2_, &host_);
}

// Stage 3 keeps the mosaic (the application demosaics) and applies
// OpcodeList3.
void corvid_negative::BuildStage3Image(int) {
  stage3_ = stage2_;
  apply_opcode_list(ifd_.opcodes[2], stage3_, &host_);
}

}  // namespace corvid_dng
