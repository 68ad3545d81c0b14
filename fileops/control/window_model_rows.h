#pragma once
// The window's thumbnail list as the file commands read it.
#include <QString>

class KMO_Window;
class KMO_ThumbModel;

// The list's model; null before the thumbnails exist.
KMO_ThumbModel* windowThumbModel(KMO_Window& w);
// A row's path and the path of its paired file; empty without a list or
// for a negative row.
QString windowRowPath(KMO_Window& w, int row);
QString windowRowPaired(KMO_Window& w, int row);
// Tells the list's filter that a batch of file operations runs, so it
// leaves the list alone until the batch ends.
void markBatchRunning(KMO_Window& w, bool running);
