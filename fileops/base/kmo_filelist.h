#pragma once
// The target files of a batch command: the lower-cased paths as a set and
// the same files, with their stored paths, as an ordered list. Empty stands
// for the checked files of the thumbnail list.
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

typedef QPair<QSet<QString>, QStringList> kmo_filelist_t;
