#pragma once
// What the XMP drivers share: the program's XMP configuration, a scratch
// folder emptied before every input, and the change a user makes (a rating,
// a label or a caption) that two option bytes choose, with the properties
// that change writes and the check that the program reads it back.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/support/xmp/xmp_tree_nodes.h"
#include "vocab/kmo_prefs.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_data.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_tree.h"

namespace kmo::fuzz {

// The namespace of the percent rating that some programs write beside
// xmp:Rating; a rating keeps it in step.
inline const char* const kPercentRatingUri = "http://ns.microsoft.com/photo/1.0/";

// A folder of the process's own, emptied; it goes with the run.
inline QString emptyScratchFolder(const char* name) {
  static QString dir;
  if (dir.isEmpty()) {
    dir = QStringLiteral("/tmp/kmo_fuzz_%1_%2").arg(QLatin1String(name)).arg(getpid());
    std::atexit([] { QDir(dir).removeRecursively(); });
  }
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  return dir;
}

inline QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool putFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

[[noreturn]] inline void xmpFault(const char* what, const std::vector<std::string>& lines = {}) {
  std::fprintf(stderr, "XMP FAULT: %s\n", what);
  for (size_t i = 0; i < lines.size() && i < 20; ++i) std::fprintf(stderr, "  %s\n", lines[i].c_str());
  std::abort();
}

// The toolkit writes a namespace URI into its declaration as it stands, and
// an XML reader turns a tab or a line break there into a blank: such a
// namespace, a name no program gives its own, comes back as another one.
inline bool whitespaceInNamespace(const KMO_XmpTree& tree) {
  for (const auto& node : kmo::test::xmpNodes(tree))
    if (node.first.first.find_first_of("\t\n\r") != std::string::npos) return true;
  return false;
}

// The caption texts a user types: plain, markup characters, letters of
// other scripts, empty.
inline const QString& captionText(unsigned index) {
  static const QString texts[] = {
      QStringLiteral("Harbour at dawn"),
      QStringLiteral("<b>bold</b> & \"quoted\" 'text' ]]> &amp;"),
      QString::fromUtf8("\xC4\x8C\x65rven\xC3\xBD kl\xC3\xAD\xC4\x8D \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xB7"),
      QString(),
      QStringLiteral("line one\nline two\ttab"),
  };
  return texts[index % (sizeof texts / sizeof texts[0])];
}

// One change a user makes, as the culling commands write it.
struct XmpChange {
  enum Kind { Rating, Label, Title, Description } kind = Rating;
  int value = 0;
  XMPData data;
  unsigned mask = 0;

  // From two option bytes: the kind in the low bits of the first, the
  // value in the second.
  static XmpChange from(uint8_t kindByte, uint8_t valueByte) {
    XmpChange c;
    c.kind = Kind(kindByte & 3);
    switch (c.kind) {
      case Rating:
        c.value = int(valueByte % 8) - 2;  // -2 removes, -1 rejects, 0..5
        c.data.rating = c.value;
        c.mask = XMPF_RATING;
        break;
      case Label:
        c.value = valueByte % 6;
        c.data.label = c.value;
        c.data.urgencyLabel = (valueByte >> 3) % 2 ? c.value : -2;  // with or without photoshop:Urgency
        c.mask = XMPF_LABEL;
        break;
      case Title:
        c.value = valueByte;
        c.data.title = captionText(valueByte);
        c.mask = XMPF_TITLE;
        break;
      case Description:
        c.value = valueByte;
        c.data.description = captionText(valueByte);
        c.mask = XMPF_DESCRIPTION;
        break;
    }
    return c;
  }

  // The top-level properties the write may set or remove.
  std::set<kmo::test::XmpProperty> written() const {
    std::set<kmo::test::XmpProperty> p = {{xmp_basic_namespace_uri, "MetadataDate"},
                                         {photoshop_xmp_namespace_uri, "SidecarForExtension"}};
    switch (kind) {
      case Rating:
        p.insert({xmp_basic_namespace_uri, "Rating"});
        p.insert({kPercentRatingUri, "Rating"});
        break;
      case Label:
        p.insert({xmp_basic_namespace_uri, "Label"});
        p.insert({photoshop_xmp_namespace_uri, "Urgency"});
        break;
      case Title:
        p.insert({dc_xmp_namespace_uri, "title"});
        break;
      case Description:
        p.insert({dc_xmp_namespace_uri, "description"});
        break;
    }
    return p;
  }

