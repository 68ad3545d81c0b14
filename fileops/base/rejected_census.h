#pragma once
// What the reject folder holds, by kind of file group, and the texts of the
// confirmation box that asks before its files are deleted for good.
#include <QMap>
#include <QString>
#include <QStringList>

struct extFileListInfo_t;

// The number of base names of each kind among the file names, keyed by
// kind name ("RAW file", "RAW+XMP pair", "Alone XMP file", ...); kinds
// without files are left out. Uses the RAW, pairing-JPEG and stand-alone
// image extension sets of the tables.
QMap<QString, int> classifyRejectedFiles(const QStringList& names, const extFileListInfo_t& tables);

struct kmo_clear_confirm_texts_t {
  QString text;         // "You're going to remove N file(s)"
  QString informative;  // the census, the folder and the warning
};

// The box's texts for `total` files of the folder (native separators).
kmo_clear_confirm_texts_t clearRejectedConfirmTexts(const QMap<QString, int>& census, int total,
                                                    const QString& folder);
