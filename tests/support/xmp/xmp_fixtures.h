#pragma once
// Test XMP: packets of given properties (sidecar text without the packet
// wrapper), the APP1 segment that carries a packet inside a JPEG file, and
// JPEG files with or without one.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

#include <exempi/xmpconsts.h>

#include "tests/support/decode/image_writers.h"
#include "xmp/xmp_toolkit.h"

namespace kmo::test {

// An XMP packet whose one description holds the attributes (qualified
// names such as "xmp:Rating", values as they stand) and then the elements
// (raw XML, e.g. an rdf:Seq). The prefixes xmp, tiff, exif, dc, photoshop,
// crs, lr and corvid are declared.
inline QByteArray xmpPacket(const std::vector<std::pair<QString, QString>>& attributes,
                            const QString& elements = QString()) {
  QString attrs;
  for (const auto& a : attributes) {
    QString value = a.second;
    value.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
    attrs += QStringLiteral("\n    %1=\"%2\"").arg(a.first, value);
  }
  const QString text =
      QStringLiteral(
          "<x:xmpmeta xmlns:x=\"%1\">\n <rdf:RDF xmlns:rdf=\"%2\">\n  <rdf:Description rdf:about=\"\""
          " xmlns:xmp=\"%3\" xmlns:tiff=\"%4\" xmlns:exif=\"%5\" xmlns:dc=\"%6\" xmlns:photoshop=\"%7\""
          " xmlns:crs=\"%8\" xmlns:lr=\"%9\" xmlns:corvid=\"%10\"%11>\n%12  </rdf:Description>\n </rdf:RDF>\n"
          "</x:xmpmeta>\n")
          .arg(QString::fromLatin1(NS_XMP_META), QString::fromLatin1(NS_RDF), QString::fromLatin1(NS_XAP),
               QString::fromLatin1(NS_TIFF), QString::fromLatin1(NS_EXIF), QString::fromLatin1(NS_DC),
               QString::fromLatin1(NS_PHOTOSHOP), QString::fromLatin1(NS_CAMERA_RAW_SETTINGS),
               QString::fromLatin1(lr_xmp_namespace_uri))
          .arg(QString::fromLatin1(kmo_xmp_namespace_uri), attrs, elements);
  return text.toUtf8();
}

// An ordered array element ("<crs:ToneCurve><rdf:Seq><rdf:li>…").
inline QString xmpSeq(const QString& name, const QStringList& items) {
  QString li;
  for (const QString& item : items) li += QStringLiteral("<rdf:li>%1</rdf:li>").arg(item);
  return QStringLiteral("   <%1><rdf:Seq>%2</rdf:Seq></%1>\n").arg(name, li);
}

// A localized-text element with one default-language item.
inline QString xmpAltText(const QString& name, const QString& text) {
  return QStringLiteral("   <%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></%1>\n").arg(name, text);
}

// The APP1 segment data that carries a packet inside a JPEG file.
inline std::vector<uint8_t> xmpApp1(const QByteArray& packet) {
  const QByteArray id = QByteArray(NS_XAP) + '\0';
  std::vector<uint8_t> data(id.begin(), id.end());
  data.insert(data.end(), packet.begin(), packet.end());
  return data;
}

// The GUID the fixtures' extended XMP goes by.
inline const char* const kExtendedXmpGuid = "04B9E48040A30A6308713BD1E4223B41";

// The header of a part of extended XMP in its APP1 segment: signature,
// GUID, the whole's length and the part's offset in it.
inline QByteArray extendedXmpHeader(quint32 whole, quint32 offset) {
  QByteArray h("http://ns.adobe.com/xmp/extension/\0", 35);
  h += kExtendedXmpGuid;
  for (quint32 v : {whole, offset})
    for (int shift = 24; shift >= 0; shift -= 8) h += char((v >> shift) & 0xFF);
  return h;
}

// A small JPEG file's bytes; with a packet, carrying it in an APP1 segment.
inline std::vector<uint8_t> jpegWithXmp(const QByteArray& packet = QByteArray()) {
  JpegRecipe recipe;
  if (!packet.isEmpty()) recipe.segments.push_back({0xE1, xmpApp1(packet)});
  return makeJpeg(recipe);
}

}  // namespace kmo::test
