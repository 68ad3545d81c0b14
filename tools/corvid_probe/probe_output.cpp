/*
 * Turns the image data held by a Corvid object into Netpbm or PFM files, or copies an embedded
 * preview out byte for byte. Both entry points first check that there is data, then build the
 * whole body in memory beside a short text header and hand the two to writeAll. The output file is
 * opened only in that last step, so an early error leaves whatever already exists at the path
 * untouched.
 */
#include "tools/corvid_probe/probe_output.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace corvid_probe {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// 0x1234 is stored as 0x12, 0x34, the byte order Netpbm requires once the maximum value exceeds
// 255. Bits above the low sixteen are dropped.
void putBe16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back((unsigned char)(v >> 8));
  out.push_back((unsigned char)v);
}

std::string writeAll(const std::string& path, const std::string& header,
                     const std::vector<unsigned char>& body) {
  File f(fopen(path.c_str(), "wb"));
  if (!f) return "cannot write " + path;
  // An empty header passes, because fwrite of zero bytes returns 0 and that equals its size. An
  // empty body is not handed to fwrite.
  if (fwrite(header.data(), 1, header.size(), f.get()) != header.size() ||
      (!body.empty() && fwrite(body.data(), 1, body.size(), f.get()) != body.size()))
    return "write failed: " + path;
  return "";
}

}  // namespace

std::string dumpRaw(const Corvid& c, const std::string& path) {
  const corvid_raw_buffers_t& raw = c.imgdata.raw;
  const corvid_image_sizes_t& s = c.imgdata.sizes;
  const unsigned w = s.raw_width, h = s.raw_height;
  if (!w || !h) return "no raw frame";
  std::vector<unsigned char> body;
  char header[64];
  if (raw.raw_image) {
    // raw_pitch counts bytes, so half of it is the row distance in samples. With a pitch of 8064
    // and a width of 4000, row 1 starts at sample 4032; a pitch of 0 is taken as packed rows.
    const unsigned pitch = s.raw_pitch ? s.raw_pitch / 2 : w;
    body.reserve((size_t)w * h * 2);
    for (unsigned y = 0; y < h; y++)
      for (unsigned x = 0; x < w; x++) putBe16(body, raw.raw_image[(size_t)y * pitch + x]);
    snprintf(header, sizeof header, "P5\n%u %u\n65535\n", w, h);
  } else if (raw.color3_image || raw.color4_image) {
    const unsigned comps = raw.color3_image ? 3 : 4;
    // Here the pitch becomes whole pixels: 32000 bytes at four two-byte components give 4000.
    const unsigned pitch = s.raw_pitch ? s.raw_pitch / (2 * comps) : w;
    const unsigned short* base = raw.color3_image ? &raw.color3_image[0][0] : &raw.color4_image[0][0];
    body.reserve((size_t)w * h * 6);
    // The index steps by comps but k stops at 3, so pixel 5 of a four-component row 0 reads
    // samples 20 to 22 and passes over 23.
    for (unsigned y = 0; y < h; y++)
      for (unsigned x = 0; x < w; x++)
        for (unsigned k = 0; k < 3; k++) putBe16(body, base[((size_t)y * pitch + x) * comps + k]);
    snprintf(header, sizeof header, "P6\n%u %u\n65535\n", w, h);
  } else if (raw.float_image || raw.float3_image || raw.float4_image) {
    const unsigned comps = raw.float_image ? 1 : raw.float3_image ? 3 : 4;
    const float* base = raw.float_image    ? raw.float_image
                        : raw.float3_image ? &raw.float3_image[0][0]
                                           : &raw.float4_image[0][0];
    const unsigned out_comps = comps == 1 ? 1 : 3;
    body.reserve((size_t)w * h * 4 * out_comps);
    for (unsigned yy = 0; yy < h; yy++) {
      const unsigned y = h - 1 - yy;  // PFM rows run bottom to top
      for (unsigned x = 0; x < w; x++)
        for (unsigned k = 0; k < out_comps; k++) {
          float v = base[((size_t)y * w + x) * comps + k];
          unsigned char b[4];
          memcpy(b, &v, 4);  // little-endian host, scale -1 below
          body.insert(body.end(), b, b + 4);
        }
    }
    snprintf(header, sizeof header, "%s\n%u %u\n-1.0\n", out_comps == 1 ? "Pf" : "PF", w, h);
  } else {
    return "no decoded raw data";
  }
  return writeAll(path, header, body);
}

std::string writeThumbnail(const Corvid& c, const std::string& path) {
  const corvid_thumbnail_t& t = c.imgdata.thumbnail;
  if (!t.data || !t.length) return "no thumbnail data";
  if (t.format == CORVID_THUMBNAIL_BITMAP || t.format == CORVID_THUMBNAIL_BITMAP16) {
    const bool wide = t.format == CORVID_THUMBNAIL_BITMAP16;
    const size_t need = (size_t)t.width * t.height * 3 * (wide ? 2 : 1);
    // A 160 x 120 bitmap at 16 bits needs 115200 bytes. Without this test the copies below would
    // read past the end of shorter data; surplus bytes are ignored.
    if (need > t.length) return "thumbnail shorter than its size";
    char header[64];
    snprintf(header, sizeof header, "P6\n%u %u\n%u\n", t.width, t.height, wide ? 65535u : 255u);
    std::vector<unsigned char> body;
    if (wide) {
      const unsigned short* p = reinterpret_cast<const unsigned short*>(t.data);
      for (size_t i = 0; i < need / 2; i++) putBe16(body, p[i]);
    } else {
      body.assign(t.data, t.data + need);
    }
    return writeAll(path, header, body);
  }
  std::vector<unsigned char> body(t.data, t.data + t.length);
  return writeAll(path, "", body);
}

}  // namespace corvid_probe
