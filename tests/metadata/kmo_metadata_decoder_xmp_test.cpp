// XMP writes through the metadata decoder, with a writer that records.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "metadata/kmo_metadata_decoder.h"
#include "tests/metadata/metadata_decoder_test_peer.h"

using namespace kmo::test;

namespace {

// Stands in for the XMP writer: remembers its arguments, answers `result`
// and reports the given texts.
struct recording_writer_t {
  int result = 1;
  QString sidecar, removed, packetText;
  int calls = 0;
  QString path, paired;
  QByteArray packet;
  unsigned mask = 0;

  // The returned function captures this, so the writer must be alive whenever writeXMP calls it.
  // Fields changed between two calls take effect at the next one.
  KMO_MetadataDecoder::xmp_writer_t fn() {
    return [this](const QString& p, const QString& pj, const QByteArray& pk, XMPData&, unsigned m,
                  const KMO_XMPWConfig&, QString* s, QString* r, QString* t, int*, int*) {
      ++calls;
      path = p, paired = pj, packet = pk, mask = m;
      *s = sidecar, *r = removed, *t = packetText;
      return result;
    };
  }
};

// The cached rating 1 and label 0 differ from the 4 and 3 that are written, so a patched field can
// be told from one left alone.
SharedMetadataCacheItem cachedItem(KMO_MetadataDecoder& decoder, const QString& path) {
  SharedMetadataCacheItem item = resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA);
  item->exif = SharedEXIFXMPItem::create();
  item->exif->xmp.rating = 1;
  item->exif->xmp.label = 0;
  item->exif->xmpPacket = QStringLiteral("<x:xmpmeta>é</x:xmpmeta>");
  item->exif->xmpSidecar = QStringLiteral("/p/old.xmp");
  decoder.metadataCache().put(path, item);
  return item;
}

XMPData values() {
  XMPData data;
  data.rating = 4;
  data.label = 3;
  data.title = QStringLiteral("Harbour");
  return data;
}

// Fields are patched and signalled only when the writer answers 1. A rating alone then needs no
// reread. A mask such as 0x22C holds a label and settings: the label is patched and signalled, the
// rest is reread. Settings alone give no signal, and their reread mask has 0x200000 added,
// 0x24809E in place of 0x4809E. On failure the file itself is reread, and a further file is reread
// in both outcomes.
TEST(MetadataDecoderXMP, PatchesSimpleFieldsAndRereadsTheRest) {
  struct row_t {
    const char* what;
    quint32 flags;
    int result;
    QString further;
    bool signalled;
    unsigned updateFlags;
    QStringList rereads;
    unsigned rereadMask;
  };
  const row_t rows[] = {
      {"rating alone", 0x2, 1, {}, true, 0x8008, {}, 0},
      {"title alone", 0x80, 1, {}, true, 0x208008, {}, 0},
      {"settings with a label", 0x228 | 0x4, 1, {}, true, 0x8008, {"/p/A.cr2"}, 0x4809E},
      {"settings alone", 0x228, 1, {}, false, 0, {"/p/A.cr2"}, 0x24809E},
      {"orientation alone", 0x1, 1, {}, false, 0, {"/p/A.cr2"}, 0x24809E},
      {"failed rating", 0x2, 2, {}, false, 0, {"/p/A.cr2"}, 0x4809E},
      {"failed with a further file", 0x2, 8, "/p/A.jpg", false, 0, {"/p/A.cr2", "/p/A.jpg"}, 0x4809E},
      {"rating with a further file", 0x2, 1, "/p/A.jpg", true, 0x8008, {"/p/A.jpg"}, 0x4809E},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.what);
    auto decoder = makeDecoder();
    KMO_MetadataDecoderTestPeer peer{*decoder};
    SharedMetadataCacheItem item = cachedItem(*decoder, "/p/A.cr2");
    recording_writer_t writer;
    writer.result = r.result;
    decoder->setXMPWriter(writer.fn());
    QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
    XMPData data = values();

    EXPECT_EQ(decoder->writeXMP("/p/A.cr2", "/p/A.JPG", r.further, data, r.flags, KMO_XMPWConfig()), r.result);
    EXPECT_EQ(writer.calls, 1);
    EXPECT_EQ(writer.paired, "/p/A.JPG");
    EXPECT_EQ(writer.mask, r.flags);
    // The packet is kept as text but handed over as UTF-8 bytes; the é takes two bytes there and
    // would show a wrong encoding.
    EXPECT_EQ(writer.packet, QStringLiteral("<x:xmpmeta>é</x:xmpmeta>").toUtf8());
    ASSERT_EQ(decoded.size(), r.signalled ? 1 : 0);
    if (r.signalled) {
      EXPECT_EQ(decoded[0][0].toString(), "/p/A.cr2");
      EXPECT_EQ(decoded[0][2].toUInt(), r.updateFlags);
    }
    const bool ratingPatched = r.result == 1 && r.flags == 0x2;
    EXPECT_EQ(item->exif->xmp.rating, ratingPatched ? 4 : 1);
    // Only the row with 0x22C has the label bit 0x4 set, so the label becomes 3 there and stays 0
    // in the others.
    EXPECT_EQ(item->exif->xmp.label, (r.result == 1 && (r.flags & 0x4) && !(r.flags & 0x1)) ? 3 : 0);
    QStringList queued;
    for (const MetadataQueueItem& job : peer.urgentQueue()) {
      queued << job.file.filePath();
      // The once bit is masked out, so the check covers what is reread and not how the request was
      // made.
      EXPECT_EQ(job.flags & ~unsigned(MDQ_ONCE), r.rereadMask);
    }
    EXPECT_EQ(queued, r.rereads);
  }
}