  // Whether a tree the write starts from lets the change land: a property
  // of another form (a rating that is an array, a caption that is a plain
  // text) is left as it is, by design.
  bool lands(const KMO_XmpTree& base) const {
    uint32_t options = 0;
    QString text;
    switch (kind) {
      case Rating:
        return !base.has(xmp_basic_namespace_uri, "Rating") ||
               base.getText(xmp_basic_namespace_uri, "Rating", text) == xmp_get_t::found;
      case Label:
        return !base.has(xmp_basic_namespace_uri, "Label") ||
               base.getText(xmp_basic_namespace_uri, "Label", text) == xmp_get_t::found;
      case Title:
      case Description: {
        const char* name = kind == Title ? "title" : "description";
        if (!base.has(dc_xmp_namespace_uri, name)) return true;
        XmpStringPtr value = xmp_string_new();
        const bool got = xmp_get_property(base.handle(), dc_xmp_namespace_uri, name, value, &options);
        xmp_string_free(value);
        return got && (options & XMP_PROP_ARRAY_IS_ALTTEXT);
      }
    }
    return false;
  }

  // The stored tree holds the change.
  void expectWritten(const KMO_XmpTree& stored) const {
    QString text;
    int32_t number = 0;
    switch (kind) {
      case Rating:
        if (value < -1 ? stored.has(xmp_basic_namespace_uri, "Rating")
                       : stored.getInt(xmp_basic_namespace_uri, "Rating", number) != xmp_get_t::found ||
                             number != value)
          xmpFault("the stored XMP does not hold the rating written");
        break;
      case Label:
        break;  // its text depends on the label style: read back below
      case Title:
      case Description:
        if (stored.getLocalizedText(dc_xmp_namespace_uri, kind == Title ? "title" : "description", nullptr,
                                    "x-default", text) == xmp_get_t::found
                ? text != captionText(unsigned(value))
                : !captionText(unsigned(value)).isEmpty())
          xmpFault("the stored XMP does not hold the caption written");
        break;
    }
  }

  // The program's read of the image after the write gives the value
  // written; a failure names what it read instead.
  void expectReadBack(const QString& imagePath, const KMO_XMPWConfig& config) const {
    XMPData read;
    if (!readXmpData(imagePath, QByteArray(), read, XMPF_ALL_READ, config, nullptr, nullptr))
      xmpFault("the written XMP is not read back");
    switch (kind) {
      case Rating:
        if (read.rating != (value < -1 ? 0 : value))
          xmpFault("the rating read back is not the one written",
                   {"written " + std::to_string(value) + ", read " + std::to_string(read.rating)});
        break;
      case Label:
        if (read.label != value)
          xmpFault("the label read back is not the one written",
                   {"written " + std::to_string(value) + ", read " + std::to_string(read.label)});
        break;
      case Title:
      case Description:
        if ((kind == Title ? read.title : read.description) != captionText(unsigned(value)))
          xmpFault("the caption read back is not the one written",
                   {"written \"" + captionText(unsigned(value)).toStdString() + "\", read \"" +
                    (kind == Title ? read.title : read.description).toStdString() + "\""});
        break;
    }
  }
};

// The program's XMP configuration of a fresh installation, with the sidecar
// naming the option bits choose (base name or full name, lower or upper
// case).
inline KMO_XMPWConfig fuzzXmpConfig(uint8_t optionByte) {
  KMO_XMPWConfig config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
  static const unsigned naming[] = {XMPW_NAME_BASE_LOWER, XMPW_NAME_BASE_UPPER, XMPW_NAME_FULL_LOWER,
                                    XMPW_NAME_FULL_UPPER};
  config.flags &= ~(XMPW_NAME_BASE_LOWER | XMPW_NAME_BASE_UPPER | XMPW_NAME_FULL_LOWER | XMPW_NAME_FULL_UPPER);
  config.flags |= naming[(optionByte >> 4) & 3];
  return config;
}

}  // namespace kmo::fuzz
