#pragma once
// Building the colour-grading maps of a display profile with lcms2, and the
// build list of the processing profiles' maps.
#include <QByteArray>
#include <QList>
#include <QString>

#include <future>
#include <utility>
#include <vector>

#include "render/base/profiles_item.h"

struct transform_buf_t;

// A new map of the grid's size that turns the colours of the source profile
// into the display's, or null on failure. Index 0 always transforms from
// sRGB; any other index from `sourceProfile`. With `mono` the grid is the
// monochrome grid and the source profile a grey one. The caller owns it.
transform_buf_t* makeGradingBitmap(transform_buf_t* grid, const QByteArray& displayProfile, int index,
                                   const QByteArray& sourceProfile, bool mono);

// The lower-case hexadecimal MD5 of a display profile: the display key.
QString kmo_displayKey(const QByteArray& displayProfile);

// The maps one build makes: sRGB and Adobe RGB when `regenerate`, then the
// working space of raw data when `rawInternalProfile` is above 1.
QList<profiles_item_t> kmo_gradingBuildList(bool regenerate, int rawInternalProfile, const QByteArray& displayProfile,
                                            const QString& displayKey, transform_buf_t* grid);

// Loads or builds every item at once on the worker threads; the caller takes
// part and waits. An item that already holds its stored map keeps it.
void kmo_loadOrBuildAll(QList<profiles_item_t>& items);

// The stored maps of a build list, read on a thread of their own from
// construction on, so that a later build finds them read.
class KMO_StoredGradingMaps {
 public:
  explicit KMO_StoredGradingMaps(const QList<profiles_item_t>& items);
  // Waits for the reads and frees every map no item took.
  ~KMO_StoredGradingMaps();
  KMO_StoredGradingMaps(const KMO_StoredGradingMaps&) = delete;
  KMO_StoredGradingMaps& operator=(const KMO_StoredGradingMaps&) = delete;

  // Waits for the reads; each item whose file was read takes its map and is
  // loaded. Items of other files are left as they are.
  void handTo(QList<profiles_item_t>& items);

 private:
  using read_t = std::vector<std::pair<QString, transform_buf_t*>>;
  // What the thread read, once; empty afterwards.
  read_t collect();

  std::future<read_t> reads_;
};

// Writes the built maps of a build list and frees all its maps.
void saveProfiles(QList<profiles_item_t> items);
