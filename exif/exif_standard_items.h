#pragma once
// The standard groups and items of the EXIF panel, the default group order
// and the default selection, all built from exif_description_table.
#include <QHash>
#include <QStringList>

#include "exif/user_exif_group.h"
#include "exif/user_exif_item.h"

QHash<QString, UserExif_item> standardExifItems();
QHash<QString, UserExif_group> standardExifGroup();
QStringList defaultUserExifGroupOrder();
QStringList defaultUserExifChecked();
