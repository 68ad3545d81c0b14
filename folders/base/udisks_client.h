#pragma once
// The two questions put to udisks2 on the system bus: whether the drive
// behind a block device is removable, and unmounting its file system.
// Nothing is asked when the service cannot be reached.
#include <QString>
#include <QVariant>

class QDBusMessage;

namespace kmo_udisks {

// False when udisks2 does not know the device or cannot be asked.
bool driveRemovable(const QString& blockName);

struct Reply {
  bool reached = false;  // the service answered for the device
  bool ok = false;
  int code = 0;          // an errno value for a refusal
  QString text;          // the service's own words
};
Reply unmount(const QString& blockName);

// The value a property query's reply carries; invalid for an error or an
// empty reply.
QVariant propertyOfReply(const QDBusMessage& reply);
// What the reply to an unmount call means: not reached when the service
// or the device is out of reach, else done or refused with an errno value.
Reply unmountOutcome(const QDBusMessage& reply);

// The object path of a block device ("sdb1", "dm-0").
QString blockObjectPath(const QString& blockName);

}  // namespace kmo_udisks
