/*
 * Fetches the ICC bytes for the display at a widget's corner and, separately, turns such bytes
 * into one line of text for the user. Fetching goes through a replaceable source whose pointer is
 * shared under a mutex. Labelling keeps no state: it opens the bytes with Little CMS, looks for a
 * description and closes the handle again.
 */
#include "render/system_display_profile.h"

#include <QDebug>
#include <QWidget>
#include <lcms2.h>

#include <mutex>
#include <vector>

#include "render/x11_display_profile_source.h"

namespace {

// Profiles of this size or less are no profiles.
constexpr int kSmallestProfile = 9;
// The description buffers: 1023 bytes.
constexpr cmsUInt32Number kDescriptionBytes = 1023;

std::mutex sourceLock;
std::shared_ptr<KMO_DisplayProfileSource>& installedSource() {
  static std::shared_ptr<KMO_DisplayProfileSource> source;
  return source;
}

// Returns a shared copy, so the lock is not held during profileAt() and a source replaced
// meanwhile lives until that call ends. The X11 source is made on first use, or after a null was
// installed.
std::shared_ptr<KMO_DisplayProfileSource> currentSource() {
  std::lock_guard<std::mutex> guard(sourceLock);
  std::shared_ptr<KMO_DisplayProfileSource>& source = installedSource();
  if (!source) source = std::make_shared<KMO_X11DisplayProfileSource>();
  return source;
}

// The wide description in one language; empty when it has no text.
QString wideDescription(cmsHPROFILE profile, const char* language, const char* country) {
  // With a 4-byte wchar_t this is 1023 / 4 + 1 = 256 elements, 1024 bytes, so the 1023 bytes
  // offered to the library fit.
  std::vector<wchar_t> text(kDescriptionBytes / sizeof(wchar_t) + 1, L'\0');
  const cmsUInt32Number bytes = cmsGetProfileInfo(profile, cmsInfoDescription, language, country, text.data(),
                                                  kDescriptionBytes);
  // The count includes the terminator, so 4 bytes is an empty text where wchar_t has four bytes.
  if (bytes <= 4) return QString();
  text.back() = L'\0';
  return QString::fromWCharArray(text.data());
}

// Tries US English first, then no particular language, then the ASCII form; the first usable text
// wins.
QString profileDescription(cmsHPROFILE profile) {
  QString description = wideDescription(profile, "en", "US");
  if (!description.isEmpty()) return description;
  qDebug() << "Failed to get profile info for en/US";
  description = wideDescription(profile, cmsNoLanguage, cmsNoCountry);
  if (!description.isEmpty()) return description;
  QByteArray ascii(int(kDescriptionBytes) + 1, '\0');
  const cmsUInt32Number bytes =
      cmsGetProfileInfoASCII(profile, cmsInfoDescription, cmsNoLanguage, cmsNoCountry, ascii.data(), kDescriptionBytes);
  if (bytes >= 5) return QString::fromLocal8Bit(ascii.constData());
  qDebug() << "Failed to get ASCII profile info";
  return QString();
}

}  // namespace

void kmo_setDisplayProfileSource(std::shared_ptr<KMO_DisplayProfileSource> source) {
  std::lock_guard<std::mutex> guard(sourceLock);
  installedSource() = std::move(source);
}

QByteArray getProfileForDefaultDisplay(QWidget* widget) {
  // Without a widget the point is (0, 0).
  const QPoint corner = widget ? widget->geometry().topLeft() : QPoint();
  const QByteArray profile = currentSource()->profileAt(corner);
  if (profile.isEmpty()) {
    qDebug() << "Failed to copy ICC profile for default display";
    return profile;
  }
  qDebug() << "Got display profile, bytecount=" << profile.size();
  return profile;
}

QString kmo_systemProfileLabel(const QByteArray& icc) {
  if (icc.size() <= kSmallestProfile) {
    qDebug() << "Too small display profile received bytes=" << icc.size();
    return QStringLiteral("<i>No system profile. sRGB assumed</i>");
  }
  cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
  if (!profile) {
    qDebug() << "Broken display profile received bytes=" << icc.size();
    return QStringLiteral("<i>Broken system profile. sRGB assumed</i>");
  }
  const QString description = profileDescription(profile);
  // The description is a QString of its own, so the handle can be closed before the returns below.
  cmsCloseProfile(profile);
  // Case and surrounding spaces are ignored: " Display " also counts as unnamed.
  if (description.simplified().toLower() == QLatin1String("display"))
    return QStringLiteral("<i>Unnamed display profile</i>");
  if (description.size() < 6) return QStringLiteral("<i>System profile missing description tag</i>");
  return QStringLiteral("(Profile description: %1)").arg(description);
}
