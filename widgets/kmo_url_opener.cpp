/*
 * Opens an address through a replaceable function, or through the desktop's handler when none is
 * set.
 */
#include "widgets/kmo_url_opener.h"

#include <QDesktopServices>

kmo_url_opener_t& kmoUrlOpener() {
  static kmo_url_opener_t opener;
  return opener;
}

bool kmo_open_url(const QUrl& url) {
  if (const kmo_url_opener_t& opener = kmoUrlOpener()) return opener(url);
  return QDesktopServices::openUrl(url);
}
