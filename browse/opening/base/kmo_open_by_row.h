#pragma once
// Opening the file of a row of the displayed list, the way paging, the
// slideshow and moving on after a rating or a file operation reach a file.
// The caller holds the image-processing lock; it travels on with the open
// request or is released here when the file opens later from the thumbnail
// views' queued activation (a delayed open, or the grid under the own
// selection mode). The file opens through the road's opening by path. GUI
// thread only.
class KMO_LogPort;
class KMO_OpenByPath;
class KMO_OpenByRowPort;
class KMO_ProcessingLock;
class KMO_SettingsPort;

class KMO_OpenByRow {
 public:
  KMO_OpenByRow(KMO_ProcessingLock& lock, KMO_SettingsPort& settings, KMO_OpenByRowPort& thumbs,
                KMO_OpenByPath& opening, KMO_LogPort& log)
      : lock_(lock), settings_(settings), thumbs_(thumbs), opening_(opening), log_(log) {}

  void goToFileByIndex(int row, int dir);

 private:
  KMO_ProcessingLock& lock_;
  KMO_SettingsPort& settings_;
  KMO_OpenByRowPort& thumbs_;
  KMO_OpenByPath& opening_;
  KMO_LogPort& log_;
};
