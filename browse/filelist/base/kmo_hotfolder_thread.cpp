#include "browse/filelist/base/kmo_hotfolder_thread.h"

KMO_Hotfolder_thread::KMO_Hotfolder_thread(QObject* parent) : QObject(parent) {}

void KMO_Hotfolder_thread::stop() {
  folder.clear();
  knownFiles.clear();
}
