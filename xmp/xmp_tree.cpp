/*
 * Gives one exempi XMP object the behaviour of a C++ value that can be copied, moved, parsed,
 * edited and serialised. A tree without an object, after a failed toolkit start or a move, stays
 * usable: parsing, writing and serialising return false and reads report absent. Getters send a
 * refused read through refused(), which tells a missing property from an unreadable one. Text
 * crosses to the toolkit as UTF-8, and parse() first converts packets in other encodings.
 */
#include "xmp/xmp_tree.h"

#include <QByteArray>

#include <climits>
#include <utility>

#include "xmp/xmp_complaints.h"
#include "xmp/xmp_text_encoding.h"
#include "xmp/xmp_toolkit.h"

namespace {

// Initialised once per process, whichever thread comes first.
bool toolkitReady() {
  // The language runs this initialiser once even when threads race for it. A failed start is
  // remembered too and is not tried again.
  static const bool ready = xmp_toolkit_init();
  return ready;
}

// A toolkit string freed on scope exit.
class toolkit_string_t {
 public:
  toolkit_string_t() : s_(xmp_string_new()) {}
  ~toolkit_string_t() {
    if (s_) xmp_string_free(s_);
  }
  toolkit_string_t(const toolkit_string_t&) = delete;
  toolkit_string_t& operator=(const toolkit_string_t&) = delete;
  XmpStringPtr get() const { return s_; }
  QString text() const { return QString::fromUtf8(xmp_string_cstr(s_)); }
  // Takes the length from the toolkit, whereas text() stops at the first zero byte.
  QByteArray bytes() const { return QByteArray(xmp_string_cstr(s_), int(xmp_string_len(s_))); }

