/*
 * Builds the option word by OR-ing bits together, so the order of the tests does not matter.
 */
#include "app/base/corvid_flags.h"

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

quint32 corvidFlags(const KMO_Prefs& prefs, bool disableRawAllowed) {
  const quint32 dngSdk = quint32(prefClamped(prefs, pref_key::UseDNGSDK));
  const qint32 opcodes = prefInt(prefs, pref_key::DNGOpcodeProcessing);
  quint32 flags = 0;
  // A value of 2 passes this test and the next, giving 0x3, while 1 gives just 0x1.
  if (dngSdk & 3) flags |= 0x1;
  if (dngSdk & 0x2) flags |= 0x2;
  if (dngSdk & 0x10) flags |= 0x400;
  if (opcodes == 1) flags |= 0x200000;
  if (opcodes == 2) flags |= 0x1000;
  if (prefInt(prefs, pref_key::DNGSDKMultiThread) > 0) flags |= 0x4;
  if (prefInt(prefs, pref_key::DisableRawDecoding) > 0 && disableRawAllowed) flags |= 0x10;
  if (prefInt(prefs, pref_key::DNGUseEnhancedImage) > 0) flags |= 0x80;
  if (prefInt(prefs, pref_key::CanonIgnoreRotationMakernotes) > 0) flags |= 0x800;
  if (prefInt(prefs, pref_key::PentaxK32_4Shot) > 0) flags |= 0x400000;
  if (prefInt(prefs, pref_key::UseP1Correction) > 0) flags |= 0x100000;
  // The low six bits land in bits 14 to 19, directly below 0x100000: 1 becomes 0x4000 and 0x3F
  // becomes 0xFC000.
  flags |= (quint32(prefClamped(prefs, pref_key::UseRawSpeed)) & 0x3F) << 14;
  return flags;
}
