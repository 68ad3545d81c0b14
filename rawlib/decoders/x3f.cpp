// Sigma X3F files: identification from the file model and its property
// list, the three-layer raw loader (with the Quattro lower-layer filling
// and autofocus-pixel repairs) and the embedded thumbnail.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/x3f_model.h"

namespace {

constexpr int kMaxPropertyText = 99;
constexpr long long kMaxBitmapThumb = 536870912;
// Raw widths for which parse_x3f sets up the loader even though the property list could not be
// loaded.
constexpr unsigned kQuattroWidths[] = {2752, 2944, 3328, 5504, 5888, 6656};

x3f_s* model_of(void* p) { return static_cast<x3f_s*>(p); }

// A property text as 8-bit characters: the low byte of each UTF-16 unit,
// up to the first zero unit or the end of the string data.
void property_text(const x3f_property_list_t& pl, const uint16_t* s, char (&out)[kMaxPropertyText + 1]) {
  const uint16_t* begin = pl.data.data();
  const uint16_t* end = begin + pl.data.size();
  // The text pointer comes from file data, so it must point into the list's own storage before it
  // is followed.
  if (!s || s < begin || s >= end)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F properties: text outside the list");
  int n = 0;
  // Text stops at 99 characters, which leaves room for the terminator. A unit above 0xFF loses its
  // high byte: 0x0141 becomes 0x41.
  for (; n < kMaxPropertyText && s + n < end && s[n]; n++) out[n] = (char)(s[n] & 0xFF);
  out[n] = 0;
}

template <size_t N>
void set_text(char (&dst)[N], const char* src) {
  // Longer text is cut to N - 1 characters, so the result is terminated whatever the source
  // length.
  size_t n = 0;
  while (n < N - 1 && src[n]) n++;
  memcpy(dst, src, n);
  dst[n] = 0;
}

// One number, or two separated by blanks (the second after the last blank).
void number_pair(const char* text, float& first, float& second) {
  // atof stops at the first character that is not part of a number, so "17 50" gives 17 here and
  // 50 from the text after the blank. Without a blank both values are the same.
  first = second = (float)atof(text);
  if (const char* blank = strrchr(text, ' ')) second = (float)atof(blank + 1);
}

// Equal only when both strings end together: "X530" matches "x530", but "x53" does not.
bool same_ci(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (tolower((unsigned char)*a) != tolower((unsigned char)*b)) return false;
  return *a == *b;
}

// Areas addressed as three values per pixel, `columns` pixels per row.
struct rgb_image_t {
  unsigned short (*px)[3];
  int columns;
  // No bounds check: callers keep row and col inside the area. The index is computed as size_t so
  // that a large image cannot overflow int.
  unsigned short* at(int row, int col) const { return px[(size_t)row * columns + col]; }
};

// raw_width must be set before this call, because the pitch is derived from it: three 16-bit
// samples, so 6 bytes per pixel.
void use_x3f_loader(Corvid& c) {
  c.imgdata.identity.raw_count = 1;
  c.load_raw = &Corvid::x3f_load_raw;
  c.imgdata.sizes.raw_pitch = c.imgdata.sizes.raw_width * 6u;
  c.imgdata.identity.is_foveon = 1;
  c.internal_output_params.raw_color = 1;
  c.unpacker_data.byte_order = 0x4949;
}

// Names must match exactly, including case, and unknown ones are ignored. When a name occurs
// twice, the later value replaces the earlier one. Numbers that do not parse become 0.
void store_properties(Corvid& c, const x3f_property_list_t& pl) {
  corvid_data_t& imgdata = c.imgdata;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_exposure_info_t& E = imgdata.exposure;
  for (const x3f_property_t& p : pl.properties) {
    char name[kMaxPropertyText + 1], value[kMaxPropertyText + 1];
    property_text(pl, p.name, name);
    property_text(pl, p.value, value);
    if (!strcmp(name, "ISO")) {
      E.iso_speed = (float)atoi(value);
    } else if (!strcmp(name, "CAMMANUF")) {
      set_text(imgdata.identity.make, value);
    } else if (!strcmp(name, "CAMMODEL")) {
      set_text(imgdata.identity.model, value);
    } else if (!strcmp(name, "CAMSERIAL")) {
      set_text(imgdata.shooting.body_serial, value);
    } else if (!strcmp(name, "WB_DESC")) {
      set_text(imgdata.color.model_extra, value);
    } else if (!strcmp(name, "TIME")) {
      E.timestamp = atoi(value);
    } else if (!strcmp(name, "SHUTTER")) {
      E.shutter = (float)atof(value);
    } else if (!strcmp(name, "APERTURE")) {
      E.aperture = (float)atof(value);
    } else if (!strcmp(name, "FLENGTH")) {
      E.focal_length = (float)atof(value);
    } else if (!strcmp(name, "FLEQ35MM")) {
      L.focal_length_in_35mm_format = (float)atof(value);
    } else if (!strcmp(name, "IMAGERTEMP")) {
      imgdata.makernotes.common.sensor_temperature = (float)atof(value);
    } else if (!strcmp(name, "LENSARANGE")) {
      float a, b;
      number_pair(value, a, b);
      // The widest aperture has the smallest f-number, so "2.8 22" and "22 2.8" both give a
      // maximum of 2.8 and a minimum of 22.
      L.max_ap_cur_focal = std::min(a, b);
      L.min_ap_cur_focal = std::max(a, b);
    } else if (!strcmp(name, "LENSFRANGE")) {
      float a, b;
      number_pair(value, a, b);
      // Swapped only when the first value is clearly larger: "70 24" becomes 24 to 70, while "50.1
      // 50" stays as it is, since 50.1 is not above 50.17.
      if (a > b + 0.17f) std::swap(a, b);
      L.min_focal = a;
      L.max_focal = b;
    } else if (!strcmp(name, "LENSMODEL")) {
      // The lens number is hexadecimal text. Text that is no number yields 0, and then the mount
      // is left alone.
      L.lens_id = strtoull(value, nullptr, 16);
      if (L.lens_id) L.lens_mount = 22;
    }
  }
}

// Quattro files without a property list: the model from the first 2048
// bytes of the file, else from the raw size.
void name_quattro(Corvid& c) {
  corvid_data_t& imgdata = c.imgdata;
  Corvid_abstract_datastream* in = c.internal_data.input;
  char head[2049] = {};
  // The stream position is restored after the read, so the caller's place in the file does not
  // move.
  const long long saved = in->tell();
  in->seek(0, SEEK_SET);
  const int got = in->read(head, 1, 2048);
  in->seek(saved, SEEK_SET);
  // A failed read counts as no bytes: both searches then find nothing and the raw size decides.
  const int n = got > 0 ? got : 0;
  char* model = imgdata.identity.model;
  auto find = [&](const char* text) -> int {
    const int len = (int)strlen(text);
    for (int i = 0; i + len <= n; i++)
      if (!memcmp(head + i, text, len)) return i;
    return -1;
  };
  const int dp = find("SIGMA dp");
  if (dp >= 0) {
    // The index stays inside the buffer: a match ends at or before n, which is at most 2048, and
    // head has one zero byte beyond that.
    const char digit = head[dp + 8];
    snprintf(model, 64, "dp%c Quattro", digit >= '0' && digit <= '9' ? digit : '2');
    return;
  }
  const int sd = find("sd Quatt");
  if (sd >= 0) {
    int start = sd;
    // The first match may sit a few bytes ahead of the full "sd Quattro H" text, so up to 8
    // further starting points are tried. If none fits, the name is taken from the first match.
    for (int k = 0; k <= 8; k++) {
      if (sd + k + 12 <= n && !memcmp(head + sd + k, "sd Quattro H", 12)) {
        start = sd + k;
        break;
      }
    }
    // The name runs to a zero byte, the end of the bytes read or 63 characters, whichever comes
    // first.
    int len = 0;
    while (len < 63 && start + len < n && head[start + len]) len++;
    memcpy(model, head + start, len);
    model[len] = 0;
    return;
  }
  // The size alone separates the models here: 5888 x 3776 is named "sd Quattro", whereas 5888 x
  // 3672 falls through to "dp2 Quattro".
  const unsigned w = imgdata.sizes.raw_width, h = imgdata.sizes.raw_height;
  if (w == 2752 || w == 3328 || w == 5504 || w == 6656)
    set_text(imgdata.identity.model, "sd Quattro H");
  else if (h == 3776 || h == 1888)
    set_text(imgdata.identity.model, "sd Quattro");
  else
    set_text(imgdata.identity.model, "dp2 Quattro");
}

// The autofocus-pixel repair that each Quattro raw size needs.
void repair_af_pixels(Corvid& c) {
  // The larger sizes use scale 2 and the smaller ones scale 1, with grid steps halved to match. A
  // size not listed is left unrepaired. The _sd calls take a rectangle and then the steps; the
  // other calls cover the visible area.
  const unsigned w = c.imgdata.sizes.raw_width, h = c.imgdata.sizes.raw_height;
  if (w == 2752 && h == 1840)
    c.x3f_dpq_interpolate_af_sd(4, 96, 2751, 1800, 8, 16, 1);
  else if (w == 2944 && h == 1888)
    c.x3f_dpq_interpolate_af_sd(108, 232, 2943, 1656, 8, 16, 1);
  else if (w == 2944 && h == 1836)
    c.x3f_dpq_interpolate_af(16, 4, 1);
  else if (w == 3328 && h == 2240)
    c.x3f_dpq_interpolate_af_sd(116, 296, 3327, 2200, 8, 16, 1);
  else if (w == 5504 && h == 3680)
    c.x3f_dpq_interpolate_af_sd(8, 192, 5503, 3185, 16, 32, 2);
  else if (w == 5888 && h == 3776)
    c.x3f_dpq_interpolate_af_sd(216, 464, 5887, 3312, 16, 32, 2);
  else if (w == 5888 && h == 3672)
    c.x3f_dpq_interpolate_af(32, 8, 2);
  else if (w == 6656 && h == 4480)
    c.x3f_dpq_interpolate_af_sd(232, 592, 6655, 3920, 16, 32, 2);
}

}  // namespace