TEST(MetadataDecoderXMP, WriterReportsFollowIntoTheCachedRecord) {
  auto decoder = makeDecoder();
  SharedMetadataCacheItem item = cachedItem(*decoder, "/p/a.jpg");
  recording_writer_t writer;
  writer.removed = "/p/a.xmp";
  writer.packetText = "<new/>";
  decoder->setXMPWriter(writer.fn());
  XMPData data = values();
  decoder->writeXMP("/p/a.jpg", QString(), QString(), data, 0x80, KMO_XMPWConfig());
  // A sidecar reported as removed must also leave the cached record, or the record would go on
  // naming a file that is gone.
  EXPECT_TRUE(item->exif->xmpSidecar.isEmpty());
  EXPECT_EQ(item->exif->xmpPacket, "<new/>");
  EXPECT_EQ(item->exif->xmp.title, "Harbour");

  // The writer reports a sidecar this time and no removal, so the empty path in the record is
  // filled again.
  writer.removed.clear();
  writer.sidecar = "/p/a.XMP";
  decoder->writeXMP("/p/a.jpg", QString(), QString(), data, 0x100, KMO_XMPWConfig());
  EXPECT_EQ(item->exif->xmpSidecar, "/p/a.XMP");
}

TEST(MetadataDecoderXMP, UnknownFileIsReadFirstThenReread) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gone.cr2");
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  recording_writer_t writer;
  decoder->setXMPWriter(writer.fn());
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  XMPData data = values();
  EXPECT_EQ(decoder->writeXMP(path, QString(), QString(), data, 0x80, KMO_XMPWConfig()), 1);
  // The file was never cached and does not exist, so there is no packet to pass on. The writer's
  // success is still returned, but with no record to patch no signal goes out and the file is
  // queued for a reread.
  EXPECT_TRUE(writer.packet.isEmpty());
  EXPECT_EQ(decoded.size(), 0);
  ASSERT_EQ(peer.urgentQueue().size(), 1);
  EXPECT_EQ(peer.urgentQueue()[0].file.filePath(), path);
  EXPECT_EQ(peer.urgentQueue()[0].flags & ~unsigned(MDQ_ONCE), 0x4809Eu);
}

}  // namespace
