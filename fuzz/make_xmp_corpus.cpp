// Writes the seed corpora of the two XMP drivers into <folder>/sidecar and
// <folder>/jpeg: XMP of the forms other programs write (their namespaces,
// arrays of every kind, structures, qualifiers, packet wrappers, byte-order
// marks, other encodings, damaged packets), each behind option bytes that
// choose a rating, a label, a title or a description, and JPEG files that
// carry such XMP beside EXIF, ICC, comment and other segments. The JPEG and
// raw files of the samples folder (KMO_SAMPLES, else the configured one)
// add their own files and the XMP they carry, when the folder is there.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/corpus_files.h"
#include "rawlib/corvid.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/xmp/foreign_sidecar.h"
#include "tests/support/xmp/xmp_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const QByteArray& b) { return Bytes(b.begin(), b.end()); }

// The bytes of a literal, its zero bytes included.
template <size_t N>
Bytes literal(const char (&text)[N]) {
  return Bytes(text, text + N - 1);
}

// A test packet that also declares the prefixes "other" (another program's
// own namespace) and "xmpNote".
QByteArray otherPacket(const std::vector<std::pair<QString, QString>>& attributes,
                       const QString& elements = QString()) {
  return kmo::test::xmpPacket(attributes, elements)
      .replace("xmlns:xmp=", "xmlns:other=\"http://example.com/other/1.0/\" "
                             "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmlns:xmp=");
}

const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kExtendedId("http://ns.adobe.com/xmp/extension/\0", 35);

const char* const kDescriptionHead =
    R"(<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Other toolkit 5.6">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:xmp="http://ns.adobe.com/xap/1.0/"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/"
    xmlns:lr="http://ns.adobe.com/lightroom/1.0/"
    xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
    xmlns:stEvt="http://ns.adobe.com/xap/1.0/sType/ResourceEvent#"
    xmlns:stDim="http://ns.adobe.com/xap/1.0/sType/Dimensions#"
    xmlns:stArea="http://ns.adobe.com/xmp/sType/Area#"
    xmlns:mwg-rs="http://www.metadataworkinggroup.com/schemas/regions/"
    xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
    xmlns:MicrosoftPhoto="http://ns.microsoft.com/photo/1.0/"
    xmlns:other="http://example.com/other/1.0/")";

// Another program's full sidecar: simple values, a rating on both scales,
// a label with its urgency, captions in several languages, keyword bags and
// hierarchies, an edit history, a tone curve, a contact structure, face
// regions with nested structures, qualifiers and a value of its own.
QByteArray richSidecar() {
  return QByteArray(kDescriptionHead) + R"(
    xmp:Rating="3"
    xmp:Label="Blue"
    xmp:CreatorTool="Other editor 2.1"
    xmp:MetadataDate="2021-06-07T08:09:10.123+02:00"
    xmp:ModifyDate="2021-06-07T08:09:10+02:00"
    photoshop:Urgency="3"
    photoshop:DateCreated="2021-06-01T12:00:00"
    MicrosoftPhoto:Rating="50"
    crs:Version="15.4"
    crs:ProcessVersion="11.0"
    crs:Exposure2012="+0.35"
    crs:Contrast2012="-12"
    crs:WhiteBalance="Custom"
    crs:Temperature="5450"
    crs:Tint="+8"
    crs:HasSettings="True"
    exif:GPSLatitude="49,12.345N"
    exif:GPSLongitude="16,36.789E"
    tiff:Orientation="6"
    other:Keep="kept &amp; &lt;escaped&gt; value"
    other:Empty="">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Old title</rdf:li><rdf:li xml:lang="de-DE">Alter Titel</rdf:li></rdf:Alt></dc:title>
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">A caption
over two lines</rdf:li><rdf:li xml:lang="cs-CZ">Popisek</rdf:li></rdf:Alt></dc:description>
   <dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>dawn</rdf:li><rdf:li>boats</rdf:li></rdf:Bag></dc:subject>
   <dc:creator><rdf:Seq><rdf:li>A. Photographer</rdf:li></rdf:Seq></dc:creator>
   <dc:rights><rdf:Alt><rdf:li xml:lang="x-default">All rights reserved</rdf:li></rdf:Alt></dc:rights>
   <lr:hierarchicalSubject><rdf:Bag><rdf:li>Places|Harbour</rdf:li><rdf:li>Time|Dawn</rdf:li></rdf:Bag></lr:hierarchicalSubject>
   <crs:ToneCurvePV2012><rdf:Seq><rdf:li>0, 0</rdf:li><rdf:li>128, 140</rdf:li><rdf:li>255, 255</rdf:li></rdf:Seq></crs:ToneCurvePV2012>
   <xmpMM:History><rdf:Seq>
     <rdf:li rdf:parseType="Resource"><stEvt:action>derived</stEvt:action><stEvt:parameters>converted from raw</stEvt:parameters></rdf:li>
     <rdf:li stEvt:action="saved" stEvt:instanceID="xmp.iid:0001" stEvt:when="2021-06-07T08:09:10+02:00" stEvt:softwareAgent="Other editor 2.1" stEvt:changed="/metadata"/>
   </rdf:Seq></xmpMM:History>
   <Iptc4xmpCore:CreatorContactInfo rdf:parseType="Resource">
     <Iptc4xmpCore:CiAdrCity>Brno</Iptc4xmpCore:CiAdrCity>
     <Iptc4xmpCore:CiEmailWork>someone@example.com</Iptc4xmpCore:CiEmailWork>
   </Iptc4xmpCore:CreatorContactInfo>
   <mwg-rs:Regions rdf:parseType="Resource">
     <mwg-rs:AppliedToDimensions stDim:w="6000" stDim:h="4000" stDim:unit="pixel"/>
     <mwg-rs:RegionList><rdf:Bag>
       <rdf:li><rdf:Description mwg-rs:Name="Someone" mwg-rs:Type="Face">
         <mwg-rs:Area stArea:x="0.5" stArea:y="0.4" stArea:w="0.1" stArea:h="0.15" stArea:unit="normalized"/>
       </rdf:Description></rdf:li>
     </rdf:Bag></mwg-rs:RegionList>
   </mwg-rs:Regions>
   <other:Qualified rdf:parseType="Resource"><rdf:value>main value</rdf:value><other:note>a qualifier</other:note></other:Qualified>
   <other:Uri rdf:resource="http://example.com/some/where"/>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
)";
}

