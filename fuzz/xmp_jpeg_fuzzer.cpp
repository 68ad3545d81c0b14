// Fuzz driver of XMP written into the user's JPEG files. An input is two
// option bytes and then a JPEG file. With "write XMP into JPEG files" on,
// the program reads the file's XMP as the metadata reader does and writes a
// rating, a label or a caption (the low bits of the first byte and the
// second byte choose it; with the bit 0x04 the write gets the XMP read as
// its packet, as the metadata decoder passes it, else it reads the file
// itself; the bit 0x40 keeps the file's times), and the driver checks the
// file:
// - everything outside the XMP segments before the scan (the image data,
//   the other segments, whatever follows) stays byte for byte, as the
//   driver's own walk of both files finds them;
// - a rewritten file has one XMP segment, which parses, holds every node of
//   the XMP the write started from apart from the properties the change
//   sets, and gives the change back through the program's own read; with
//   "keep the times of JPEG files" on it keeps its modification time;
// - a file that is not written into (not a JPEG inside, XMP too large) is
//   left as it was.
#include <QByteArray>
#include <QMutexLocker>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/input_budget.h"
#include "fuzz/qt_driver.h"
#include "fuzz/xmp_fuzz_input.h"
#include "vocab/file_times.h"
#include "xmp/jpeg_segments.h"
#include "xmp/xmp_serializer.h"
#include "xmp/xmp_source.h"
#include "xmp/xmp_write.h"

namespace {

constexpr double kBudgetMs = 3000;  // the file is read twice and written once
constexpr size_t kMaxJpeg = 4 << 20;

const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedXmpId("http://ns.adobe.com/xmp/extension/\0", 35);
const QByteArray kPhotoshopId("Photoshop 3.0\0", 14);

int at(const QByteArray& d, int i) { return static_cast<unsigned char>(d[i]); }

// A JPEG file cut into what a write may replace and what it must keep.
struct Walk {
  QByteArray kept;                   // every byte outside the XMP segments
  QList<QByteArray> xmpPackets;      // the packets of the standard XMP segments
  int extended = 0;                  // extended XMP segments
  bool extendedBeyondFile = false;   // one whose packet claims more bytes than the file has
  bool iptc = false;                 // a Photoshop segment (where IPTC data live)
};

// The driver's own walk of the segments before the scan: fill bytes before
// a marker belong to it, a length runs from the marker on; from the scan,
// an end of image or anything it cannot read on, the rest is kept whole.
std::optional<Walk> walk(const QByteArray& d) {
  if (d.size() < 2 || at(d, 0) != 0xFF || at(d, 1) != 0xD8) return std::nullopt;
  Walk w;
  int p = 2;
  w.kept = d.left(2);
  while (p < d.size()) {
    int m = p;
    while (m < d.size() && at(d, m) == 0xFF) ++m;  // the marker's own 0xFF and fill bytes
    if (at(d, p) != 0xFF || m >= d.size()) break;
    const int marker = at(d, m);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      w.kept += d.mid(p, m + 1 - p);
      p = m + 1;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA || m + 2 >= d.size()) break;
    const int length = (at(d, m + 1) << 8) | at(d, m + 2);
    if (length < 2 || m + 1 + length > d.size()) break;
    const QByteArray payload = d.mid(m + 3, length - 2);
    if (marker == 0xE1 && payload.startsWith(kXmpId))
      w.xmpPackets.append(payload.mid(kXmpId.size()));
    else if (marker == 0xE1 && payload.startsWith(kExtendedXmpId)) {
      ++w.extended;
      const QByteArray full = payload.mid(kExtendedXmpId.size() + 32, 4);
      const uint32_t claimed = full.size() == 4 ? (uint32_t(at(full, 0)) << 24 | at(full, 1) << 16 |
                                                   at(full, 2) << 8 | at(full, 3))
                                                : 0;
      w.extendedBeyondFile = w.extendedBeyondFile || claimed > uint32_t(d.size());
    }
    else
      w.kept += d.mid(p, m + 1 + length - p);
    w.iptc = w.iptc || (marker == 0xED && payload.startsWith(kPhotoshopId));
    p = m + 1 + length;
  }
  w.kept += d.mid(p);
  return w;
}

