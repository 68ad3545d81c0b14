/*
 * Merges selected fields into an image's existing XMP and stores the result. writeXMPData reads
 * the base into a tree, takes its tone state, stamps the dates, merges the fields and hands the
 * tree to store. That step tries the image file itself when it is a JPEG and the flags ask for it,
 * and otherwise goes to the sidecar and then to the paired JPEG. One lock covers the whole run.
 */
#include "xmp/xmp_write.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>

#include "vocab/kmo_file_io.h"
#include "xmp/xmp_jpeg_write.h"
#include "xmp/xmp_serializer.h"
#include "xmp/xmp_sidecar_naming.h"
#include "xmp/xmp_sidecar_write.h"
#include "xmp/xmp_source.h"
#include "xmp/xmp_text_encoding.h"
#include "xmp/xmp_tree.h"
#include "xmp/xmp_write_fields.h"

namespace {

// What the store step reports back.
struct store_outputs_t {
  // writeXMPData fills this by position, and members of the same pointer type would swap without a
  // compile error, so both orders must change together.
  QString* sidecarOut;
  QString* removedSidecarOut;
  QString* packetTextOut;
  int* pairedResultOut;
  int* writeErrorOut;
};

bool serialise(const KMO_XmpTree& tree, QByteArray& text) { return tree.serialise(text, XMP_SERIALISE_NO_WRAPPER, 0); }

// Serialising, the read-back test and the encoding all come before any step that writes, so a
// refusal there leaves the sidecar untouched.
int storeInSidecar(const QString& imagePath, const KMO_XmpTree& tree, const KMO_XMPWConfig& config,
                   QString* sidecarOut, int* writeError) {
  const QString name = file2xmp(imagePath, true, config.flags);
  QByteArray text;
  if (!serialise(tree, text)) {
    qDebug() << "XMP Write, unknown error caught, most likely serialization error";
    return XMPR_FAILED;
  }
  if (!xmpTextReadsBack(text)) {
    qDebug() << "XMP Write, the serialised XMP does not read back; nothing is stored in" << name;
    return XMPR_FAILED;
  }
  // The sidecar keeps the text encoding another program wrote it in; one
  // that cannot be written again exactly is not overwritten.
  QByteArray old;
  readWholeSidecar(name, old);
  const kmo_xmp_text_t encoding = kmo_xmp_text_of(old);
  QByteArray bytes;
  QString why = encoding.refusal;
  // The encoder is not called for an encoding that cannot be kept, which is why the reason starts
  // out as that encoding's own refusal.
  if (!encoding.keepable() || !kmo_xmp_encode_like(encoding, text, bytes, why)) {
    qDebug() << "XMP Write refused, the sidecar" << name << "for" << imagePath << "is left as it was:" << qPrintable(why);
    return XMPR_ENCODING_REFUSED;
  }
  if (!keepDamagedSidecar(name, writeError)) return XMPR_FAILED;
  const bool ok = (config.flags & XMPW_ALTERNATE_WRITE) ? alternatewrite(name, imagePath, bytes, writeError)
                                                         : writeSidecarText(name, imagePath, bytes, writeError);
  if (!ok) return XMPR_FAILED;
  if (sidecarOut) *sidecarOut = name;
  return XMPR_WRITTEN;
}

// The same XMP into the JPEG file of a RAW+JPEG pair. Its failure does not
// change the write's result; callers learn it from pairedResultOut.
void storeInPairedJpeg(const QString& pairedJpeg, KMO_XmpTree& tree, const KMO_XMPWConfig& config,
                       int* pairedResultOut) {
  // Returning here leaves the caller's paired result at the 0 set at the start of the write,
  // meaning that none was tried.
  if (pairedJpeg.isEmpty() || !(config.flags & XMPW_WRITE_PAIRED_JPEG) || !isJpegPath(pairedJpeg)) return;
  bool written = false;
  int result = writeXMPToJpeg(pairedJpeg, config, written, tree);
  // XMPR_WRITTEN can come back with written still false. The pair has no sidecar to fall back on,
  // so this case gets its own result.
  if (result == XMPR_WRITTEN && !written) result = XMPR_JPEG_NOT_PUT;
  if (result == XMPR_WRITTEN)
    qDebug() << "XMP write to associated JPEG" << pairedJpeg << "OK";
  else
    qDebug() << "XMP write to associated JPEG" << pairedJpeg << "failed: " << result;
  if (pairedResultOut) *pairedResultOut = result;
}

int store(const QString& imagePath, const QString& pairedJpeg, KMO_XmpTree& tree, const KMO_XMPWConfig& config,
          const QString& baseSidecar, const store_outputs_t& out) {
  if ((config.flags & XMPW_WRITE_JPEG) && isJpegPath(imagePath)) {
    bool written = false;
    const int result = writeXMPToJpeg(imagePath, config, written, tree, out.writeErrorOut);
    // A failure ends the write without trying a sidecar; only a success with written false goes on
    // to one.
    if (result != XMPR_WRITTEN) return result;
    if (written) {
      // Only a sidecar the write started from is now inside the file; one
      // that lost to the embedded XMP keeps what it holds.
      if (!baseSidecar.isEmpty() && kmo_file_io().unlink(QFile::encodeName(baseSidecar)) == 0 &&
          out.removedSidecarOut)
        *out.removedSidecarOut = baseSidecar;
      QByteArray text;
      // The XMP is already in the file here, so a failed serialisation merely leaves the packet
      // text unset.
      if (out.packetTextOut && serialise(tree, text)) *out.packetTextOut = QString::fromUtf8(text);
      return XMPR_WRITTEN;
    }
  }
  const int result = storeInSidecar(imagePath, tree, config, out.sidecarOut, out.writeErrorOut);
  if (result == XMPR_WRITTEN) storeInPairedJpeg(pairedJpeg, tree, config, out.pairedResultOut);
  return result;
}

}  // namespace