// The same inside a packet wrapper with padding, as embedded XMP is kept.
QByteArray wrapped(const QByteArray& xmp, bool bom) {
  QByteArray out = QByteArray("<?xpacket begin=\"") + (bom ? "\xEF\xBB\xBF" : "") +
                   "\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n" + xmp;
  out += QByteArray(2000, ' ') + "\n<?xpacket end=\"w\"?>";
  return out;
}

// The sidecar in another encoding, with its declaration.
QByteArray latin1Sidecar() {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  text += QByteArray(kDescriptionHead) + "\n    xmp:Rating=\"2\"\n    other:Keep=\"caf\xE9 cr\xE8me\">\n";
  text += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">\xC9t\xE9</rdf:li></rdf:Alt></dc:title>\n";
  text += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
  return text;
}

QByteArray utf16Sidecar(bool little) {
  const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n") +
                       QString::fromUtf8(richSidecar());
  QByteArray out = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
  for (const QChar c : text) {
    const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
    out.append(little ? lo : hi).append(little ? hi : lo);
  }
  return out;
}

// An ordered array of another program with thousands of items.
QByteArray manyItems() {
  QStringList items;
  for (int i = 0; i < 2000; ++i) items << QStringLiteral("item %1").arg(i);
  return otherPacket({}, kmo::test::xmpSeq(QStringLiteral("other:Items"), items));
}

// The XMP packets of a JPEG file's APP1 segments.
QList<QByteArray> jpegPackets(const QByteArray& jpeg) {
  QList<QByteArray> packets;
  int p = 2;
  while (p + 4 <= jpeg.size() && uint8_t(jpeg[p]) == 0xFF) {
    const int marker = uint8_t(jpeg[p + 1]);
    if (marker == 0xDA || marker == 0xD9) break;
    const int length = (uint8_t(jpeg[p + 2]) << 8) | uint8_t(jpeg[p + 3]);
    if (length < 2 || p + 2 + length > jpeg.size()) break;
    const QByteArray payload = jpeg.mid(p + 4, length - 2);
    if (marker == 0xE1 && payload.startsWith(kXmpId)) packets.append(payload.mid(kXmpId.size()));
    p += 2 + length;
  }
  return packets;
}

// A JPEG file's extended XMP: the main packet names the rest by its digest,
// which follows in a segment of its own.
Bytes jpegWithExtendedXmp() {
  const QByteArray guid = "0123456789ABCDEF0123456789ABCDEF";
  const QByteArray mainWithNote =
      otherPacket({{"xmp:Rating", "4"}, {"xmpNote:HasExtendedXMP", QString::fromLatin1(guid)}});
  const QByteArray rest = otherPacket({{"other:Long", QString(3000, QLatin1Char('l'))}});
  QByteArray extended = kExtendedId + guid;
  for (int shift : {24, 16, 8, 0}) extended.append(char(rest.size() >> shift));
  for (int i = 0; i < 4; ++i) extended.append('\0');
  extended += rest;
  kmo::test::JpegRecipe recipe;
  recipe.segments.push_back({0xE1, kmo::test::xmpApp1(mainWithNote)});
  recipe.segments.push_back({0xE1, bytesOf(extended)});
  return kmo::test::makeJpeg(recipe);
}

