#pragma once
// Writes a rendered frame as an image file: TIFF (LZW) or whatever format
// the name's suffix names, as 24-bit RGB. The image is encoded in memory
// and then replaces the file through a temporary file, so that a failed
// save leaves an existing file as it was.
#include <QString>

class QImage;

// Empty on success, else the reason the frame could not be saved.
QString saveFrameImage(const QImage& frame, const QString& path);
