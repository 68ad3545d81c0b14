#include "xmp/xmp_jpeg_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>

#include "vocab/kmo_file_io.h"
#include "vocab/safe_file_write.h"
#include "xmp/jpeg_segments.h"
#include "vocab/file_times.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_write.h"

namespace {

// Room left for the packet to grow in place, as embedded packets carry.
constexpr uint32_t kPacketPadding = 2048;

// 1 for a writable regular file, else the result that says why not. A file
// without any write permission is read-only for every user, the
// administrator included.
int writableRegularFile(const QString& path) {
  KMO_FileIO& io = kmo_file_io();
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (io.stat(native, &st) != 0 || !S_ISREG(st.st_mode)) return XMPR_JPEG_NOT_FILE;
  if ((st.st_mode & 0222) == 0 || io.access(native, W_OK) != 0) return XMPR_JPEG_READONLY;
  return XMPR_WRITTEN;
}

// The APP1 segment for the tree: the packet with its wrapper and padding,
// or, when that does not fit into one segment, the compact packet alone.
// Empty when neither fits, or when the packet would not read back (see
// xmpTextReadsBack): such a packet is never stored.
QByteArray xmpSegmentFor(const KMO_XmpTree& tree) {
  QByteArray packet;
  if (tree.serialise(packet, 0, kPacketPadding)) {
    if (!xmpTextReadsBack(packet)) return QByteArray();
    const QByteArray segment = jpeg_xmp_segment(packet);
    if (!segment.isEmpty()) return segment;
  }
  if (!tree.serialise(packet, XMP_SERIAL_OMITPACKETWRAPPER | XMP_SERIAL_USECOMPACTFORMAT, 0) ||
      !xmpTextReadsBack(packet))
    return QByteArray();
  return jpeg_xmp_segment(packet);
}

}  // namespace

bool isJpegPath(const QString& path) {
  return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

int writeXMPToJpeg(const QString& jpegPath, const KMO_XMPWConfig& config, bool& written, KMO_XmpTree& xmpTree,
                   int* error) {
  if (error) *error = 0;
  const int usable = writableRegularFile(jpegPath);
  if (usable != XMPR_WRITTEN) return usable;
  const bool keepTimes = config.flags & XMPW_KEEP_JPEG_TIMES;
  filedate_t times;
  if (keepTimes) times = readFileTimes(jpegPath);

  QFile file(jpegPath);
  QList<jpeg_segment_t> segments;
  // A file that does not read as a JPEG file gets a sidecar instead.
  if (!file.open(QIODevice::ReadOnly) || !jpeg_segments(file.readAll(), segments)) return XMPR_WRITTEN;
  file.close();
  const QByteArray segment = xmpSegmentFor(xmpTree);
  if (segment.isEmpty()) {
    qDebug() << "XMP JPEG block Write, XMP does not fit into the file or would not read back" << jpegPath;
    return XMPR_JPEG_NOT_PUT;
  }
  const safe_write_result_t r = kmo_safe_write_file(jpegPath, jpeg_with_xmp_segment(segments, segment));
  if (!r.ok()) {
    qDebug() << "XMP JPEG block Write problem, step" << int(r.stage) << "errno" << r.error
             << (r.diskFull() ? "(the disk is full)" : "");
    if (error) *error = r.error;
    return r.stage == safe_write_result_t::NotWritable ? XMPR_JPEG_READONLY : XMPR_JPEG_NOT_PUT;
  }
  written = true;
  if (keepTimes) setFileTimes(jpegPath, times);
  return XMPR_WRITTEN;
}
