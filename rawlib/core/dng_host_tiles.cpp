// Corvid's own DNG host: parses the directories of a DNG through the
// host stream and decodes uncompressed, lossy-JPEG and JPEG XL tiles with
// the platform's libjpeg and libjxl. VC-5 tiles are not supported.
#include "rawlib/core/dng_host_tiles.h"

#include <jpeglib.h>
#include <jxl/decode.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace corvid_dng {
namespace {

struct Reader {
  dng_stream& s;
  bool little = true;
  uint64_t size;
  explicit Reader(dng_stream& st) : s(st), size(st.DoGetLength()) {}
  void bytes(void* out, uint32_t n, uint64_t at) {
    if (at > size || n > size - at) throw std::runtime_error("DNG read beyond the file");
    s.DoRead(out, n, at);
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

struct ParsedIfd {
  dng_ifd ifd;
  std::vector<uint64_t> subs;
  uint64_t next = 0;
};

ParsedIfd parse_ifd(Reader& r, uint64_t at, bool* dng) {
  ParsedIfd p;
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
      case 339: p.ifd.pixel_type = first() == 3 ? ttFloat : p.ifd.pixel_type; break;
      case 50706: *dng = true; break;
      case 50714: p.ifd.black = (uint32_t)first(); break;
      case 50717: p.ifd.white = (uint32_t)first(); break;
      case 51009: p.ifd.opcode_list2 = true; break;
      case 51022: p.ifd.opcode_list3 = true; break;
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

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
void jpeg_fail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// A lossy-JPEG tile into 8-bit samples of planes components; *w and *h
// carry the tile size in and the decoded size out.
std::vector<uint8_t> decode_jpeg(const std::vector<uint8_t>& data, uint32_t* w, uint32_t* h,
                                 uint32_t planes) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  std::vector<uint8_t> out;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error("DNG lossy tile damaged");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), (unsigned long)data.size());
  jpeg_read_header(&cinfo, TRUE);
  // A tile larger than the directory's tile size is damaged (and could ask
  // for any amount of memory).
  if ((uint32_t)cinfo.num_components != planes || cinfo.image_width > *w ||
      cinfo.image_height > *h)
    longjmp(err.jump, 1);
  jpeg_start_decompress(&cinfo);
  *w = cinfo.output_width, *h = cinfo.output_height;
  out.resize((size_t)*w * *h * planes);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.data() + (size_t)cinfo.output_scanline * *w * planes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// A JPEG XL tile into 16-bit samples of planes components; *w and *h as
// for the lossy tiles.
std::vector<uint16_t> decode_jxl(const std::vector<uint8_t>& data, uint32_t* w, uint32_t* h,
                                 uint32_t planes) {
  std::unique_ptr<JxlDecoder, void (*)(JxlDecoder*)> dec(JxlDecoderCreate(nullptr),
                                                         JxlDecoderDestroy);
  if (!dec || JxlDecoderSubscribeEvents(dec.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) !=
                  JXL_DEC_SUCCESS)
    throw std::runtime_error("JPEG XL decoder");
  JxlDecoderSetInput(dec.get(), data.data(), data.size());
  JxlDecoderCloseInput(dec.get());
  const JxlPixelFormat format = {planes, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
  std::vector<uint16_t> out;
  for (;;) {
    const JxlDecoderStatus st = JxlDecoderProcessInput(dec.get());
    if (st == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      if (JxlDecoderGetBasicInfo(dec.get(), &info) != JXL_DEC_SUCCESS)
        throw std::runtime_error("JPEG XL header");
      if (info.xsize > *w || info.ysize > *h) throw std::runtime_error("JPEG XL tile too big");
      *w = info.xsize, *h = info.ysize;
    } else if (st == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      out.resize((size_t)*w * *h * planes);
      if (JxlDecoderSetImageOutBuffer(dec.get(), &format, out.data(), out.size() * 2) !=
          JXL_DEC_SUCCESS)
        throw std::runtime_error("JPEG XL buffer");
    } else if (st == JXL_DEC_FULL_IMAGE || st == JXL_DEC_SUCCESS) {
      if (out.empty()) throw std::runtime_error("JPEG XL without image");
      return out;
    } else {
      throw std::runtime_error("JPEG XL tile damaged");
    }
  }
}

// Copies a decoded tile of tw x th samples into the image at (x, y), clipped.
template <typename T>
void place(dng_image& img, const T* tile, uint32_t tw, uint32_t th, uint32_t x, uint32_t y) {
  const uint32_t p = img.planes;
  uint16_t* dst = reinterpret_cast<uint16_t*>(img.pixels.data());
  uint8_t* dst8 = img.pixels.data();
  for (uint32_t r = 0; r < th && y + r < img.height; r++)
    for (uint32_t c = 0; c < tw && x + c < img.width; c++)
      for (uint32_t k = 0; k < p; k++) {
        const size_t o = ((size_t)(y + r) * img.width + x + c) * p + k;
        const T v = tile[((size_t)r * tw + c) * p + k];
        if (img.pixel_type == ttByte)
          dst8[o] = (uint8_t)v;
        else
          dst[o] = (uint16_t)v;
      }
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

void corvid_host::ApplyOpcodeList(int, dng_negative&, dng_image&) {}  // opcodes not applied

void corvid_host::ReadImage(const dng_ifd& ifd, dng_stream& stream, dng_image& image) {
  Reader r(stream);
  const uint32_t tw = ifd.tile_width, th = ifd.tile_length, p = ifd.samples_per_pixel;
  if (!tw || !th || !p || p > 4 || ifd.width > 65535 || ifd.length > 65535)
    throw std::runtime_error("DNG directory sizes");
  image.width = ifd.width, image.height = ifd.length, image.planes = p;
  image.pixel_type = ifd.compression == 52546 ? ttShort : ifd.pixel_type;
  if (image.pixel_type == ttFloat) throw std::runtime_error("floating-point tiles");
  const size_t unit = image.pixel_type == ttByte ? 1 : 2;
  image.pixels.assign((size_t)image.width * image.height * p * unit, 0);
  const uint32_t across = (ifd.width + tw - 1) / tw;
  const size_t tiles = std::min(ifd.tile_offsets.size(), ifd.tile_byte_counts.size());
  for (size_t t = 0; t < tiles; t++) {
    const uint32_t x = (uint32_t)(t % across) * tw, y = (uint32_t)(t / across) * th;
    if (y >= ifd.length) break;
    const uint64_t len = ifd.tile_byte_counts[t];
    if (len > r.size) throw std::runtime_error("DNG tile beyond the file");
    std::vector<uint8_t> data((size_t)len);
    r.bytes(data.data(), (uint32_t)len, ifd.tile_offsets[t]);
    uint32_t w = tw, h = th;
    if (ifd.compression == 34892) {
      std::vector<uint8_t> px = decode_jpeg(data, &w, &h, p);
      place(image, px.data(), w, h, x, y);
    } else if (ifd.compression == 52546) {
      std::vector<uint16_t> px = decode_jxl(data, &w, &h, p);
      place(image, px.data(), w, h, x, y);
    } else if (ifd.compression == 1 && unit == 1) {
      if (data.size() < (size_t)tw * th * p) throw std::runtime_error("DNG strip short");
      place(image, data.data(), tw, th, x, y);
    } else if (ifd.compression == 1 && ifd.bits_per_sample == 16) {
      if (data.size() < (size_t)tw * th * p * 2) throw std::runtime_error("DNG strip short");
      std::vector<uint16_t> px((size_t)tw * th * p);
      for (size_t i = 0; i < px.size(); i++)
        px[i] = r.little ? data[2 * i] | data[2 * i + 1] << 8 : data[2 * i] << 8 | data[2 * i + 1];
      place(image, px.data(), tw, th, x, y);
    } else {
      throw std::runtime_error("DNG compression not supported by this host");
    }
  }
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

// Stage 2: samples scaled from the black and white levels to 0..65535.
void corvid_negative::BuildStage2Image() {
  const dng_image& s1 = stage1_;
  stage2_ = dng_image();
  stage2_.width = s1.width, stage2_.height = s1.height, stage2_.planes = s1.planes;
  stage2_.pixel_type = ttShort;
  const size_t n = (size_t)s1.width * s1.height * s1.planes;
  stage2_.pixels.assign(n * 2, 0);
  const uint32_t white =
      ifd_.white ? ifd_.white : (s1.pixel_type == ttByte ? 255u : 65535u);
  const uint32_t black = std::min(ifd_.black, white - 1);
  uint16_t* out = reinterpret_cast<uint16_t*>(stage2_.pixels.data());
  const uint16_t* in16 = reinterpret_cast<const uint16_t*>(s1.pixels.data());
  for (size_t i = 0; i < n; i++) {
    const uint32_t v = s1.pixel_type == ttByte ? s1.pixels[i] : in16[i];
    const uint32_t d = v > black ? std::min(v - black, white - black) : 0;
    out[i] = (uint16_t)((uint64_t)d * 65535 / (white - black));
  }
}

void corvid_negative::BuildStage3Image(int) { stage3_ = stage2_; }

}  // namespace corvid_dng