// The pointer is reset so that the loaders, which test it for null, return early until another
// file is parsed.
void Corvid::x3f_clear() {
  ::x3f_clear(x3f_model);
  x3f_model = nullptr;
}

void Corvid::parse_x3f() {
  x3f_s* x3f = x3f_new_from_file(internal_data.input);
  if (!x3f) return;
  x3f_clear();
  // From here the object holds the new model, so the early returns below do not lose it. A file
  // that yields no model has already returned and leaves the previous one in place.
  x3f_model = x3f;
  // Megabytes to bytes; the value is widened before the shift so that 4096 or more does not
  // overflow 32 bits.
  x3f->max_area_bytes = (unsigned long long)imgdata.options.max_raw_memory_mb << 20;
  x3f_directory_entry_s* raw = x3f_get_raw(x3f);
  if (!raw) return;

  corvid_image_sizes_t& S = imgdata.sizes;
  S.flip = (int)x3f->rotation;
  // Only the low 16 bits are kept. A section of 70000 columns becomes 4464 here, and x3f_load_raw
  // later refuses it because the two values differ.
  S.raw_width = (unsigned short)raw->image_data.columns;
  S.raw_height = (unsigned short)raw->image_data.rows;

  x3f_directory_entry_s* prop = x3f_get_prop(x3f);
  const int loaded = x3f_load_data(x3f, prop);
  // Zero means loaded. A list with entries supplies the metadata; a list that failed to load is
  // tolerated for the known Quattro widths only. In the other cases, such as a list that loads but
  // is empty, no raw loader is set up.
  if (loaded == 0 && prop->property_list.num_properties) {
    store_properties(*this, prop->property_list);
    use_x3f_loader(*this);
    imgdata.color.maximum = 16383;
  } else if (loaded != 0 &&
             std::find(std::begin(kQuattroWidths), std::end(kQuattroWidths), S.raw_width) != std::end(kQuattroWidths)) {
    use_x3f_loader(*this);
    set_text(imgdata.identity.make, "SIGMA");
    name_quattro(*this);
  }

  // A JPEG preview is preferred to a plain bitmap; x3f_thumb_size and x3f_thumb_loader choose in
  // the same order, so the size noted here belongs to the image they deliver.
  x3f_directory_entry_s* thumb = x3f_get_thumb_jpeg(x3f);
  if (!thumb) thumb = x3f_get_thumb_plain(x3f);
  if (thumb) {
    unpacker_data_t& U = unpacker_data;
    corvid_thumbnail_t& T = imgdata.thumbnail;
    U.thumb_width = T.width = (unsigned short)thumb->image_data.columns;
    U.thumb_height = T.height = (unsigned short)thumb->image_data.rows;
    T.colors = 3;
    T.format = thumb->image_data.type_format == X3F_IMAGE_THUMB_JPEG ? CORVID_THUMBNAIL_JPEG : CORVID_THUMBNAIL_BITMAP;
    U.thumb_offset = thumb->offset;
    U.thumb_format = U.thumb_loader_kind = 9;
  }
  if (x3f_directory_entry_s* camf = x3f_get_camf(x3f)) {
    // The section must be larger than its header, otherwise the subtraction below would give zero
    // or wrap.
    if (camf->size > X3F_IMAGE_HEADER_SIZE) {
      unpacker_data.meta_offset = (long long)camf->offset + 8;
      unpacker_data.meta_length = camf->size - X3F_IMAGE_HEADER_SIZE;
    }
  }
}

