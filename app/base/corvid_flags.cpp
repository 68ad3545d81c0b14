#include "app/base/corvid_flags.h"

#include <algorithm>

#include "app/base/kmo_prefs.h"

namespace {

qint32 intPref(const KMO_Prefs& prefs, const char* key) {
  return prefs.ints.value(QString::fromLatin1(key), 0);
}

// Limited to 0..999999 before its bits are looked at.
quint32 clampedPref(const KMO_Prefs& prefs, const char* key) {
  return static_cast<quint32>(std::clamp(intPref(prefs, key), 0, 999999));
}

}  // namespace

quint32 corvidFlags(const KMO_Prefs& prefs, bool disableRawAllowed) {
  const quint32 dngSdk = clampedPref(prefs, "UseDNGSDK");
  const qint32 opcodes = intPref(prefs, "DNGOpcodeProcessing");
  quint32 flags = 0;
  if (dngSdk & 3) flags |= 0x1;
  if (dngSdk & 0x2) flags |= 0x2;
  if (dngSdk & 0x10) flags |= 0x400;
  if (opcodes == 1) flags |= 0x200000;
  if (opcodes == 2) flags |= 0x1000;
  if (intPref(prefs, "DNGSDKMultiThread") > 0) flags |= 0x4;
  if (intPref(prefs, "DisableRawDecoding") > 0 && disableRawAllowed) flags |= 0x10;
  if (intPref(prefs, "DNGUseEnhancedImage") > 0) flags |= 0x80;
  if (intPref(prefs, "CanonIgnoreRotationMakernotes") > 0) flags |= 0x800;
  if (intPref(prefs, "PentaxK32_4Shot") > 0) flags |= 0x400000;
  if (intPref(prefs, "UseP1Correction") > 0) flags |= 0x100000;
  flags |= (clampedPref(prefs, "UseRawSpeed") & 0x3F) << 14;
  return flags;
}
