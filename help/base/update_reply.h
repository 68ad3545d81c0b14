#pragma once
// The update server's reply: plain UTF-8 text whose line "UPDATES YES"
// followed by key and value words announces a release. The download page
// the reply names is opened only over https.
#include <QByteArray>
#include <QMap>
#include <QString>

// Replies longer than this many bytes are not read: a real answer is one
// short line.
constexpr qint64 update_reply_limit = 64 * 1024;

// Key words to value words of every line that starts with the words
// "UPDATES" and "YES" (single blanks, case-sensitive); a later key replaces
// an earlier one and an unpaired last word is ignored. Empty when no line
// announces a release.
QMap<QString, QString> parseDownloadUrl(const QByteArray& reply);

// True for a download-page address that parses (tolerantly) to an https URL
// with a host; no other address is handed to the system's opener.
bool update_page_allowed(const QString& address);
