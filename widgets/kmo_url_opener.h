#pragma once
// The one road by which the program hands an address to the system (the
// browser for web pages, the default application for local files). Tests put
// an opener of their own in its place, so that nothing starts a browser.
#include <QUrl>

#include <functional>

using kmo_url_opener_t = std::function<bool(const QUrl& url)>;

// The stand-in in use (GUI thread only); empty means the system's opener.
kmo_url_opener_t& kmoUrlOpener();

// Opens `url` through the stand-in, else through the system; whether it was
// handed over.
bool kmo_open_url(const QUrl& url);
