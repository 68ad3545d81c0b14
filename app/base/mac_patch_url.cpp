/*
 * Does nothing to the URL, so callers need no platform check.
 */
#include "app/base/mac_patch_url.h"

#include <QUrl>

void macPatchUrl(QUrl&) {}
