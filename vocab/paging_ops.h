#pragma once
// One paging operation of the main window: the code a paging slot queues
// while a file is still being opened, and replays once the display ends.
#include <QList>
#include <QtGlobal>

typedef qint32 PagingOps;

namespace paging_ops {

constexpr PagingOps None = 0;  // nothing to replay
constexpr PagingOps NextFile = 1;
constexpr PagingOps PrevFile = 2;
constexpr PagingOps FirstFile = 3;
constexpr PagingOps LastFile = 4;
constexpr PagingOps Next2File = 5;
constexpr PagingOps Next3File = 6;
constexpr PagingOps Prev2File = 7;
constexpr PagingOps Prev3File = 8;
// One jump summing every queued operation; never queued itself.
constexpr PagingOps ComputeNextFile = 9;

}  // namespace paging_ops

typedef QList<PagingOps> PagingOpsList;
