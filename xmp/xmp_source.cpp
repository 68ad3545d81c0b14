#include "xmp/xmp_source.h"

#include <QFile>
#include <QList>

#include "xmp/jpeg_segments.h"

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_complaints.h"
#include "xmp/xmp_dates.h"
#include "xmp/xmp_file.h"
#include "xmp/xmp_jpeg_write.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_sidecar_naming.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_values.h"

namespace {

// A sidecar name shorter than this ("a.xmp") names none; content shorter
// than this cannot be XMP.
constexpr int kShortestSidecarName = 5;
constexpr int kShortestSidecar = 2;

// The packet of the file's XMP segment, parsed; the file's segments read
// on their own. False when the file is no JPEG file or its packet does not
// parse; true with an empty tree when it holds none.
bool jpegSegmentXmp(const QString& path, KMO_XmpTree& tree) {
  QFile file(path);
  QList<jpeg_segment_t> segments;
  if (!file.open(QIODevice::ReadOnly) || !jpeg_segments(file.readAll(), segments)) return false;
  tree.erase();
  for (const jpeg_segment_t& segment : segments) {
    const QByteArray packet = jpeg_segment_xmp_packet(segment);
    if (!packet.isEmpty()) return tree.parse(packet);
  }
  return true;
}

// Whether the toolkit's JPEG handler may read the file: it makes room for
// the whole of extended XMP as a part's header declares it, up to 4 GB
// whatever the file holds, so a file with a part that declares more than
// the file holds is read on this side only. The handler reads the segments
// before the scan and no further: those alone are judged, read as far as
// the scan header, so the picture data is not read twice. A file whose
// segments do not walk is judged whole.
bool extendedXmpFitsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;  // nor can the toolkit open it
  const qint64 size = file.size();
  // Segments before the scan fill a few hundred kilobytes at most; a longer
  // head is judged with the whole file.
  constexpr int kHeadLimit = 16 << 20;
  QByteArray head;
  QList<jpeg_segment_t> segments;
  while (head.size() < kHeadLimit) {
    const QByteArray block = file.read(1 << 20);
    head += block;
    const bool walked = jpeg_segments(head, segments);
    // Walked up to the scan header or an early end of image: every piece
    // but the last, which is what follows it.
    if (walked && segments.last().marker == 0)
      return jpeg_extended_xmp_fits(head.left(head.size() - segments.last().bytes.size()), size, true);
    if (block.isEmpty()) {
      if (walked) return jpeg_extended_xmp_fits(head, size, true);
      break;
    }
    if (!walked && !head.startsWith("\xFF\xD8")) break;
  }
  QByteArray stretch;
  file.seek(0);
  for (;;) {
    const QByteArray block = file.read(1 << 20);
    stretch += block;
    if (!jpeg_extended_xmp_fits(stretch, size, block.isEmpty())) return false;
    if (block.isEmpty()) return true;
    stretch = stretch.right(kJpegExtendedXmpHeaderBytes);
  }
}

// The XMP inside a JPEG file: true when the file opened and its XMP could
// be fetched (an empty tree when it holds none). The toolkit's JPEG handler
// reads the file's EXIF and IPTC data with its XMP and fails on what it
// cannot read there, and it is not given a file whose extended XMP declares
// more than the file holds: the XMP segment is then read on its own, and
// packet scanning is the last way. A failed close or serialisation leaves the XMP
// counted as found.
bool readJpegXmp(const QString& path, KMO_XmpTree& tree, QString* packetOut) {
  KMO_XmpFile file;
  bool fetched = extendedXmpFitsFile(path) && file.open(path, XMP_FILE_READ_SMART) &&
                 file.getXmp(tree) != xmp_get_t::failed;
  if (!fetched) fetched = jpegSegmentXmp(path, tree);
  if (!fetched) fetched = file.open(path, XMP_FILE_READ_SCAN) && file.getXmp(tree) != xmp_get_t::failed;
  if (!fetched) return false;
  file.close();
  QByteArray text;
  if (packetOut && tree.serialise(text, XMP_SERIALISE_NO_WRAPPER, 0, "", "", 0)) *packetOut = QString::fromUtf8(text);
  return true;
}

