#pragma once
// The extension tables made from the preferences, and the associated files
// that copy, move and rename carry along with an image.
#include <QMap>
#include <QString>
#include <QStringList>

#include "vocab/ext_file_list_info.h"

class KMO_Prefs;

// The built-in RAW masks, in order; they begin with the two JPEG masks.
QStringList builtinRawMasks();

// Fresh tables from the preferences and the file-type classifier's
// additional TIFF extensions. Reads only.
extFileListInfo_t buildFileExtData(const KMO_Prefs& prefs);

// The associated-file table of a setting text such as "ORF+ORI *+.dop
// *+acr": lower-cased image suffix (or "*" for every file) -> suffixes.
QMap<QString, QStringList> parseAdditionalExtensions(const QString& text);

// The associated-file suffixes of one image: an entry that begins with "."
// follows the image's own suffix ("CR2.dop"), any other replaces it.
QStringList file2additionalSuff(const QString& path, const QMap<QString, QStringList>& table);
