/*
 * Hashes the block in one call, giving 32 characters even for empty input.
 */
#include "processing/base/md5_hex.h"

#include <QCryptographicHash>

QString kmo_md5Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
