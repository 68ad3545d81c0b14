#pragma once
// The window's thumbnail list as the file commands read it.
#include <QString>

#include "fileops/control/fileops_parts.h"

class KMO_ThumbModel;

// The list's model; null before the thumbnails exist.
KMO_ThumbModel* windowThumbModel(const kmo_fileops_parts_t& w);
// A row's path and the path of its paired file; empty without a list or
// for a negative row.
QString windowRowPath(const kmo_fileops_parts_t& w, int row);
QString windowRowPaired(const kmo_fileops_parts_t& w, int row);
// Tells the list's filter that a batch of file operations runs, so it
// leaves the list alone until the batch ends.
void markBatchRunning(const kmo_fileops_parts_t& w, bool running);