// EXIF with one entry: orientation 6.
Bytes exifPayload() { return literal("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0"); }

std::vector<std::pair<std::string, Bytes>> jpegFiles(const QByteArray& foreign) {
  using kmo::test::JpegRecipe;
  using kmo::test::makeJpeg;
  std::vector<std::pair<std::string, Bytes>> files;
  files.push_back({"plain", makeJpeg(JpegRecipe())});
  files.push_back({"foreign_xmp", kmo::test::jpegWithXmp(foreign)});
  {
    JpegRecipe r;
    r.segments.push_back({0xE0, literal("JFIF\0\1\2\0\0\1\0\1\0\0")});
    r.segments.push_back({0xE1, exifPayload()});
    r.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar("xmp:Rating=\"2\""))});
    r.segments.push_back({0xED, literal("Photoshop 3.0\0008BIM\4\4\0\0\0\0\0\0")});
    r.segments.push_back({0xFE, bytesOf(QByteArray("a comment segment"))});
    r.icc = Bytes(600, 7);
    files.push_back({"exif_xmp_icc_comment", makeJpeg(r)});
  }
  {  // XMP after the tables, not among the leading segments
    Bytes j = makeJpeg(JpegRecipe());
    const QByteArray packet = otherPacket({{"xmp:Label", "Red"}, {"other:Keep", "x"}});
    Bytes seg = {0xFF, 0xE1, 0, 0};
    const Bytes app1 = kmo::test::xmpApp1(packet);
    seg.insert(seg.end(), app1.begin(), app1.end());
    seg[2] = uint8_t((seg.size() - 2) >> 8), seg[3] = uint8_t(seg.size() - 2);
    size_t at = 2;
    while (at + 4 < j.size() && j[at + 1] != 0xDA) at += 2 + ((j[at + 2] << 8) | j[at + 3]);
    j.insert(j.begin() + long(at), seg.begin(), seg.end());
    files.push_back({"xmp_before_scan", j});
    // The same with a fill byte before its marker.
    Bytes filled = j;
    filled.insert(filled.begin() + long(at), 0xFF);
    files.push_back({"xmp_after_fill_byte", filled});
  }
  {  // two packets, and data after the end of the image
    JpegRecipe r;
    r.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::xmpPacket({{"xmp:Rating", "1"}}))});
    r.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::xmpPacket({{"xmp:Rating", "5"}}))});
    Bytes j = makeJpeg(r);
    const char trailer[] = "\xFF\xD8 trailing data of another program";
    j.insert(j.end(), trailer, trailer + sizeof trailer - 1);
    files.push_back({"two_packets_trailer", j});
  }
  files.push_back({"extended_xmp", jpegWithExtendedXmp()});
  {  // an end of image before the image
    const Bytes j = makeJpeg(JpegRecipe());
    Bytes early = literal("\xFF\xD8\xFF\xFE\0\x06note\xFF\xD9");
    early.insert(early.end(), j.begin() + 2, j.end());
    files.push_back({"early_end_of_image", early});
  }
  {  // EXIF whose TIFF header the toolkit cannot read, beside another program's XMP
    JpegRecipe r;
    r.segments.push_back({0xE1, literal("Exif\0\0M\0-*\0\0\0\x08\0\0")});
    r.segments.push_back({0xE1, kmo::test::xmpApp1(kmo::test::foreignSidecar("xmp:Label=\"Green\""))});
    files.push_back({"unreadable_exif", makeJpeg(r)});
  }
  {  // a packet that fills its segment
    JpegRecipe r;
    r.segments.push_back({0xE1, kmo::test::xmpSegment(60000)});
    files.push_back({"large_packet", makeJpeg(r)});
  }
  {
    JpegRecipe r;
    r.components = 1;
    r.segments.push_back({0xE1, kmo::test::xmpApp1(wrapped(foreign, true))});
    files.push_back({"grey_wrapped", makeJpeg(r)});
  }
  {
    JpegRecipe r;
    r.components = 4;
    r.segments.push_back({0xEE, literal("Adobe\0\x64\0\0\0\0\2")});
    files.push_back({"cmyk", makeJpeg(r)});
  }
  return files;
}

// The files below `root` whose names end in one of the suffixes (case
// ignored), smaller than `limit`.
std::vector<std::string> filesEndingIn(const std::string& root, const QStringList& suffixes, size_t limit) {
  std::vector<std::string> all, out;
  kmo::fuzz::files_below(root, limit, all);
  for (const std::string& path : all)
    for (const QString& s : suffixes)
      if (QString::fromStdString(path).endsWith(s, Qt::CaseInsensitive)) out.push_back(path);
  return out;
}

