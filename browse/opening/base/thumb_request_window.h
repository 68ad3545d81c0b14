#pragma once
// Asks the metadata decoder for the thumbnails the filmstrip and the grid
// show, and, on request, for a window of rows around them at a lower
// priority. Only files that still lack their data are asked for, the visible
// ones first, and a prefetch request never repeats a visible file.
#include <QList>
#include <QSet>
#include <QString>

#include "vocab/dual_file_info.h"

class KMO_SettingsPort;
class KMO_ThumbControllerPort;
class KMO_ThumbDecoderPort;
class KMO_ThumbPanelsPort;
class KMO_ThumbRowsPort;

// The request words the window sends with its files.
enum : unsigned {
  KMO_TRW_MASK = 158,             // metadata and both thumbnails
  KMO_TRW_VISIBLE_FLAGS = 5122,   // urgent queue, emptied first
  KMO_TRW_PREFETCH_FLAGS = 4100,  // prefetch queue, emptied first
  KMO_TRW_COMPLETE_MASK = 15488,  // item bits that mean "nothing left to read"
};

class KMO_ThumbRequestWindow {
 public:
  KMO_ThumbRequestWindow(KMO_ThumbPanelsPort& panels, KMO_ThumbControllerPort& controller,
                         KMO_ThumbRowsPort& rows, KMO_ThumbDecoderPort& decoder,
                         KMO_SettingsPort& settings);

  // Recomputes the visible rows and sends their requests; with doPrefetch
  // the rows around them follow as prefetch requests.
  void filmstripViewChanged(bool doPrefetch);
  // After the grid was resized: keeps the current row in view when the
  // user asked for it, then requests what is visible now.
  void filmGridResizeHandler(int currentIndexRow);

 private:
  // Files of the rows first..last that lack data, skipping those already
  // gathered in `into` (compared by lower-cased main path).
  void gather(int first, int last, QList<DualFileInfo>& into, QSet<QString>& seen) const;

  KMO_ThumbPanelsPort& panels;
  KMO_ThumbControllerPort& controller;
  KMO_ThumbRowsPort& rows;
  KMO_ThumbDecoderPort& decoder;
  KMO_SettingsPort& settings;
};
