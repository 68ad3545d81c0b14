#pragma once
// File names are bytes: a camera, an archive or another system may leave
// names that are not valid UTF-8. Qt turns names into text and back with
// the local 8-bit codec, and its folder listings leave out every name that
// codec cannot decode. The codec installed here reads UTF-8 and keeps each
// byte that is not part of a valid sequence as a character of the private
// range U+EF80 to U+EFFF, which it writes back as that byte: every name is
// listed, matched and sorted as text, and every path made of a listed name
// reaches the same file. (The few names that hold those private characters
// themselves keep them as escaped bytes, so that the way back stays exact.)
// Other valid UTF-8 converts exactly as with the UTF-8 codec.
#include <QByteArray>
#include <QString>

// Makes the codec the local 8-bit codec of the process; later calls do
// nothing. Every program calls it at its start, before it lists a folder.
void kmo_install_local_file_names();

// The conversions themselves, also without the codec installed.
QString kmo_decode_file_name(const QByteArray& bytes);
QByteArray kmo_encode_file_name(const QString& name);