void Corvid::x3f_load_raw() {
  x3f_s* x3f = model_of(x3f_model);
  if (!x3f) return;
  corvid_image_sizes_t& S = imgdata.sizes;
  x3f_directory_entry_s* de = x3f_get_raw(x3f);
  if (!de) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "X3F: no raw image section");
  x3f_image_data_t& id = de->image_data;
  // The buffer is sized from the image record while the samples come from the section, so both
  // must agree and be non-zero.
  if (id.rows != S.raw_height || id.columns != S.raw_width || !S.raw_width || !S.raw_height)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F raw: section of %ux%u for a %ux%u image",
                id.columns, id.rows, S.raw_width, S.raw_height);
  const unsigned long long limit = (unsigned long long)imgdata.options.max_raw_memory_mb << 20;
  // Computed in 64 bits: 65535 x 65535 x 6 is far beyond 32 bits.
  const unsigned long long bytes = (unsigned long long)S.raw_height * S.raw_width * 6;
  if (bytes > limit)
    corvid_fail(CORVID_EXC_TOO_BIG, de->offset, "X3F raw: %llu bytes above the memory limit", bytes);
  // Set again because the option may have changed since parse_x3f copied it.
  x3f->max_area_bytes = limit;
  if (x3f_load_data(x3f, de) != 0)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F raw: section not loaded");
  // The source still belongs to the model; its samples are copied into the object's own buffer
  // below.
  const x3f_area16_t* src = id.true_coding ? &id.true_coding->x3rgb16 : id.huffman ? &id.huffman->x3rgb16 : nullptr;
  if (!src) corvid_fail(CORVID_EXC_CORRUPT_DATA, de->offset, "X3F raw: section decodes to no image");

  S.raw_pitch = S.raw_width * 6u;
  // Cleared, so that pixels no source value reaches read as zero.
  // The object owns the buffer from here and frees it with its raw buffers.
  using pixel3 = unsigned short[3];
  pixel3* buffer = corvid_block<pixel3>(*this, (size_t)S.raw_height * S.raw_width).release();
  imgdata.raw.raw_alloc = buffer;
  imgdata.raw.color3_image = buffer;
  const rgb_image_t out{imgdata.raw.color3_image, S.raw_width};
  const x3f_quattro_t* q = id.quattro.get();
  // The decoded area may differ in size from the image, so only the part common to both is copied.
  const uint32_t rows = std::min<uint32_t>(src->rows, S.raw_height);
  const uint32_t cols = std::min<uint32_t>(src->columns, S.raw_width);

  // For this camera the first and third samples of each pixel change places.
  if (same_ci(imgdata.identity.make, "Polaroid") && same_ci(imgdata.identity.model, "x530")) {
    for (uint32_t i = 0; i < rows; i++)
      for (uint32_t j = 0; j < cols; j++) {
        const uint16_t* s = src->at(i, j);
        unsigned short* d = out.at(i, j);
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
  } else if (id.true_coding && q && q->quattro_layout == 1) {
    // In this layout the first two layers have half the resolution, so source pixel (10, 7) goes
    // to (20, 14). The pixels between stay zero in these layers until x3f_dpq_interpolate_rg fills
    // them. The third layer comes at full size from top16.
    for (uint32_t i = 0; i < src->rows && i < S.raw_height / 2u; i++)
      for (uint32_t j = 0; j < src->columns && j < S.raw_width / 2u; j++) {
        const uint16_t* s = src->at(i, j);
        unsigned short* d = out.at(2 * i, 2 * j);
        d[0] = s[0];
        d[1] = s[1];
      }
    const x3f_area16_t& top = q->top16;
    for (uint32_t i = 0; i < top.rows && i < S.raw_height; i++)
      for (uint32_t j = 0; j < top.columns && j < S.raw_width; j++) out.at(i, j)[2] = *top.at(i, j);
  } else {
    for (uint32_t i = 0; i < rows; i++) memcpy(out.at(i, 0), src->at(i, 0), (size_t)cols * 6);
  }

  if (!q || !id.true_coding) return;
  // The repair has to precede the filling: at scale 2 it reads neighbours two pixels away, which
  // are the positions already filled, and the filling then spreads the repaired values. Option bit
  // 0x20 turns off the repair and 0x10 the filling.
  if (!(imgdata.options.specials & 0x20)) repair_af_pixels(*this);
  if (q->quattro_layout == 1 && !(imgdata.options.specials & 0x10) && S.raw_height >= 10) x3f_dpq_interpolate_rg();
}

