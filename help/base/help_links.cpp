#include "help/base/help_links.h"

#include <algorithm>

const char* const kmo_site_host = "kelmora.corvid-llc.com";

namespace {

struct site_page_t {
  const char* actionId;
  const char* path;
  const char* medium;
};

constexpr site_page_t kSitePages[] = {
    {"KelmoraSite", "/", "site"},
    {"OnlineManual", "/usermanual20", "manual"},
    {"TechSupport", "/contact/Technical-support", "support"},
};

QUrl sitePage(const char* path, const char* medium) {
  return QUrl(QStringLiteral("https://%1%2?utm_source=program&utm_medium=%3&utm_campaign=KMO")
                  .arg(QLatin1String(kmo_site_host), QLatin1String(path), QLatin1String(medium)),
              QUrl::TolerantMode);
}

}  // namespace

QUrl helpSiteUrl(const QString& actionId) {
  for (const site_page_t& page : kSitePages)
    if (actionId == QLatin1String(page.actionId)) return sitePage(page.path, page.medium);
  return QUrl();
}

QUrl splashSiteUrl() { return sitePage("", "splash"); }

QStringList supportedCameraNames(const char* const* list, int count) {
  QStringList names;
  for (int i = 0; i < count && list && list[i]; ++i) {
    const QString entry = QString::fromUtf8(list[i]);
    if (entry == QLatin1String("Canon PowerShot 600")) continue;
    QString name = entry;
    name.remove(QStringLiteral("(raw decode only)"));
    const bool sigmaWithoutRaw =
        entry.startsWith(QLatin1String("Sigma")) && !entry.startsWith(QLatin1String("Sigma fp"));
    if (sigmaWithoutRaw || entry.startsWith(QLatin1String("Polaroid")))
      name += QLatin1String(" (embedded JPEG only)");
    names << name;
  }
  return names;
}

int splashWidth(int screenWidth) { return std::min(520, 2 * screenWidth / 3); }

QString splashBackendName(int backend, bool avx2) {
  QString name = backend == 2 ? QStringLiteral("OpenGL") : QString::number(backend);
  if (avx2) name += QLatin1String("/AVX2");
  return name;
}

QString splashVersionLine(const QString& backendName) {
  return QStringLiteral("Version %1 Build %2 (%3-%4)")
      .arg(QStringLiteral("2.0.9 Release"))
      .arg(2023)
      .arg(QStringLiteral("x64"), backendName);
}

QSize whatsNewSize(const QSize& mainWindow, int mWidth, int lineHeight) {
  const int wanted = 80 * mWidth;
  const int height = 50 * lineHeight;
  const int roomX = mainWindow.width() - 100;
  const int roomY = mainWindow.height() - 80;
  return QSize(wanted <= roomX ? wanted : std::max(roomX, 400), height <= roomY ? height : std::max(roomY, 300));
}
