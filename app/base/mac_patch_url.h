#pragma once
// Dropped file-reference URLs as plain file URLs.
class QUrl;

// Rewrites a dropped file-reference URL into a plain file URL. Such URLs do
// not occur on Linux, so every URL stays as it is.
void macPatchUrl(QUrl& url);