void Corvid::x3f_dpq_interpolate_rg() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (S.raw_height < 10 || !imgdata.raw.color3_image) return;
  const rgb_image_t img{imgdata.raw.color3_image, S.raw_width};
  const int w = S.raw_width / 2, h = S.raw_height / 2;
  // Each sample of the two half-size layers is copied over its 2 x 2 block. The first and last two
  // block rows and the last four block columns are left out: at a width of 5504, x ends at 2747
  // and the last filled column is 5495.
  for (int color = 0; color < 2; color++)
    for (int y = 2; y < h - 2; y++)
      for (int x = 0; x < w - 4; x++) {
        const unsigned short v = img.at(2 * y, 2 * x)[color];
        img.at(2 * y, 2 * x + 1)[color] = v;
        img.at(2 * y + 1, 2 * x)[color] = v;
        img.at(2 * y + 1, 2 * x + 1)[color] = v;
      }
}

// Repairs the first two layers at each grid point, using the neighbour whose third-layer value is
// nearest to the point's own. The grid counts from the raw origin, not from the visible area, so
// margins do not shift it.
void Corvid::x3f_dpq_interpolate_af(int xstep, int ystep, int scale) {
  const corvid_image_sizes_t& R = imgdata.raw.sizes;
  if (!imgdata.raw.color3_image || xstep <= 0 || ystep <= 0 || scale <= 0) return;
  const rgb_image_t img{imgdata.raw.color3_image, imgdata.sizes.raw_width};
  const int s = scale;
  // The buffer has the dimensions in imgdata.sizes while the margins come from the raw record; the
  // smaller size of the two keeps each access inside.
  const int rows = std::min<int>(R.raw_height, imgdata.sizes.raw_height);
  const int cols = std::min<int>(R.raw_width, imgdata.sizes.raw_width);
  const int y_end = R.top_margin + R.height, x_end = R.left_margin + R.width;
  const unsigned G = imgdata.color.black;
  for (int y = 0; y < y_end; y += ystep) {
    if (y < s || y < R.top_margin) continue;
    if (y + s >= rows) break;  // the row below must lie inside the image
    for (int x = 0; x < x_end; x += xstep) {
      if (x < s || x < R.left_margin) continue;
      if (x + s >= cols) break;  // so must the column to the right
      unsigned short* p = img.at(y, x);
      const int t = p[2];
      // Starts with the pixel above and then tries below, left and right; on a tie the earlier one
      // stays.
      const unsigned short* n = img.at(y - s, x);
      for (const unsigned short* c : {img.at(y + s, x), img.at(y, x - s), img.at(y, x + s)})
        if (abs(c[2] - t) < abs(n[2] - t)) n = c;
      // Raised to the black level first, because the unsigned subtractions below would otherwise
      // wrap.
      for (int c = 0; c < 2; c++)
        if (p[c] < G) p[c] = (unsigned short)G;
      // Near black the ratio of third-layer values would be unstable or divide by zero, so the
      // sample is just amplified four times above black: with black at 100, 150 becomes 4 * 50 +
      // 100 = 300.
      if ((unsigned)t < G + 16 || n[2] < G + 16) {
        for (int c = 0; c < 2; c++) p[c] = (unsigned short)std::min<unsigned>(4 * (p[c] - G) + G, 16383);
      } else {
        const float r = (float)((int)n[2] - (int)G) / (float)(t - (int)G);
        for (int c = 0; c < 2; c++) {
          const float neighbour = (float)(std::max<unsigned>(G, n[c]) - G);
          // Averages the amplified sample and the scaled neighbour. With black 100, sample 200,
          // neighbour 260 and r 0.5, this is (375 + 100 + 80 + 100) * 0.5 = 327.5, stored as 327.
          const float v = ((float)(p[c] - G) * 3.75f + (float)G + neighbour * r + (float)G) * 0.5f;
          p[c] = (unsigned short)std::min(v, 16383.0f);
        }
      }
    }
  }
}

