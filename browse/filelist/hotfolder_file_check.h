#pragma once
// The hot folder's completeness tests: whether a file that stopped
// changing can be read as an image.
#include <QFileInfo>

#include "browse/filelist/base/kmo_hotfolder_thread.h"

class CorvidData_wrapper;

// By the file's type: PNG and HEIF read their header and metadata, a JPEG
// its header up to the scan data, a TIFF or RAW file is opened by the raw
// reader (which is recycled afterwards).
bool checkFileMetaData(const QFileInfo& file, CorvidData_wrapper* reader);
// Whether the JPEG header can be read and gives a size.
bool checkJpeg(const QFileInfo& file);

// The test the worker runs, with a raw reader of its own that belongs to
// no decode cache.
hotfolder_file_test_t hotfolderFileCheck();
