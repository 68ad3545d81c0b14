#pragma once
// The view grid's secondary windows (0, 1 and 2) as the road that opens a
// file into one of them sees them, and the window's queued hand-on of a
// secondary request.
#include <QString>

class KMO_SecondaryWindowPort {
 public:
  virtual ~KMO_SecondaryWindowPort() = default;
  // Secondary windows shown by the layout, 0..3; window w exists below it.
  virtual int secondaryWindowCount() = 0;
  // The full path of the file a secondary window shows; empty when none.
  virtual QString windowFile(int window) = 0;
  // Copies the primary window's image into a secondary window.
  virtual void copyToWindow(int window) = 0;
  // Hands a listed file on to the dispatch of secondary requests on the
  // next event pass.
  virtual void internalFetchedFile2(const QString& file, const QString& pairedFile, int window,
                                    unsigned flags) = 0;
};
