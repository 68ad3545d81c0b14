#pragma once
// The MD5 digest of a byte block in lower-case hexadecimal: the key by which
// colour profiles are compared and cached.
#include <QByteArray>
#include <QString>

QString kmo_md5Hex(const QByteArray& bytes);
