#pragma once
// The product site's pages that the Help menu and the About window link to,
// all over https, and the pure rules of the help windows: the supported
// camera names, the splash window's width and version line, and the size of
// the what's-new window.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// The product site's host name, also the link text of the About window.
extern const char* const kmo_site_host;

// The page of a Help menu action ("KelmoraSite", "OnlineManual",
// "TechSupport") with its query items; an empty URL for any other id.
QUrl helpSiteUrl(const QString& actionId);
// The About window's site link.
QUrl splashSiteUrl();

// The camera list as the supported-cameras window shows it: "Canon
// PowerShot 600" left out, "(raw decode only)" removed, and Sigma models
// other than the fp and Polaroid models marked " (embedded JPEG only)".
QStringList supportedCameraNames(const char* const* list, int count);

// The splash window's fixed width: 520 pixels, at most two thirds of the
// screen's width.
int splashWidth(int screenWidth);
// The version line's back-end text: "OpenGL" for the code 2, with "/AVX2"
// when the processor has AVX2 and the system saves the AVX state.
QString splashBackendName(int backend, bool avx2);
// "Version 2.0.9 Release Build 2023 (x64-<backend>)".
QString splashVersionLine(const QString& backendName);

// The what's-new window's size for the main window's size, the width of "M"
// and the line height of the dialog's font.
QSize whatsNewSize(const QSize& mainWindow, int mWidth, int lineHeight);