struct sidecar_t {
  QString path;
  KMO_XmpTree tree;
  bool present = false;  // parsed and belongs to the image
  bool damaged = false;  // has content that does not parse
};

sidecar_t readSidecar(const QString& imagePath, unsigned flags) {
  sidecar_t sidecar;
  sidecar.path = file2xmp(imagePath, false, flags);
  QByteArray content;
  if (sidecar.path.size() >= kShortestSidecarName) readWholeSidecar(sidecar.path, content);
  if (content.size() < kShortestSidecar) return sidecar;
  if (!sidecar.tree.parse(content)) {
    kmo_report_unreadable_xmp(sidecar.path, sidecar.tree.parseError(), content);
    sidecar.damaged = true;
    return sidecar;
  }
  sidecar.present = sidecarBelongsTo(sidecar.tree, imagePath);
  return sidecar;
}

bool metadataDateOf(const KMO_XmpTree& tree, XmpDateTime& date, unsigned flags) {
  return parseXMPDate(tree, xmp_basic_namespace_uri, "MetadataDate", &date, nullptr, flags & XMPW_FIX_DATES);
}

// With both sources: the embedded XMP wins only when it is strictly newer,
// unless the sidecar is preferred.
bool embeddedWins(const KMO_XmpTree& embedded, const KMO_XmpTree& sidecar, unsigned flags) {
  if (flags & XMPW_PREFER_SIDECAR) return false;
  XmpDateTime embeddedDate{};
  XmpDateTime sidecarDate{};
  if (!metadataDateOf(embedded, embeddedDate, flags)) return false;
  if (!metadataDateOf(sidecar, sidecarDate, flags)) return true;
  return xmpDateCompare(embeddedDate, sidecarDate) > 0;
}

}  // namespace

bool readXMPFile(KMO_XmpTree& xmpTree, KMO_XmpTree* sidecarTree, const QString& imagePath, const QByteArray& packet,
                 QDateTime& metadataDate, QString* chosenSidecarOut, QString* jpegPacketOut,
                 QString* acceptedSidecarOut, unsigned flags) {
  sidecar_t sidecar = readSidecar(imagePath, flags);
  xmpTree.erase();
  if (sidecar.damaged && packet.isEmpty()) return false;
  if (sidecar.present) {
    if (acceptedSidecarOut) *acceptedSidecarOut = sidecar.path;
    if (sidecarTree) *sidecarTree = sidecar.tree;
  }

  KMO_XmpTree embedded;
  bool haveEmbedded = false;
  if (!packet.isEmpty()) {
    haveEmbedded = embedded.parse(packet);
    if (!haveEmbedded) kmo_report_unreadable_xmp(imagePath, embedded.parseError(), packet);
  } else if (!(flags & XMPW_NO_JPEG_READ) && isJpegPath(imagePath)) {
    haveEmbedded = readJpegXmp(imagePath, embedded, jpegPacketOut);
  }

  bool useEmbedded = false;
  if (haveEmbedded && sidecar.present)
    useEmbedded = embeddedWins(embedded, sidecar.tree, flags);
  else if (haveEmbedded)
    useEmbedded = true;
  else if (!sidecar.present) {
    if (chosenSidecarOut) chosenSidecarOut->clear();
    return false;
  }

  xmpTree = std::move(useEmbedded ? embedded : sidecar.tree);
  XmpDateTime date{};
  if (metadataDateOf(xmpTree, date, flags)) metadataDate = xmp2date(date);
  if (chosenSidecarOut) *chosenSidecarOut = useEmbedded ? QString() : sidecar.path;
  return true;
}