// The XMP the program finds in the file, as the write starts from it.
KMO_XmpTree fileXmp(const QString& image, unsigned flags) {
  QMutexLocker lock(&xmpSerialisingLock);
  KMO_XmpTree tree;
  QDateTime date;
  readXMPFile(tree, nullptr, image, QByteArray(), date, nullptr, nullptr, nullptr, flags);
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kmo::fuzz::startQtCore("kmo_fuzz_xmp_jpeg");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kmo::fuzz;
  if (size < 2 || size > kMaxJpeg) return 0;
  const BudgetScope budget(kBudgetMs, "an XMP write into a JPEG file");
  KMO_XMPWConfig config = fuzzXmpConfig(data[0]);
  config.flags |= XMPW_WRITE_JPEG;
  if (data[0] & 0x40) config.flags |= XMPW_KEEP_JPEG_TIMES;
  const bool passPacket = data[0] & 0x04;
  const XmpChange change = XmpChange::from(data[0], data[1]);
  const QByteArray original(reinterpret_cast<const char*>(data + 2), int(size - 2));

  // The toolkit's JPEG handler reserves the room an extended XMP packet
  // claims before it finds the packet cut short: virtual memory in the
  // program, but gigabytes of shadow memory the sanitizer fills.
  const std::optional<Walk> head = walk(original);
  if (head && head->extendedBeyondFile) return 0;

  const QString dir = emptyScratchFolder("xmp_jpeg");
  const QString image = dir + QStringLiteral("/IMG_0001.jpg");
  if (!putFile(image, original)) return 0;  // no room for the scratch file: nothing to learn
  filedate_t times = readFileTimes(image);
  times.mtime.tv_sec -= 3 * 86400;  // an original of three days ago
  setFileTimes(image, times);

  // The metadata reader's read, which gives the packet the metadata
  // decoder passes on.
  XMPData shown;
  QString jpegPacket;
  readXmpData(image, QByteArray(), shown, XMPF_ALL_READ, config, nullptr, &jpegPacket);
  const QByteArray packet = passPacket ? jpegPacket.toUtf8() : QByteArray();
  KMO_XmpTree before;
  if (passPacket) {
    if (!packet.isEmpty()) before.parse(packet);
  } else {
    before = fileXmp(image, config.flags);
  }

  XmpChange write = change;
  const int result =
      writeXMPData(image, QString(), packet, write.data, write.mask, config, nullptr, nullptr, nullptr);
  const QByteArray rewritten = fileBytes(image);
  if (rewritten == original) return 0;
  if (result != XMPR_WRITTEN) xmpFault("a write that failed changed the JPEG file");

  const std::optional<Walk>& was = head;
  const std::optional<Walk> now = walk(rewritten);
  if (!was || !now) xmpFault("a file the driver cannot walk was rewritten, or the rewrite cannot be walked");
  if (was->kept != now->kept) xmpFault("the rewrite changed bytes outside the XMP segments");
  QList<jpeg_segment_t> segments;
  if (!jpeg_segments(rewritten, segments)) xmpFault("the rewritten file does not read as a JPEG file");
  if (now->xmpPackets.size() != 1 || now->extended != 0)
    xmpFault("the rewritten file does not hold exactly one XMP segment");

  KMO_XmpTree stored;
  if (!stored.parse(now->xmpPackets.first())) xmpFault("the XMP written into the file does not parse");
  const std::vector<std::string> lost =
      kmo::test::xmpDifferences(kmo::test::xmpNodes(before), kmo::test::xmpNodes(stored), change.written());
  if (!lost.empty() && !whitespaceInNamespace(before))
    xmpFault("the write did not keep the values of the XMP it started from", lost);
  const filedate_t after = readFileTimes(image);
  if ((config.flags & XMPW_KEEP_JPEG_TIMES) &&
      (after.mtime.tv_sec != times.mtime.tv_sec || after.mtime.tv_usec != times.mtime.tv_usec))
    xmpFault("the rewritten file did not keep its modification time");
  if (!change.lands(before)) return 0;
  change.expectWritten(stored);
  // The toolkit's read lets IPTC data whose digest says they changed after
  // the XMP win over the XMP's captions; only the XMP segment is written.
  if (!was->iptc || change.kind == XmpChange::Rating || change.kind == XmpChange::Label)
    change.expectReadBack(image, config);
  return 0;
}
