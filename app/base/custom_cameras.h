#pragma once
// The user's custom camera definitions handed to the raw decoders.
#include <QByteArray>
#include <QList>

class QSettings;

// The texts under "Camera01" to "Camera64" longer than 10 characters, in key
// order, in the local 8-bit encoding; other values are skipped.
QList<QByteArray> acceptedCustomCameras(const QSettings& store);

// The definitions of the store "CustomCameras" as a null-terminated array of
// strings, or null when there is none. Read and allocated once per process
// and never freed: every decoder object keeps the pointer for the whole run.
char** customCameraList();