// Works on a grid inside a given rectangle whose last row y1 is included but whose last column x1
// is not. Here the old value of a repaired pixel is discarded, not blended.
void Corvid::x3f_dpq_interpolate_af_sd(int x0, int y0, int x1, int y1, int xstep, int ystep, int scale) {
  const corvid_image_sizes_t& R = imgdata.raw.sizes;
  if (!imgdata.raw.color3_image || y0 > y1 || xstep <= 0 || ystep <= 0 || scale <= 0) return;
  const rgb_image_t img{imgdata.raw.color3_image, imgdata.sizes.raw_width};
  const int s = scale;
  // The neighbourhood reaches `s` pixels (two for the top layer) each way.
  const int reach = s;
  const int rows = std::min<int>(R.raw_height, imgdata.sizes.raw_height);
  const int cols = std::min<int>(R.raw_width, imgdata.sizes.raw_width);
  for (int y = y0; y <= y1; y += ystep) {
    if (y >= R.top_margin + R.height || y + reach >= rows) break;
    // Points too near the top are skipped, not ended on, since later grid rows can still fit.
    if (y < reach) continue;
    for (int x = x0; x < x1; x += xstep) {
      if (x >= R.left_margin + R.width || x + reach >= cols) break;
      if (x < reach) continue;
      unsigned short* p = img.at(y, x);
      // The mean of the eight pixels at distance s, without the centre itself.
      for (int c = 0; c < 2; c++) {
        unsigned sum = 0;
        for (int dy = -s; dy <= s; dy += s)
          for (int dx = -s; dx <= s; dx += s)
            if (dy || dx) sum += img.at(y + dy, x + dx)[c];
        p[c] = (unsigned short)(sum / 8);
      }
      // At scale 2 the third layer is repaired as well, at the pixel to the right and the one
      // below that. Each takes the mean of five samples from columns x - 2, x and x + 2, so
      // neither reads the other's new value.
      if (s == 2) {
        auto top = [&](int dy, int dx) { return (unsigned)img.at(y + dy, x + dx)[2]; };
        img.at(y, x + 1)[2] = (unsigned short)((top(0, 2) + top(-1, 2) + top(-1, 0) + top(0, -2) + top(-1, -2)) / 5);
        img.at(y + 1, x + 1)[2] =
            (unsigned short)((top(2, -2) + top(1, -2) + top(2, 0) + top(2, 2) + top(1, 2)) / 5);
      }
    }
  }
}