int writeXMPData(const QString& imagePath, const QString& pairedJpeg, const QByteArray& packet, XMPData& data,
                 unsigned mask, const KMO_XMPWConfig& config, QString* sidecarOut, QString* removedSidecarOut,
                 QString* packetTextOut, int* pairedResultOut, int* writeErrorOut) {
  if (pairedResultOut) *pairedResultOut = 0;
  if (writeErrorOut) *writeErrorOut = 0;
  // Held until the return, so that reading the base, merging and storing form one step for other
  // users of this lock.
  QMutexLocker lock(&xmpSerialisingLock);

  KMO_XmpTree tree;
  QDateTime baseDate;
  QString chosenSidecar;
  const bool found = readXMPFile(tree, nullptr, imagePath, packet, baseDate, &chosenSidecar, nullptr, nullptr,
                                 config.flags);
  // Without a base the merge must start empty, whatever the attempt to read has left in the tree.
  if (!found) tree.erase();

  // Must run before writeXMPFields, which may overwrite or delete the tone properties read here.
  crs_tone_t tone = readCrsTone(tree, found, data, mask);
  if (!writeXMPDates(tree, imagePath, mask)) {
    qDebug() << "XMP Write error, unable to set date property";
    return XMPR_FAILED;
  }
  writeXMPFields(tree, data, mask, config, tone);

  // The sidecar's name is passed on only when a base was found; an empty name gives store nothing
  // to delete.
  const int result = store(imagePath, pairedJpeg, tree, config, found ? chosenSidecar : QString(),
                           {sidecarOut, removedSidecarOut, packetTextOut, pairedResultOut, writeErrorOut});
  if (result != XMPR_WRITTEN) return result;
  // Set only after the store succeeded, so a failed write leaves the record unchanged.
  data.metadataDate = QDateTime::currentDateTime();
  return XMPR_WRITTEN;
}
