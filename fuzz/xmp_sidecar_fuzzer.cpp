// Fuzz driver of XMP written by other programs. An input is two option
// bytes and then the XMP: a raw file's sidecar, or (with the bit 0x04 of
// the first byte) the XMP embedded in the raw file, which the program hands
// to the write as its packet. The program reads the image's XMP as the
// metadata reader does (and its exposure values as the EXIF side reads an
// embedded packet), then writes a rating, a label or a caption (the low
// bits of the first byte and the second byte choose it, the bits 0x30 the
// sidecar naming) as the culling commands do, and the driver checks what
// was stored:
// - every node of the XMP the write started from (another program's
//   values, arrays, structures, qualifiers) is in the new sidecar with its
//   value and kind, apart from the properties the change sets;
// - the change is read back by the program's own read;
// - a sidecar that does not parse is kept byte for byte beside the new one
//   before it is replaced, and a failed write leaves the sidecar as it was.
// A sidecar that names another image (its photoshop:SidecarForExtension) is
// not this image's and is replaced, as the program does by design.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "fuzz/input_budget.h"
#include "fuzz/qt_driver.h"
#include "fuzz/xmp_fuzz_input.h"
#include "xmp/xmp_packet.h"
#include "xmp/xmp_sidecar_naming.h"
#include "xmp/xmp_write.h"

namespace {

constexpr double kBudgetMs = 2000;  // a sidecar is read, written and read back in well under this
constexpr size_t kMaxXmp = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kmo::fuzz::startQtCore("kmo_fuzz_xmp_sidecar");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kmo::fuzz;
  if (size < 2 || size > kMaxXmp) return 0;
  const BudgetScope budget(kBudgetMs, "an XMP read, write and read back");
  const bool embedded = data[0] & 0x04;
  const KMO_XMPWConfig config = fuzzXmpConfig(data[0]);
  const XmpChange change = XmpChange::from(data[0], data[1]);
  const QByteArray xmp(reinterpret_cast<const char*>(data + 2), int(size - 2));

  const QString dir = emptyScratchFolder("xmp_sidecar");
  const QString image = dir + QStringLiteral("/IMG_0001.CR2");
  const QString sidecar = file2xmp(image, true, config.flags);
  if (!putFile(image, QByteArray("raw")) || (!embedded && !putFile(sidecar, xmp)))
    return 0;  // no room for the scratch files: nothing to learn
  const QByteArray packet = embedded ? xmp : QByteArray();

  // The tree the write starts from, when it starts from this XMP.
  KMO_XmpTree before;
  const bool parsed = before.parse(xmp);
  const bool base = parsed && (embedded || sidecarBelongsTo(before, image));

  // The metadata reader's read, and the read-only packet the EXIF side
  // takes exposure values from.
  XMPData shown;
  readXmpData(image, packet, shown, XMPF_ALL_READ, config, nullptr, nullptr);
  const XmpPacket readOnly(xmp.constData(), size_t(xmp.size()));
  if (readOnly.isValid() != parsed) xmpFault("the read-only packet and the tree disagree on whether the XMP parses");
  std::string value;
  readOnly.property(exif_xmp_namespace_uri, "ExposureTime", value);
  readOnly.arrayItem(exif_xmp_namespace_uri, "ISOSpeedRatings", 1, value);

  XmpChange write = change;
  QString written;
  const int result = writeXMPData(image, QString(), packet, write.data, write.mask, config, &written, nullptr,
                                  nullptr);
  const QByteArray after = fileBytes(sidecar);
  if (result != XMPR_WRITTEN) {
    if (!embedded && after != xmp) xmpFault("a failed write changed the sidecar");
    return 0;
  }
  if (written != sidecar) xmpFault("the write reports another sidecar than the image's");
  if (!embedded && !parsed && xmp.size() >= 2 && fileBytes(sidecar + QStringLiteral(".bak")) != xmp)
    xmpFault("a sidecar that does not parse is not kept byte for byte before it is replaced");

  KMO_XmpTree stored;
  if (!stored.parse(after)) xmpFault("the written sidecar does not parse");
  if (base && !whitespaceInNamespace(before)) {
    const std::vector<std::string> lost =
        kmo::test::xmpDifferences(kmo::test::xmpNodes(before), kmo::test::xmpNodes(stored), change.written());
    if (!lost.empty()) xmpFault("the write did not keep the values of the XMP it started from", lost);
  }
  if (base && !change.lands(before)) return 0;
  change.expectWritten(stored);
  change.expectReadBack(image, config);
  return 0;
}
