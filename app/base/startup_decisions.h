#pragma once
// Decisions of the start-up that need no window: the GPU preferences of a
// first run, the number of metadata workers, the notice shown when the
// start-up opens nothing, and the grid mode to start in.
#include <QString>
#include <QVector>
#include <QtGlobal>

class KMO_Prefs;

struct pref_value_t {
  const char* key;
  qint32 value;
  bool operator==(const pref_value_t& other) const;
};

// The GPU preferences to set on a run where they were not stored (the bits of
// the preferences' load report). `goodRenderer`: the renderer is good for GPU
// processing by default; `halfFloat`: the processor converts half floats.
// A stored "ResampleAdvancedLimit" of 1 or less is replaced as on a first run.
QVector<pref_value_t> firstRunGpuDefaults(quint32 loadReport, qint32 resampleAdvancedLimit, int graphicsMode,
                                          bool halfFloat, bool goodRenderer);

// Whether the GPU may render raw data: "GPUProcessing2" and a
// "GpuMemoryUsage" of at least 2 allow it, on a context with float textures.
bool gpuRenderingPossible(qint32 gpuProcessing, qint32 gpuMemoryUsage, bool floatTextures);

// The metadata worker threads to start: the "ThumbnailPrefetchThreads2"
// setting (clamped to 0..999999) limited to twice the processor threads,
// and at least 1.
int metadataWorkerCount(qint32 setting, int idealThreads);

enum class startup_notice_t {
  none,
  whatsNew,  // the what's-new text of this version
  tips,      // the tips, then "TipsWasOpened" is remembered
  tipsOff,   // the tips were shown once already: "TipsShowAtStartup" goes off
};

// What to show when the start-up opens no folder or file: never anything on
// a first run, the what's-new text after a version change, else the tips
// when wanted (once; afterwards they are switched off).
startup_notice_t startupNotice(quint32 loadReport, bool haveTips, qint32 tipsShowAtStartup, bool tipsWasOpened);

// Whether the start-up goes to the thumbnail grid: "StartInGridMode" wins,
// else the remembered mode when "RememberGridMode" is on.
bool startInGrid(qint32 startInGridMode, qint32 rememberGridMode, bool lastModeWasGrid);
