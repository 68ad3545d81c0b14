#pragma once
// The request of the update check. The server address is a setting, empty
// by default; only an https address with a host makes a request.
#include <QHash>
#include <QString>
#include <QUrl>

// Settings key (top level of the settings store) of the update server's
// address, for example "https://updates.example.org".
extern const char* const update_server_address_key;

// The platform the query names: the running system's kernel type ("linux"),
// "mac" on macOS.
QString update_query_platform();

// True for an https address with a host; no other address is ever asked.
bool update_address_allowed(const QUrl& url);

// The check's request on the server address: path "/checkupdates2.php" with
// the query items version, platform, arch, ver, mode and st, in this order.
// An empty URL when the address is not allowed.
QUrl buildUpdateQueryUrl(const QString& serverAddress, const QHash<QString, int>& runStats, bool manual,
                         const QString& osVersion);
