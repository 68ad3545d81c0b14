#pragma once
// How many metadata workers run and how many files the image caches read at
// once for the folder being opened, from the preferences and the folder's
// volume.
#include <QList>
#include <QString>

#include <functional>

#include "vocab/pref_key_t.h"

// One per-volume override: the volume's mount path, files read in
// parallel, metadata workers.
struct fetcher_volume_limit_t {
  QString volumeName;
  int fileReads = 0;
  int metadataThreads = 0;
};

struct fetcher_limits_t {
  // The worker count asked for, before the machine's limit.
  int workers = 1;
  int parallelReads = 4;
  // Index of the override that decided both, or -1 for the general rule.
  int overrideIndex = -1;
};

// The raw integer preference of a key (0 when missing).
using fetcher_pref_t = std::function<qint32(const pref_key_t& key)>;
// The folder's drive type (2 removable, 3 network, 4 optical disc).
using fetcher_drive_t = std::function<int()>;

// The override whose lower-cased volume name, with a trailing "/", is the
// longest prefix of the lower-cased folder; the first of equal lengths. -1
// when none matches.
int matchingVolumeLimit(const QString& folder, const QList<fetcher_volume_limit_t>& limits);

// The limits for `folder`. The drive type is asked only when a preference
// limits by it.
fetcher_limits_t fetcherLimits(const QString& folder, const QList<fetcher_volume_limit_t>& limits,
                               const fetcher_pref_t& pref, const fetcher_drive_t& driveType);

// The worker count actually run: at least 1, at most twice the machine's
// logical cores.
int workerCountToRun(int requested, int idealThreads);