QByteArray readAll(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  QByteArray out;
  char chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, int(n));
  std::fclose(f);
  return out;
}

// The XMP a raw file carries, as the library finds it.
QByteArray rawXmp(const std::string& path) {
  auto c = std::make_unique<Corvid>();
  if (c->open_file(path.c_str()) != CORVID_SUCCESS || !c->imgdata.identity.xmp_data) return {};
  return QByteArray(c->imgdata.identity.xmp_data, int(c->imgdata.identity.xmp_length)).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = kmo::fuzz::corpus_folder(argc, argv);
  if (root.empty()) return 2;
  const std::string sidecars = root + "/sidecar", jpegs = root + "/jpeg";
  kmo::fuzz::make_dirs(sidecars);
  kmo::fuzz::make_dirs(jpegs);
  int written = 0;
  bool ok = true;
  // Each input behind the option bytes of the four changes; the bits above
  // vary the sidecar naming and, for some, the way the XMP reaches the write.
  const auto addSeed = [&](const std::string& dir, const std::string& name, const Bytes& bytes, bool embeddedToo) {
    for (uint8_t kind = 0; kind < 4; ++kind) {
      const uint8_t options = uint8_t(kind | ((kind & 1) << 4) | ((kind & 2) << 4) | (kind == 3 ? 0x40 : 0));
      for (bool embedded : {false, true}) {
        if (embedded && !embeddedToo) continue;
        Bytes seed = {uint8_t(options | (embedded ? 0x04 : 0)), uint8_t(kind * 3 + 1)};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        ok = kmo::fuzz::write_file(dir + "/" + name + "_" + std::to_string(kind) + (embedded ? "e" : ""), seed) &&
             ok;
        ++written;
      }
    }
  };

  const QByteArray rich = richSidecar();
  std::vector<std::pair<std::string, QByteArray>> packets = {
      {"foreign", kmo::test::foreignSidecar()},
      {"foreign_rated", kmo::test::foreignSidecar("xmp:Rating=\"4\" xmp:Label=\"Green\" photoshop:Urgency=\"2\"")},
      {"rich", rich},
      {"rich_wrapped", wrapped(rich, true)},
      {"rich_bom", QByteArray("\xEF\xBB\xBF") + rich},
      {"rich_declared", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + rich},
      {"latin1", latin1Sidecar()},
      {"utf16le", utf16Sidecar(true)},
      {"utf16be", utf16Sidecar(false)},
      {"other_image", kmo::test::foreignSidecar("photoshop:SidecarForExtension=\"NEF\"")},
      {"rating_array", kmo::test::xmpPacket({}, kmo::test::xmpSeq("xmp:Rating", {"1", "2"}))},
      {"plain_title", kmo::test::xmpPacket({{"dc:title", "a plain title"}, {"dc:description", "plain"}})},
      {"cut", rich.left(rich.size() / 2)},
      {"quoted_namespace",
       QByteArray("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                  "<rdf:Description rdf:about='' xmlns:odd='http://example.com/\"quoted\"/'><odd:Keep>value</odd:Keep>"
                  "</rdf:Description></rdf:RDF></x:xmpmeta>")},
      {"not_xmp", QByteArray("<html><body>not XMP</body></html>")},
      {"not_xml", QByteArray("\x01\x02 binary \xFF\xFE")},
      {"many", manyItems()},
  };

  std::vector<std::string> sampleJpegs, sampleRaws;
  const std::string samples = kmo::fuzz::samples_folder();
  if (!samples.empty()) {
    sampleJpegs = filesEndingIn(samples, {".jpg", ".jpeg"}, 4u << 20);
    sampleRaws = filesEndingIn(
        samples, {".dng", ".cr2", ".cr3", ".nef", ".arw", ".orf", ".rw2", ".pef", ".raf", ".tif"}, 4u << 20);
  }
  for (const std::string& path : sampleJpegs) {
    const QByteArray file = readAll(path);
    const std::string name = "sample_" + path.substr(path.rfind('/') + 1);
    addSeed(jpegs, name, bytesOf(file), true);
    int n = 0;
    for (const QByteArray& packet : jpegPackets(file)) packets.push_back({name + std::to_string(n++), packet});
  }
  for (const std::string& path : sampleRaws) {
    const QByteArray xmp = rawXmp(path);
    if (!xmp.isEmpty()) packets.push_back({"sample_" + path.substr(path.rfind('/') + 1), xmp});
  }
  for (const auto& [name, packet] : packets) addSeed(sidecars, name, bytesOf(packet), true);
  for (const auto& [name, file] : jpegFiles(rich)) addSeed(jpegs, name, file, true);
  std::printf("%d seed inputs in %s\n", written, root.c_str());
  return ok ? 0 : 1;
}
