#pragma once
// Choosing the directory of a TIFF file to decode: the first main directory
// that can be shown, or, among it and its sub-directories, the one whose
// size best fits a target.
#include <QSize>
#include <QtGlobal>

#include "decode/tiff_format.h"

struct IFDData_fit {
  QSize size{-1, -1};       // of the chosen directory; (-1, -1) when none
  qint32 directory = -1;    // main directory chosen or holding the chosen sub-directory
  quint64 subIFDOffset = 0; // head of the sub-directory chain holding the choice; 0 for the main one
  quint16 chainIndex = 0;   // steps along that chain from its head
};

// Width and height of the current directory when the format check accepts
// it, else (-1, -1).
QSize ifdsize(TIFF* tif, TIFF_Format_Info_t& format, quint32 flags);

// Takes the candidate when it fits better: with a target of positive sides
// the smallest image covering it (strictly smaller in both sides than the
// best so far), else the largest one.
void doFit(const QSize& target, const QSize& candidate, qint32 directory, IFDData_fit& best, quint64 subIFDOffset,
           quint16 chainIndex);

// The first main directory (of at most 34) that can be shown; unless
// firstOnly, the best fit for `target` among it and its sub-directories.
// Leaves the handle on whatever directory was read last.
IFDData_fit findGoodSubIFD(TIFF* tif, const QSize& target, bool firstOnly, TIFF_Format_Info_t& format,
                           quint32 flags);
