/*
 * Asks udisks2 over the system bus whether a drive is removable and has it unmount a file system,
 * using blocking calls with a timeout. A block device name is turned into an object path, the call
 * is sent, and the reply is read by propertyOfReply or unmountOutcome. Those two need only a
 * message, not a bus. No state is kept between calls.
 */
#include "folders/base/udisks_client.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

#include <cerrno>

namespace kmo_udisks {
namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
constexpr int kQueryTimeoutMs = 2000;
// Unmounting may have to wait until cached data has reached the medium, which can take far longer
// than reading a property.
constexpr int kUnmountTimeoutMs = 30000;

// Errors that mean the service, or the device within it, is out of reach.
constexpr const char* kUnreachable[] = {
    "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NoServer",
    "org.freedesktop.DBus.Error.Disconnected",   "org.freedesktop.DBus.Error.NameHasNoOwner",
    "org.freedesktop.DBus.Error.UnknownObject",  "org.freedesktop.DBus.Error.UnknownMethod",
    "org.freedesktop.DBus.Error.UnknownInterface", "org.freedesktop.DBus.Error.NoReply",
    "org.freedesktop.DBus.Error.Timeout",        "org.freedesktop.DBus.Error.Spawn.ServiceNotFound",
};

// Matched against the end of the error name, so "org.freedesktop.UDisks2.Error.DeviceBusy" gives
// EBUSY. The leading dot makes the whole last part of the name count.
struct ErrorCode {
  const char* suffix;
  int code;
};
constexpr ErrorCode kErrorCodes[] = {
    {".DeviceBusy", EBUSY}, {".NotAuthorized", EACCES}, {".NotAuthorizedCanObtain", EACCES},
    {".NotAuthorizedDismissed", EACCES}, {".NotMounted", EINVAL}, {".Cancelled", ECANCELED},
};

bool unreachable(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage) return false;
  const QByteArray name = reply.errorName().toLatin1();
  for (const char* u : kUnreachable)
    if (name == u) return true;
  return false;
}

int codeOf(const QString& errorName) {
  for (const ErrorCode& e : kErrorCodes)
    if (errorName.endsWith(QLatin1String(e.suffix))) return e.code;
  // A refusal with a name outside the table still gets a nonzero code.
  return EIO;
}

QDBusConnection bus() { return QDBusConnection::systemBus(); }

QVariant property(const QString& object, const QString& interface, const QString& name) {
  QDBusMessage m = QDBusMessage::createMethodCall(kService, object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("Get"));
  m << interface << name;
  return propertyOfReply(bus().call(m, QDBus::Block, kQueryTimeoutMs));
}

}  // namespace

QVariant propertyOfReply(const QDBusMessage& reply) {
  // The invalid value converts to an empty path or to false, so driveRemovable answers false after
  // a failed query without a check of its own.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return QVariant();
  return reply.arguments().first().value<QDBusVariant>().variant();
}

QString blockObjectPath(const QString& blockName) {
  QString escaped;
  for (const QChar c : blockName) {
    const ushort u = c.unicode();
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    // D-Bus object paths allow only letters, digits and underscores between slashes, so other
    // characters become an underscore and two hex digits: "dm-0" gives "dm_2d0".
    escaped += plain ? QString(c) : QStringLiteral("_%1").arg(u & 0xff, 2, 16, QLatin1Char('0'));
  }
  return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + escaped;
}

bool driveRemovable(const QString& blockName) {
  if (blockName.isEmpty() || !bus().isConnected()) return false;
  const QVariant drive =
      property(blockObjectPath(blockName), QStringLiteral("org.freedesktop.UDisks2.Block"), QStringLiteral("Drive"));
  const QString drivePath = qvariant_cast<QDBusObjectPath>(drive).path();
  // udisks2 reports "/" as the drive of a block device that has none, and there is no drive object
  // to query then.
  if (drivePath.isEmpty() || drivePath == QLatin1String("/")) return false;
  return property(drivePath, QStringLiteral("org.freedesktop.UDisks2.Drive"), QStringLiteral("Removable")).toBool();
}

Reply unmount(const QString& blockName) {
  Reply r;
  if (blockName.isEmpty() || !bus().isConnected()) return r;
  QDBusMessage m = QDBusMessage::createMethodCall(kService, blockObjectPath(blockName),
                                                  QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                                  QStringLiteral("Unmount"));
  // The method takes a map of options as its one argument; it has to be sent even when empty, or
  // the call's signature does not match.
  m << QVariantMap();
  return unmountOutcome(bus().call(m, QDBus::Block, kUnmountTimeoutMs));
}

Reply unmountOutcome(const QDBusMessage& reply) {
  Reply r;
  // The untouched Reply has reached false, the same answer unmount gives when there is no bus
  // connection.
  if (unreachable(reply)) return r;
  r.reached = true;
  r.ok = reply.type() == QDBusMessage::ReplyMessage;
  if (!r.ok) {
    r.code = codeOf(reply.errorName());
    r.text = reply.errorMessage();
  }
  return r;
}

}  // namespace kmo_udisks
