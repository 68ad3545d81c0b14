/*
 * Finds the H.265 preview in a buffer of nested-size atoms and turns it into 8-bit RGB or RGBA.
 * parse_heif_preview lists the atoms, checks the declared size, joins the parameter sets from hvcC
 * with the coded picture from IMGD and hands both to the decoding engine. convert then checks the
 * decoded planes before convertRows reads them without further bounds checks. The `cancel` flag
 * works in reverse of its name: zero means stop.
 */
#include "decode/canon_heif_decoder.h"

#include <algorithm>

#include "decode/kmo_de265_request.h"
#include "decode/ycbcr_coefficients.h"

namespace {

// Four bytes of size and four of type, both big-endian; an atom's size includes this header.
constexpr quint32 kAtomHeader = 8;
constexpr int kMsPerMegapixel = 800;

// The first character lands in the top byte, the same order size4 reads, so types compare as plain
// numbers: "CISZ" is 0x4349535A.
quint32 fourcc(const char* t) {
  return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

// Applies the BT.2020 matrix to full-range samples. The caller must have checked that all planes
// share one depth of 9 to 16 bits and hold every sample read here.
template <int Channels>
bool convertRows(const kmo_h265_picture& p, const std::atomic<int>& cancel, heif_decoder_rgbimage& image) {
  const int depth = p.bits[0];
  // For 10 bits, mid is 512, max 1023 and shift 2: a grey of Y 512 with chroma 512 gives 512 >> 2
  // = 128, and Y 1023 gives 255.
  const int mid = 1 << (depth - 1), max = (1 << depth) - 1, shift = depth - 8;
  const int hSub = chroma_h_subsampling(p.chromaFormat), vSub = chroma_v_subsampling(p.chromaFormat);
  const int width = p.width[0], height = p.height[0];
  // The strides are in bytes, but the pointers step in 16-bit samples.
  const size_t stride[3] = {size_t(p.stride[0]) / 2, size_t(p.stride[1]) / 2, size_t(p.stride[2]) / 2};
  const auto* planes = reinterpret_cast<const quint16*>(p.plane[0].data());
  const auto* cbPlane = reinterpret_cast<const quint16*>(p.plane[1].data());
  const auto* crPlane = reinterpret_cast<const quint16*>(p.plane[2].data());
  auto* out = reinterpret_cast<uchar*>(image.pixels.data());
  // Clamping has to come before the shift: 1100 at 10 bits would give 275, which wraps to 19 in a
  // byte, a dark spot in a highlight.
  auto limit = [&](float v) { return uchar(std::clamp(int(v), 0, max) >> shift); };
  for (int r = 0; r < height; ++r) {
    // Polled once per row to keep the cost low. Relaxed order is enough, as no other data is read
    // on the strength of the flag.
    if (cancel.load(std::memory_order_relaxed) == 0) return false;
    const quint16* y = planes + size_t(r) * stride[0];
    // Chroma is repeated, not interpolated: with a vertical subsampling of 2, rows 0 and 1 both
    // use chroma row 0.
    const quint16* cb = cbPlane + size_t(r / vSub) * stride[1];
    const quint16* cr = crPlane + size_t(r / vSub) * stride[2];
    for (int c = 0; c < width; ++c) {
      const float Y = y[c];
      const float Cb = float(cb[c / hSub] - mid), Cr = float(cr[c / hSub] - mid);
      *out++ = limit(Y + 1.4746001f * Cr);
      *out++ = limit(Y - 0.16455314f * Cb - 0.5713532f * Cr);
      *out++ = limit(Y + 1.8814f * Cb);
      if (Channels == 4) *out++ = 255;
    }
  }
  return true;
}

// The plane sizes the conversion reads, checked on the copied picture.
bool planesHold(const kmo_h265_picture& p) {
  const int hSub = chroma_h_subsampling(p.chromaFormat), vSub = chroma_v_subsampling(p.chromaFormat);
  for (int c = 0; c < 3; ++c) {
    // Chroma sizes round up, because an odd last column still needs a sample: width 101 at
    // subsampling 2 reads index 50, so 51 samples must exist.
    const int w = c == 0 ? p.width[0] : (p.width[0] + hSub - 1) / hSub;
    const int h = c == 0 ? p.height[0] : (p.height[0] + vSub - 1) / vSub;
    if (p.stride[c] < 2 * w || p.plane[c].size() < size_t(p.stride[c]) * size_t(h)) return false;
  }
  return true;
}

}  // namespace

quint32 canon_heif_decoder::size4(const uchar* p) {
  return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint16 canon_heif_decoder::size2(const uchar* p) { return quint16(p[0] << 8 | p[1]); }

// The payloads point into `data`, which must outlive the list. Reading stops at the first atom
// that does not fit, and those found before it are kept. A bare header of 8 bytes at the very end
// is not listed.
QList<image_atom_t> canon_heif_decoder::getAtoms(const uchar* data, qint64 size) {
  QList<image_atom_t> atoms;
  qint64 offset = 0;
  while (data && offset < size - qint64(kAtomHeader)) {
    const quint32 atomSize = size4(data + offset);
    // A size that does not cover its own header would never move on.
    if (atomSize < kAtomHeader) break;
    // Added in 64 bits, so a size near 4 GB cannot wrap round and pass the test against the end.
    const qint64 next = offset + atomSize;
    if (next > size) break;
    atoms.append({atomSize, size4(data + offset + 4), atomSize - kAtomHeader, data + offset + kAtomHeader});
    offset = next;
  }
  return atoms;
}

int canon_heif_decoder::find_atom(const QList<image_atom_t>& atoms, const char* type) {
  const quint32 wanted = fourcc(type);
  for (int i = 0; i < atoms.size(); ++i)
    if (atoms[i].type == wanted) return i;
  return -1;
}

// Rewrites the parameter sets of hvcC as units with a 4-byte length in front. Byte 22 holds the
// number of arrays, which start at byte 23. If any part is cut short, the result is empty rather
// than half a set.
QByteArray canon_heif_decoder::readhvcC(const uchar* payload, quint32 size) {
  if (size <= 23 || payload[22] == 0) return {};
  QByteArray out;
  quint32 pos = 23;
  for (int a = 0; a < payload[22]; ++a) {
    // `pos` never passes `size`, as each advance is checked first, so this unsigned subtraction
    // cannot wrap.
    if (size - pos < 3) return {};
    const quint16 count = size2(payload + pos + 1);
    pos += 3;
    for (quint16 k = 0; k < count; ++k) {
      if (size - pos < 2) return {};
      const quint16 length = size2(payload + pos);
      pos += 2;
      if (length == 0) continue;
      if (size - pos < length) return {};
      // The stored length has 16 bits, so the upper two bytes are zero: 300 becomes 0, 0, 1, 44.
      const char prefix[4] = {0, 0, char(length >> 8), char(length)};
      out.append(prefix, 4);
      out.append(reinterpret_cast<const char*>(payload + pos), length);
      pos += length;
    }
  }
  return out;
}

// A payload too short for both numbers gives 0 by 0, which passes any size limit in the caller.
void canon_heif_decoder::readCISZ(const uchar* payload, quint32 size, quint32& width, quint32& height) {
  width = height = 0;
  if (size < 12) return;
  width = size4(payload + 4);
  height = size4(payload + 8);
}

int canon_heif_decoder::parse_heif_preview(K265_prio_t priority, const std::atomic<int>& cancel, const uchar* data,
                                           qint64 size, int megapixelLimit, int dropRows, bool rgba,
                                           heif_decoder_rgbimage& image) const {
  const QList<image_atom_t> atoms = getAtoms(data, size);
  qint64 megapixels = 1;
  const int sizeAtom = find_atom(atoms, "CISZ");
  if (megapixelLimit >= 2 && sizeAtom >= 0) {
    quint32 width = 0, height = 0;
    readCISZ(atoms[sizeAtom].payload, atoms[sizeAtom].payloadSize, width, height);
    // Counts units of 2^20 pixels, rounded down: 6000 by 4000 gives 22, which passes a limit of 22
    // and fails one of 20. A limit below 2 skips the check and leaves the count at 1.
    megapixels = qint64(quint64(width) * height >> 20);
    if (megapixels > megapixelLimit) return TOO_LARGE;
  }
  const int config = find_atom(atoms, "hvcC"), picture = find_atom(atoms, "IMGD");
  if (config < 0 || picture < 0 || atoms[picture].payloadSize < 4) return NOTHING_DECODED;
  // The coded picture is copied: a request the engine still holds after
  // the wait ran out must not point into the caller's buffer.
  const QByteArray coded(reinterpret_cast<const char*>(atoms[picture].payload + 4),
                         int(atoms[picture].payloadSize - 4));
  const QByteArray parameterSets = readhvcC(atoms[config].payload, atoms[config].payloadSize);
  // 22 units allow 22 * 800 + 800 = 18400 ms, and an unchecked size 1600 ms. The cap of 1000000
  // keeps the product within an int.
  const int timeoutMs = int(std::min<qint64>(megapixels, 1000000) * kMsPerMegapixel + kMsPerMegapixel);
  kmo_de265_request_t* request = kmo265_process_nal_array(priority, {parameterSets, coded}, timeoutMs);
  if (!request) return NOTHING_DECODED;
  int result = NOTHING_DECODED;
  // Chroma format 0 is a picture without colour planes, which convert could not read.
  if (request->status == K265_STATUS_DECODED && !request->pictures.isEmpty() && request->pictures[0] &&
      request->pictures[0]->chromaFormat != 0 && convert(*request->pictures[0], cancel, rgba, image)) {
    // Only the height shrinks; the pixels of the dropped bottom rows stay in the buffer. A picture
    // no taller than `dropRows` is left whole.
    if (image.height > dropRows) image.height -= dropRows;
    result = DECODED;
  }
  // Runs for failed requests too, and only after convert has finished reading the request's
  // picture.
  kmo265_clear_result_array_and_request(request);
  return result;
}

bool canon_heif_decoder::convert(const kmo_h265_picture& p, const std::atomic<int>& cancel, bool rgba,
                                 heif_decoder_rgbimage& image) {
  const int depth = p.bits[0];
  // Eight-bit pictures are refused, since convertRows reads 16-bit samples and shifts them down to
  // 8.
  if (p.chromaFormat == 0 || depth != p.bits[1] || depth != p.bits[2] || depth <= 8 || depth > 16 ||
      !planesHold(p))
    return false;
  const int channels = rgba ? 4 : 3;
  const qint64 bytes = qint64(p.width[0]) * p.height[0] * channels;
  // The pixel buffer is sized with an int, so the byte count has to fit in 31 bits.
  if (bytes <= 0 || bytes > 0x7FFFFFFF) return false;
  image.format = 8 * 8 + channels;
  image.width = p.width[0];
  image.height = p.height[0];
  image.pixels.resize(int(bytes));
  if (rgba ? convertRows<4>(p, cancel, image) : convertRows<3>(p, cancel, image)) return true;
  image = heif_decoder_rgbimage();  // no half-written pixels
  return false;
}

// `run` becomes the cancel flag: setting it to 0 stops the conversion at the next row. The engine
// is not handed the flag, just the timeout.
int canon_heif_preview(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                       qint64 length, int megapixelLimit, int dropRows, bool rgba, heif_decoder_rgbimage& out) {
  return decoder.parse_heif_preview(K265_prio_t(priority), run, data, length, megapixelLimit, dropRows, rgba, out);
}