// Returns -1 when there is no model or no preview; sizes above the int range are reported as
// INT_MAX.
int Corvid::x3f_thumb_size() {
  x3f_s* x3f = model_of(x3f_model);
  if (!x3f) return -1;
  x3f_directory_entry_s* de = x3f_get_thumb_jpeg(x3f);
  if (!de) de = x3f_get_thumb_plain(x3f);
  if (!de) return -1;
  const long long size = x3f_load_data_size(x3f, de);
  if (size < -1) return -1;
  return size > INT_MAX ? INT_MAX : (int)size;
}

void Corvid::x3f_thumb_loader() {
  corvid_thumbnail_t& T = imgdata.thumbnail;
  // Whatever ends the loader early leaves no preview data behind.
  corvid_drop(*this, T.data);
  T.length = 0;
  x3f_s* x3f = model_of(x3f_model);
  if (!x3f) return;
  x3f_directory_entry_s* de = x3f_get_thumb_jpeg(x3f);
  if (!de) de = x3f_get_thumb_plain(x3f);
  if (!de) return;
  // A preview that cannot be loaded is not an error for the caller: library exceptions and lack of
  // memory end in a quiet return with no data and length 0.
  try {
    if (x3f_load_data(x3f, de) != 0) return;
  } catch (Corvid_exceptions) {
    return;
  } catch (std::bad_alloc&) {
    return;
  }
  const x3f_image_data_t& id = de->image_data;
  const bool jpeg = id.type_format == X3F_IMAGE_THUMB_JPEG;
  // A JPEG is passed on as stored, so its length is that of the body. A bitmap takes 3 bytes per
  // pixel, 921600 for 640 x 480; 3ull keeps the product from wrapping in 32 bits.
  const unsigned long long length = jpeg ? id.data.size() : 3ull * id.columns * id.rows;
  if (!length || length > (unsigned long long)kMaxBitmapThumb) return;
  // Cleared, so that rows past the end of the body read as black.
  char* data;
  try {
    data = corvid_block<char>(*this, (size_t)length).release();  // the preview record owns it
  } catch (Corvid_exceptions) {
    return;
  }
  T.width = (unsigned short)id.columns;
  T.height = (unsigned short)id.rows;
  T.colors = 3;
  T.format = jpeg ? CORVID_THUMBNAIL_JPEG : CORVID_THUMBNAIL_BITMAP;
  if (jpeg) {
    memcpy(data, id.data.data(), id.data.size());
  } else {
    const size_t row_bytes = (size_t)id.columns * 3;
    // Source rows lie row_stride apart but are packed in the output. With 5 columns and a stride
    // of 16, row 2 is read from byte 32 and written at byte 30.
    for (uint32_t r = 0; r < id.rows; r++) {
      const unsigned long long start = (unsigned long long)r * id.row_stride;
      // A row that is not completely present ends the copy, so nothing is read past the body.
      if (start + row_bytes > id.data.size()) break;
      memcpy(data + r * row_bytes, id.data.data() + start, row_bytes);
    }
  }
  // Data and length are set last, once the buffer is filled.
  T.data = data;
  T.length = (unsigned)length;
}
