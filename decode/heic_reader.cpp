#include "decode/heic_reader.h"

// This build reads no HEIF container: every HEIF file answers that it cannot
// be parsed, and the callers treat it as not decodable.
int heic2bitmap(K265_prio_t, const QString&, std::atomic<int>&, unaligned_data_t&, quint32, rgb_color_info_t&,
                QByteArray&, qint64, int) {
  return 1;
}

int heicmem2bitmap(K265_prio_t, const quint8*, qint64, std::atomic<int>&, unaligned_data_t&, quint32,
                   rgb_color_info_t&, QByteArray&, qint64, int) {
  return 1;
}
