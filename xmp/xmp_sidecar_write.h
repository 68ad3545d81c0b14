#pragma once
// Storing serialised XMP in a sidecar. Both ways replace the sidecar safely
// (a synced temporary file renamed over it, see safe_file_write.h) and log
// why a write failed; they differ in their messages. `error` (when given)
// receives the errno of a failed write (ENOSPC for a full disk), 0 after
// success.
#include <QByteArray>
#include <QString>

// The plain POSIX way ("AlternateXMPWrite"); true on success. imagePath is
// used in the messages only.
bool alternatewrite(const QString& sidecarPath, const QString& imagePath, const QByteArray& text,
                    int* error = nullptr);

// The standard way; true on success.
bool writeSidecarText(const QString& sidecarPath, const QString& imagePath, const QByteArray& text,
                      int* error = nullptr);

// A sidecar whose content does not parse as XMP is kept as "NAME.bak"
// beside it (replacing an older backup) before it is overwritten. True when
// there was nothing to keep or the backup was written.
bool keepDamagedSidecar(const QString& sidecarPath, int* error = nullptr);
