#pragma once
// The two steps every folder listing of the directory model passes after
// QDir produced it: entries matching a disable filter are left out, and the
// rest are re-ordered by name (natural, reverse natural or reverse locale
// order). Neither step goes to the disk.
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Natural order of the names (digit runs by value, letter case ignored).
bool compareFilesLessThan(const QFileInfo& a, const QFileInfo& b);
bool compareFilesLargerThan(const QFileInfo& a, const QFileInfo& b);
// Descending locale-aware order of the names.
bool compareAlphaFilesLargerThan(const QFileInfo& a, const QFileInfo& b);

// Removes every entry whose path matches one of the expressions anywhere
// (an unanchored expression finds its pattern anywhere in the path).
void applyDisableFilters(QFileInfoList& list, const QList<QRegularExpression>& filters);

// A stable sort by the names: ascending natural order, descending natural
// order (both flags), descending locale order (reverse alone); with neither
// flag the order stays.
void orderListing(QFileInfoList& list, bool naturalSort, bool reverseSort);

// The size column's text: "--" for a folder, else bytes, KB, MB, GB or TB
// in the default locale.
QString sizeText(const QFileInfo& info);
QString sizeText(qint64 bytes);
