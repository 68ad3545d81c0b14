#pragma once
// The main window's statistics of the checked files: kept up to date as
// check marks change, from the cached metadata, asking the metadata
// pipeline for the files it misses.
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include "thumbnails/base/kmo_selection_stat.h"
#include "vocab/dual_file_info.h"
#include "vocab/pref_key_t.h"

struct KMO_EXIFXMPItem;
struct XMPData;

// What the selection statistics need of the main window around them.
class KMO_SelectionStatsPort {
 public:
  virtual ~KMO_SelectionStatsPort() = default;
  // The cached EXIF/XMP record of a path (a plain case-insensitive
  // lookup), null when none is cached.
  virtual QSharedPointer<KMO_EXIFXMPItem> cachedMetadata(const QString& path) const = 0;
  // The integer preference of a name, `fallback` when unset.
  virtual int preference(const pref_key_t& name, int fallback) const = 0;
  // Asks the metadata pipeline to read the files' metadata.
  virtual void requestMetadata(const QList<DualFileInfo>& files) = 0;
  // The number of checked files and whether a path is checked.
  virtual int checkedCount() const = 0;
  virtual bool isChecked(const QString& path) const = 0;
  // The main window's current file (the grid's selected file where the
  // grid shows without raw reading); empty when none.
  virtual QString currentFile() const = 0;
};

// Metadata request mask and queue of the missing files.
enum : unsigned {
  SELSTAT_FETCH_MASK = 0x1001E,
  SELSTAT_FETCH_QUEUE = 1,
};

// Updates `stats` for a change of the check marks: flags 2 a full
// replacement (`added` holds every checked path), 1 an incremental change,
// anything else counts `added` in without a reset.
void calculateSelectionStats(KMO_SelectionStat& stats, KMO_SelectionStatsPort& port, int flags,
                             const QSet<QString>& added, const QSet<QString>& removed, bool fetch);

// After values were written: `settled` of the `checked` files now hold the
// fields of `values` that `fields` selects (XMPF_RATING, XMPF_LABEL,
// XMPF_TITLE, XMPF_DESCRIPTION). When those are all the checked files and
// the statistics counted every one of them, the statistics take the values
// in place; otherwise (and with `settled` -1) they are counted anew from
// the cached metadata, without asking for missing files.
void selectionStatsAfterWrite(KMO_SelectionStat& stats, KMO_SelectionStatsPort& port, const QSet<QString>& checked,
                              int settled, unsigned fields, const XMPData& values);

// What the checked files have in common, the current file included when
// the preferences ask for single-file keys to act as a batch.
selectionStatsSame selectionSameBits(const KMO_SelectionStat& stats,
                                     const KMO_SelectionStatsPort& port);
