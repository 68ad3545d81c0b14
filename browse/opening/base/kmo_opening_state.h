#pragma once
// The main window's state along the opening road, read and written by its
// topics (opening entries, file lists, dispatch, display). GUI thread only.
#include <QMap>
#include <QString>
#include <QtGlobal>

#include "processing/raw_processing_preset.h"

struct KMO_OpeningState {
  // The file shown and its folder; both empty while no file is shown.
  QString currentFile;
  QString currentFolder;
  // The folder whose listing was requested last.
  QString openedFolder;
  // When the last opening started, in microseconds since the epoch.
  qint64 openStartTime = 0;
  // Set by every file or folder request; the deferred start-up then opens
  // nothing of its own.
  bool somethingOpened = false;
  // Set by the openings of a file by its path that a drop, the grid, a
  // recent file, another program, a copy or the start-up ask for (not by
  // paging, reloads or the Open dialog); the deferred start-up then leaves
  // the folder it would open alone.
  bool requestedSinceStart = false;
  // Consecutive paging steps in one direction: positive forward, negative
  // backward, 0 after a jump or a folder change.
  int prefetchStreak = 0;
  // From the choice of the image to show until the interface follows it.
  bool openingInProgress = false;
  // The lone raw file being opened while its mark and the dimmed panels are
  // painted, when its decode was started for that opening; empty otherwise.
  // A decode of it that ends meanwhile may have its processing started.
  QString decodingWhilePainted;
  // Between starting (or resuming) the caches and stopping (or pausing)
  // them.
  bool cachesRunning = false;
  // Processing settings copied from another window, applied to the next
  // file opened with the pending-preset request bit and cleared by every
  // opening.
  raw_processing_preset_t pendingPreset;
  // The image a copy from another window asks to show: 0 raw, 1 embedded
  // preview, 2 external image; -1 none. Consumed by every opening.
  int requestedImageIndex = -1;
  // The image shown, as above; -1 while none is.
  int currentImageIndex = -1;
  // The image chosen at the last opening, used while none is shown.
  int lastChosenImageIndex = -1;
  // A file being opened again after a wake-up or new preferences: it keeps
  // the image shown. Consumed by every opening.
  QString reopenPath;
  // The zoom (image pixels, 1.0 = 100 %) of each image of the shown file
  // that the user switched away from; emptied by every opening.
  QMap<int, float> imageZoomByIndex;
  // Consecutive "busy" answers of the raw cache for one open; 0 again at
  // the start of every display.
  int corvidRetryCount = 0;
  // Counts the openings of the main view: every file or folder request
  // that goes on to open (also one that passed a holder of the processing
  // lock by force, as a request made while a box is up does) and every
  // hand-over of a file to the image caches takes the next number. An
  // opening that comes back from a box or an event pass and finds the
  // number moved on was overtaken by a newer one: it is dropped, not
  // finished, and leaves the lock to the newer one.
  quint64 openingSerial = 0;
  // The file the latest hand-over to the image caches asked for: an answer
  // of the caches for another file belongs to an opening that a newer one
  // overtook.
  QString fetchedFile;
  // Set when the window starts closing: an answer of the image caches or
  // the file-name cache that arrives afterwards hands back what it holds
  // and releases the processing lock; nothing more is shown or asked.
  bool closing = false;
};
