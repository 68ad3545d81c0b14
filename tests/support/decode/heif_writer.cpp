/*
 * Builds HEIF files in memory, byte by byte, so that tests can choose each item, property and
 * offset. Payloads are wrapped from the inside out by box and fullBox; meta joins the item tables,
 * and heifFileBytes sets them between the ftyp and mdat boxes. Offsets are not looked up but
 * counted: iloc and the loops that fill idat and mdat must walk the items in the same order. The
 * item makers at the end supply ready entries for such a file, and cr3PreviewBuffer wraps the same
 * coded pictures in other boxes.
 */
#include "tests/support/decode/heif_writer.h"

#include <algorithm>

#include "tests/support/decode/h265_fixtures.h"

namespace kmo::test {

namespace {

void put(Bytes& out, uint64_t v, int bytes) {
  // Highest byte first, as the format wants it. Only the low bytes are kept: 0x1234 in two bytes
  // gives 12 34, in one byte 34.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

void putType(Bytes& out, const std::string& type) {
  for (int i = 0; i < 4; ++i) out.push_back(i < int(type.size()) ? uint8_t(type[size_t(i)]) : uint8_t(' '));
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes infe(const HeifItem& item) {
  Bytes p;
  put(p, item.id, 2);
  put(p, 0, 2);  // protection index
  putType(p, item.type);
  p.push_back(0);  // empty name
  // Only mime items carry a content type, as a zero-terminated string after the name.
  if (item.type == "mime") {
    p.insert(p.end(), item.contentType.begin(), item.contentType.end());
    p.push_back(0);
  }
  return fullBox("infe", 2, 0, p);
}

// iloc version 1: 4-byte offsets and lengths, no base offset, one extent.
Bytes iloc(const HeifFile& file, uint64_t mdatData) {
  Bytes p;
  p.push_back(0x44);
  p.push_back(0x00);
  put(p, file.items.size(), 2);
  uint64_t inMdat = 0, inIdat = 0;
  for (const HeifItem& item : file.items) {
    put(p, item.id, 2);
    // The construction method: 1 counts the offset from the start of the idat payload, 0 from the
    // start of the file.
    put(p, item.inIdat ? 1 : 0, 2);
    put(p, 0, 2);  // data reference index
    put(p, 1, 2);  // one extent
    // Each store has its own running offset. With mdatData 500, mdat items of 100 and 50 bytes
    // start at 500 and 600, even with an idat item between them.
    put(p, item.inIdat ? inIdat : mdatData + inMdat, 4);
    // A claimed length replaces only the number written here. The offsets still advance by the
    // real size, so the items behind it stay where they are.
    put(p, item.claimedLength ? item.claimedLength : item.data.size(), 4);
    (item.inIdat ? inIdat : inMdat) += item.data.size();
  }
  return fullBox("iloc", 1, 0, p);
}

Bytes iref(const HeifFile& file) {
  Bytes p;
  for (const HeifReference& r : file.references) {
    Bytes ref;
    put(ref, r.from, 2);
    put(ref, r.to.size(), 2);
    for (uint32_t to : r.to) put(ref, to, 2);
    append(p, box(r.type.c_str(), ref));
  }
  return fullBox("iref", 0, 0, p);
}

Bytes iprp(const HeifFile& file) {
  std::vector<Bytes> shared;
  Bytes ipma;
  put(ipma, file.items.size(), 4);
  for (const HeifItem& item : file.items) {
    put(ipma, item.id, 2);
    ipma.push_back(uint8_t(item.properties.size()));
    for (const Bytes& property : item.properties) {
      auto it = std::find(shared.begin(), shared.end(), property);
      // Equal properties are stored once. The iterator is taken from insert because growing the
      // vector invalidates the old one.
      if (it == shared.end()) it = shared.insert(shared.end(), property);
      // Indexes count from 1, since 0 means no property. Two items with the same hvcC but
      // different sizes get 1, 2 and 1, 3. The top bit is the essential flag, so it stays clear up
      // to index 127.
      ipma.push_back(uint8_t(it - shared.begin() + 1));
    }
  }
  Bytes ipco;
  for (const Bytes& property : shared) append(ipco, property);
  Bytes p = box("ipco", ipco);
  append(p, fullBox("ipma", 0, 0, ipma));
  return box("iprp", p);
}

Bytes meta(const HeifFile& file, uint64_t mdatData) {
  Bytes hdlr;
  put(hdlr, 0, 4);
  putType(hdlr, "pict");
  for (int i = 0; i < 3; ++i) put(hdlr, 0, 4);  // reserved
  hdlr.push_back(0);
  Bytes p = fullBox("hdlr", 0, 0, hdlr);
  Bytes pitm;
  put(pitm, file.primary, 2);
  append(p, fullBox("pitm", 0, 0, pitm));
  Bytes iinf;
  put(iinf, file.items.size(), 2);
  for (const HeifItem& item : file.items) append(iinf, infe(item));
  append(p, fullBox("iinf", 0, 0, iinf));
  append(p, iloc(file, mdatData));
  if (!file.references.empty()) append(p, iref(file));
  append(p, iprp(file));
  Bytes idat;
  for (const HeifItem& item : file.items)
    if (item.inIdat) append(idat, item.data);
  if (!idat.empty()) append(p, box("idat", idat));
  return fullBox("meta", 0, 0, p);
}

}  // namespace

Bytes box(const char* type, const Bytes& payload) {
  Bytes out;
  // The size includes the 8 bytes of size and type: a payload of 12 gives 20.
  put(out, payload.size() + 8, 4);
  putType(out, type);
  append(out, payload);
  return out;
}

Bytes fullBox(const char* type, uint8_t version, uint32_t flags, const Bytes& payload) {
  Bytes p;
  p.push_back(version);
  put(p, flags, 3);
  append(p, payload);
  return box(type, p);
}

Bytes ispeBox(uint32_t width, uint32_t height) {
  Bytes p;
  put(p, width, 4);
  put(p, height, 4);
  return fullBox("ispe", 0, 0, p);
}

// Stored in quarter turns: 90 gives 1, 270 gives 3, and 360 wraps to 0.
Bytes irotBox(int angle) { return box("irot", {uint8_t((angle / 90) & 3)}); }

Bytes colrNclxBox(uint16_t primaries, uint16_t transfer, uint16_t matrix, bool fullRange) {
  Bytes p;
  putType(p, "nclx");
  put(p, primaries, 2);
  put(p, transfer, 2);
  put(p, matrix, 2);
  p.push_back(fullRange ? 0x80 : 0);
  return box("colr", p);
}

Bytes colrIccBox(const char* type, const Bytes& icc) {
  Bytes p;
  putType(p, type);
  append(p, icc);
  return box("colr", p);
}

Bytes hvcCBox(const Bytes& record) { return box("hvcC", record); }

Bytes gridItemData(int rows, int columns, uint32_t outputWidth, uint32_t outputHeight) {
  const bool wide = outputWidth > 0xFFFF || outputHeight > 0xFFFF;
  // The second byte tells the reader the width of the size fields, so one side above 65535 makes
  // both four bytes wide. Rows and columns are stored minus one.
  Bytes p = {0, uint8_t(wide ? 1 : 0), uint8_t(rows - 1), uint8_t(columns - 1)};
  put(p, outputWidth, wide ? 4 : 2);
  put(p, outputHeight, wide ? 4 : 2);
  return p;
}

Bytes exifItemData(const Bytes& prefix, const Bytes& tiff) {
  Bytes p;
  // The number of bytes to skip after this field to reach the TIFF header; an empty prefix gives
  // 0.
  put(p, prefix.size(), 4);
  append(p, prefix);
  append(p, tiff);
  return p;
}

Bytes heifFileBytes(const HeifFile& file) {
  Bytes ftyp;
  putType(ftyp, file.majorBrand);
  put(ftyp, 0, 4);
  putType(ftyp, "mif1");
  putType(ftyp, file.majorBrand);
  Bytes out = box("ftyp", ftyp);
  Bytes mdat;
  for (const HeifItem& item : file.items)
    if (!item.inIdat) append(mdat, item.data);
  if (file.writeMeta) {
    // The meta box's size does not depend on the offsets it holds.
    const uint64_t metaSize = meta(file, 0).size();
    // The last 8 bytes are the header of the mdat box. With the 24-byte ftyp and a meta box of 300
    // bytes, item data starts at 332.
    append(out, meta(file, out.size() + metaSize + 8));
  }
  append(out, box("mdat", mdat));
  return out;
}

HeifItem exifItem(uint32_t id, const Bytes& data) {
  HeifItem item;
  item.id = id;
  item.type = "Exif";
  item.data = data;
  return item;
}

HeifItem xmpItem(uint32_t id, const std::string& packet, bool inIdat) {
  HeifItem item;
  item.id = id;
  item.type = "mime";
  item.contentType = "application/rdf+xml";
  item.data.assign(packet.begin(), packet.end());
  item.inIdat = inIdat;
  return item;
}

HeifItem hvc1Item(uint32_t id, const std::string& stream, uint32_t width, uint32_t height) {
  const Bytes coded = h265Stream(stream);
  HeifItem item;
  item.id = id;
  item.type = "hvc1";
  // Holds the pictures only; the parameter sets travel in the hvcC property, where a decoder must
  // fetch them first.
  item.data = lengthPrefixed(pictureNals(coded));
  item.properties = {hvcCBox(hvcCRecord(coded)), ispeBox(width, height)};
  return item;
}

Bytes cr3PreviewBuffer(const std::string& stream, uint32_t width, uint32_t height, bool pictureFirst) {
  const Bytes coded = h265Stream(stream);
  // Four zero bytes come before the fields, as they do in the IMGD payload below.
  Bytes cisz(4, 0);
  put(cisz, width, 4);
  put(cisz, height, 4);
  Bytes imgd(4, 0);
  append(imgd, lengthPrefixed(pictureNals(coded)));
  const Bytes config = box("hvcC", hvcCRecord(coded)), picture = box("IMGD", imgd);
  Bytes out = box("CISZ", cisz);
  // Either order carries the same two boxes, so a test can check that a reader finds them by type
  // and not by place.
  append(out, pictureFirst ? picture : config);
  append(out, pictureFirst ? config : picture);
  return out;
}

}  // namespace kmo::test
