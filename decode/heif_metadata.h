#pragma once
// A parsed HEIF file: the primary image (one coded item or a grid of
// tiles), its rotation and colour description, the Exif and XMP blocks and
// the thumbnails by width; decodes the primary or a thumbnail through the
// H.265 engine.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <vector>

#include "decode/heif/heif_reader.h"
#include "decode/heif_colorprofile.h"
#include "decode/heif_rgbimage_view.h"
#include "decode/k265_prio.h"

struct unaligned_data_t;

// One decodable image item.
struct heif_subimage_t {
  quint32 id = 0;  // 0: none
  HEIF::FourCC type;  // "hvc1" or "grid"
  quint32 width = 0, height = 0;
  int rotation = 0;  // anticlockwise degrees
  quint32 tileCount = 0;
};

// The reader's stream over memory the caller keeps alive.
class heif_metadata_stream_t : public HEIF::StreamInterface {
 public:
  heif_metadata_stream_t(const void* data, qint64 size) : data_(static_cast<const char*>(data)), size_(size) {}
  int64_t read(char* buffer, int64_t n) override;
  bool absoluteSeek(int64_t offset) override;
  int64_t tell() override { return position_; }
  int64_t size() override { return size_; }

 private:
  const char* data_;
  qint64 size_;
  qint64 position_ = 0;
};

// What a parse reads besides the primary image.
enum : int {
  HEIF_META_COLOUR = 0x02,
  HEIF_META_EXIF = 0x04,
  HEIF_META_XMP = 0x08,
  HEIF_META_ROTATION = 0x10,
  HEIF_META_THUMBS = 0x20,
  HEIF_META_ALL = 63,
};

struct heif_metadata_t {
  HEIF::Reader* reader;
  heif_metadata_stream_t* stream = nullptr;
  bool isHeicBrand = false;
  heif_subimage_t main;
  std::vector<heif_subimage_t> thumbs;  // narrowest first
  heif_colorprofile_t colour;
  QByteArray exif;  // as stored, with its leading 4-byte offset field
  QByteArray xmp;

  heif_metadata_t();
  ~heif_metadata_t();
  heif_metadata_t(const heif_metadata_t&) = delete;
  heif_metadata_t& operator=(const heif_metadata_t&) = delete;

  bool parse_metadata(const QString& path, int flags);
  bool parse_metadata(const void* data, qint64 size, int flags);
  // Index into thumbs, -1 for the primary image, -2 when there is nothing.
  int find_thumb(quint32 minimumWidth, bool allowLargest) const;
  heif_rgbimage_view_t decode_mainimage(K265_prio_t priority, const std::atomic<int>& cancelFlag,
                                        unaligned_data_t& bitmap, int decodeFlags, int timeoutMs, int threads);
  heif_rgbimage_view_t decode_thumb(K265_prio_t priority, const std::atomic<int>& cancelFlag, int index,
                                    unaligned_data_t& bitmap, int decodeFlags, int timeoutMs, int threads);
  bool check_opened_file();
  void closefile();
  void clear();

 private:
  void reset();
  bool parseOpened(int flags);
  void readItemBlocks(int flags);
  void readThumbnails();
};

struct kmo_de265_request_t;

// The bits of flags (colour 0x02, rotation 0x10) an item's properties
// satisfied.
int readMetaFromID(heif_subimage_t& subimage, heif_colorprofile_t& profile, HEIF::Reader* reader, quint32 itemId,
                   int flags);
heif_rgbimage_view_t decode_265image(K265_prio_t priority, const std::atomic<int>& cancelFlag, HEIF::Reader* reader,
                                     int decodeFlags, quint32 itemId, const HEIF::FourCC& itemType,
                                     const heif_metadata_t& metadata, unaligned_data_t& bitmap, int timeoutMs,
                                     int threads);
// The finished engine request, or null; `blocksRead`, when given, receives
// the coded blocks as they were sent.
kmo_de265_request_t* process_single_image(K265_prio_t priority, HEIF::Reader* reader, quint32 itemId, int timeoutMs,
                                          QList<QByteArray>* blocksRead = nullptr);
kmo_de265_request_t* process_multiple_images(K265_prio_t priority, HEIF::Reader* reader,
                                             const std::vector<HEIF::ImageId>& tileIds, int timeoutMs,
                                             QList<QByteArray>* blocksRead = nullptr);