 private:
  XmpStringPtr s_;
};

// The result is a temporary that lives to the end of the calling expression: its constData() may
// be passed to a toolkit call but not stored.
QByteArray utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

KMO_XmpTree::KMO_XmpTree() {
  if (toolkitReady()) xmp_ = xmp_new_empty();
}

KMO_XmpTree::~KMO_XmpTree() {
  if (xmp_) xmp_free(xmp_);
}

KMO_XmpTree::KMO_XmpTree(const KMO_XmpTree& other) : parseError_(other.parseError_) {
  if (other.xmp_) xmp_ = xmp_copy(other.xmp_);
}

KMO_XmpTree& KMO_XmpTree::operator=(const KMO_XmpTree& other) {
  if (this != &other) {
    KMO_XmpTree copy(other);
    // The copy is complete before the swap, and its destructor then frees the object this tree
    // held.
    std::swap(xmp_, copy.xmp_);
    parseError_ = other.parseError_;
  }
  return *this;
}

// The source is left with no object, which is not the same as an empty tree: erase() does not give
// it a new one, so it must be assigned to before it can hold XMP again.
KMO_XmpTree::KMO_XmpTree(KMO_XmpTree&& other) noexcept
    : xmp_(std::exchange(other.xmp_, nullptr)), parseError_(std::move(other.parseError_)) {}

KMO_XmpTree& KMO_XmpTree::operator=(KMO_XmpTree&& other) noexcept {
  // The source receives this tree's former object and frees it when it is destroyed, so nothing
  // leaks and moving a tree onto itself changes nothing.
  std::swap(xmp_, other.xmp_);
  std::swap(parseError_, other.parseError_);
  return *this;
}

bool KMO_XmpTree::parse(const char* data, size_t length) {
  // Old content goes first, so that a refusal further down does not leave the previous packet's
  // values to be taken for the new one's.
  erase();
  parseError_.clear();
  if (!xmp_) {
    parseError_ = QStringLiteral("the XMP toolkit is not available");
    return false;
  }
  if (!data || !length) {
    parseError_ = QStringLiteral("empty packet");
    return false;
  }
  // XMP in another encoding than UTF-8 is parsed from its text in UTF-8.
  // (Bytes beyond what a byte array holds go to the toolkit as they are.)
  const kmo_xmp_text_t text = length <= size_t(INT_MAX)
                                  ? kmo_xmp_text_of(QByteArray::fromRawData(data, int(length)))
                                  : kmo_xmp_text_t();
  if (!text.keepable()) {
    parseError_ = text.refusal;
    return false;
  }
  if (text.converted()) {
    // Bytes can convert to nothing: FF FE alone is a UTF-16LE mark with no text behind it.
    if (text.utf8.isEmpty()) {
      parseError_ = QStringLiteral("empty packet");
      return false;
    }
    // From here data points into text, which therefore has to outlive the xmp_parse call.
    data = text.utf8.constData();
    length = size_t(text.utf8.size());
  }
  bool parsed;
  QString complaint;
  {
    // The capture covers the parse call alone, and its text is taken out before the block ends it.
    KMO_XmpComplaintCapture capture;
    parsed = xmp_parse(xmp_, data, length);
    complaint = capture.text();
  }
  if (parsed) return true;
  // The error number is read before erase() below calls the toolkit again, which could reset it.
  // It is used only when no complaint was captured.
  parseError_ = !complaint.isEmpty() ? complaint : QStringLiteral("error %1").arg(xmp_get_error());
  // A failed parse may leave part of the packet behind.
  erase();
  return false;
}

void KMO_XmpTree::erase() {
  if (!xmp_) return;
  // The replacement is made before the old object is freed, so xmp_ never points at freed memory;
  // if the toolkit gives none, the old content stays.
  XmpPtr fresh = xmp_new_empty();
  if (!fresh) return;
  xmp_free(xmp_);
  xmp_ = fresh;
}

bool KMO_XmpTree::has(const char* ns, const char* path) const { return xmp_ && xmp_has_property(xmp_, ns, path); }

// Every getter asks the toolkit for the value and, when it refuses, whether
// the property is there at all: present but unreadable is a failure.
namespace {
// For example, getInt on a property holding "abc" gives failed, and on a missing one absent. A
// null object counts as absent, since there is nothing to ask.
xmp_get_t refused(XmpPtr xmp, const char* ns, const char* path) {
  return xmp && xmp_has_property(xmp, ns, path) ? xmp_get_t::failed : xmp_get_t::absent;
}
}  // namespace

// An array or a structure has no text of its own: reading one as text fails.
xmp_get_t KMO_XmpTree::getText(const char* ns, const char* path, QString& value, uint32_t* options) const {
  toolkit_string_t s;
  uint32_t bits = 0;
  if (!xmp_ || !s.get() || !xmp_get_property(xmp_, ns, path, s.get(), &bits)) return refused(xmp_, ns, path);
  // The toolkit call succeeds for an array or a structure as well, so without this test one would
  // be reported as found with an empty text. value and options are still untouched here.
  if (bits & XMP_PROP_COMPOSITE_MASK) return xmp_get_t::failed;
  value = s.text();
  if (options) *options = bits;
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::getInt(const char* ns, const char* path, int32_t& value) const {
  int32_t v = 0;
  if (!xmp_ || !xmp_get_property_int32(xmp_, ns, path, &v, nullptr)) return refused(xmp_, ns, path);
  value = v;
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::getReal(const char* ns, const char* path, double& value) const {
  double v = 0;
  if (!xmp_ || !xmp_get_property_float(xmp_, ns, path, &v, nullptr)) return refused(xmp_, ns, path);
  value = v;
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::getDate(const char* ns, const char* path, XmpDateTime& value, uint32_t* options) const {
  XmpDateTime v{};
  if (!xmp_ || !xmp_get_property_date(xmp_, ns, path, &v, options)) return refused(xmp_, ns, path);
  value = v;
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::getLocalizedText(const char* ns, const char* path, const char* genericLang,
                                        const char* specificLang, QString& value) const {
  // The toolkit may fall back to another language than specificLang and names the one it took
  // here. That is dropped, so a caller cannot tell a fallback from an exact match.
  toolkit_string_t actual;
  toolkit_string_t s;
  if (!xmp_ || !s.get() || !actual.get() ||
      !xmp_get_localized_text(xmp_, ns, path, genericLang, specificLang, actual.get(), s.get(), nullptr))
    return refused(xmp_, ns, path);
  value = s.text();
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::countArrayItems(const char* ns, const char* path, int& count) const {
  count = 0;
  // This also covers a null xmp_, which the loop below relies on.
  if (!has(ns, path)) return xmp_get_t::absent;
  // Items are numbered from 1 and probed until one is missing: with three items, "[4]" fails and
  // count stays 3. An array that exists but is empty is found with a count of 0.
  const QByteArray base(path);
  while (xmp_has_property(xmp_, ns, (base + '[' + QByteArray::number(count + 1) + ']').constData())) ++count;
  return xmp_get_t::found;
}

xmp_get_t KMO_XmpTree::getArrayItem(const char* ns, const char* path, int index, QString& value) const {
  toolkit_string_t s;
  if (!xmp_ || !s.get() || !xmp_get_array_item(xmp_, ns, path, index, s.get(), nullptr)) {
    // An index past the end of an existing array gives failed; absent means that the array itself
    // is missing.
    if (!has(ns, path)) return xmp_get_t::absent;
    return xmp_get_t::failed;
  }
  value = s.text();
  return xmp_get_t::found;
}

bool KMO_XmpTree::setText(const char* ns, const char* path, const QString& value) {
  return xmp_ && xmp_set_property(xmp_, ns, path, utf8(value).constData(), 0);
}

bool KMO_XmpTree::setInt(const char* ns, const char* path, int32_t value) {
  return xmp_ && xmp_set_property_int32(xmp_, ns, path, value, 0);
}

bool KMO_XmpTree::setReal(const char* ns, const char* path, double value) {
  return xmp_ && xmp_set_property_float(xmp_, ns, path, value, 0);
}

bool KMO_XmpTree::setDate(const char* ns, const char* path, const XmpDateTime& value) {
  return xmp_ && xmp_set_property_date(xmp_, ns, path, &value, 0);
}

bool KMO_XmpTree::setLocalizedText(const char* ns, const char* path, const char* genericLang,
                                   const char* specificLang, const QString& value) {
  return xmp_ && xmp_set_localized_text(xmp_, ns, path, genericLang, specificLang, utf8(value).constData(), 0);
}

bool KMO_XmpTree::appendArrayItem(const char* ns, const char* path, uint32_t arrayOptions, const QString& value) {
  // arrayOptions states the form of the array (such as ordered or not) that the toolkit creates
  // when path does not exist yet.
  return xmp_ && xmp_append_array_item(xmp_, ns, path, arrayOptions, utf8(value).constData(), 0);
}

// The items after the deleted one move up a place, so the deleted item's
// path names the next one: the deletion is checked by the count.
bool KMO_XmpTree::deleteArrayItem(const char* ns, const char* path, int index) {
  const QByteArray item = QByteArray(path) + '[' + QByteArray::number(index) + ']';
  if (!xmp_) return false;
  // Deleting what is not there counts as done, so a repeated deletion succeeds.
  if (!xmp_has_property(xmp_, ns, item.constData())) return true;
  // With items A, B and C, deleting 2 leaves C at "[2]"; the counts 3 and 2 show that it worked.
  int before = 0, after = 0;
  countArrayItems(ns, path, before);
  if (!xmp_delete_property(xmp_, ns, item.constData())) return false;
  countArrayItems(ns, path, after);
  return after == before - 1;
}

bool KMO_XmpTree::deleteProperty(const char* ns, const char* path) {
  if (!xmp_) return false;
  if (!xmp_has_property(xmp_, ns, path)) return true;
  // The path must be gone afterwards. For an array item with a successor that test would fail,
  // because the successor takes over the path; deleteArrayItem handles those.
  return xmp_delete_property(xmp_, ns, path) && !xmp_has_property(xmp_, ns, path);
}

bool KMO_XmpTree::serialise(QByteArray& out, uint32_t options, uint32_t padding) const {
  toolkit_string_t s;
  // out is assigned only after success, so a failed call leaves the caller's bytes as they were.
  if (!xmp_ || !s.get() || !xmp_serialize(xmp_, s.get(), options, padding)) return false;
  out = s.bytes();
  return true;
}

bool KMO_XmpTree::serialise(QByteArray& out, uint32_t options, uint32_t padding, const char* newline,
                            const char* indent, int baseIndent) const {
  toolkit_string_t s;
  // Here the caller sets the layout: readJpegXmp passes an empty newline and indent.
  if (!xmp_ || !s.get() || !xmp_serialize_and_format(xmp_, s.get(), options, padding, newline, indent, baseIndent))
    return false;
  out = s.bytes();
  return true;
}

// Parses into a throwaway tree, so no other tree changes and the reason for a failure is lost.
bool xmpTextReadsBack(const QByteArray& text) { return KMO_XmpTree().parse(text); }
