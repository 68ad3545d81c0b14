#pragma once
// Every node of an XMP tree (properties, array items, structure fields and
// qualifiers) by namespace and path, with its value and kind, and the
// comparison of two trees apart from the properties a write set: what must
// hold of another program's values when the program writes a rating, a
// label or a caption.
#include <exempi/xmp.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "xmp/xmp_tree.h"

namespace kmo::test {

struct XmpNode {
  std::string value;
  uint32_t kind = 0;  // the toolkit's option bits that tell what the node is
};

// (namespace URI, path) of a node; the path names the property with its
// registered prefix ("dc:title[1]/?xml:lang").
using XmpNodeKey = std::pair<std::string, std::string>;
using XmpNodes = std::map<XmpNodeKey, XmpNode>;

// The bits of a node's options that belong to the value: URI, qualifiers,
// structure, array and its form. Whether an alternative array is one of
// texts by language the toolkit derives from its items (their languages
// are nodes of their own), and its file handlers and its parser do not
// always derive it alike: that bit is left out.
constexpr uint32_t kXmpNodeKindBits = XMP_PROP_VALUE_IS_URI | XMP_PROP_HAS_QUALIFIERS | XMP_PROP_IS_QUALIFIER |
                                      XMP_PROP_HAS_LANG | XMP_PROP_HAS_TYPE | XMP_PROP_VALUE_IS_STRUCT |
                                      XMP_PROP_VALUE_IS_ARRAY | XMP_PROP_ARRAY_IS_ORDERED | XMP_PROP_ARRAY_IS_ALT;

// The option bit an iterator gives a schema node.
constexpr uint32_t kXmpSchemaNode = 0x80000000u;

// Every node below the schema nodes.
inline XmpNodes xmpNodes(const KMO_XmpTree& tree) {
  XmpNodes nodes;
  if (!tree.isValid()) return nodes;
  XmpIteratorPtr it = xmp_iterator_new(tree.handle(), nullptr, nullptr, XMP_ITER_PROPERTIES);
  if (!it) return nodes;
  XmpStringPtr schema = xmp_string_new(), path = xmp_string_new(), value = xmp_string_new();
  uint32_t options = 0;
  while (xmp_iterator_next(it, schema, path, value, &options)) {
    if (options & kXmpSchemaNode) continue;
    nodes[{xmp_string_cstr(schema), xmp_string_cstr(path)}] = {xmp_string_cstr(value), options & kXmpNodeKindBits};
  }
  xmp_string_free(schema);
  xmp_string_free(path);
  xmp_string_free(value);
  xmp_iterator_free(it);
  return nodes;
}

// A top-level property: its namespace URI and its name without a prefix.
using XmpProperty = std::pair<std::string, std::string>;

// The top-level property a node belongs to.
inline XmpProperty xmpTopProperty(const XmpNodeKey& key) {
  const std::string& path = key.second;
  const std::string top = path.substr(0, path.find_first_of("[/"));
  const size_t colon = top.find(':');
  return {key.first, colon == std::string::npos ? top : top.substr(colon + 1)};
}

// What differs between the nodes of two trees outside the given top-level
// properties, one line a node ("lost", "changed" or "added", then the
// node); empty when the trees agree.
inline std::vector<std::string> xmpDifferences(const XmpNodes& before, const XmpNodes& after,
                                               const std::set<XmpProperty>& written) {
  std::vector<std::string> lines;
  const auto shown = [](const XmpNodeKey& key, const XmpNode& node) {
    return key.first + " " + key.second + " = \"" + node.value + "\" (kind " + std::to_string(node.kind) + ")";
  };
  for (const auto& [key, node] : before) {
    if (written.count(xmpTopProperty(key))) continue;
    const auto found = after.find(key);
    if (found == after.end())
      lines.push_back("lost " + shown(key, node));
    else if (found->second.value != node.value || found->second.kind != node.kind)
      lines.push_back("changed " + shown(key, node) + " to " + shown(found->first, found->second));
  }
  for (const auto& [key, node] : after)
    if (!written.count(xmpTopProperty(key)) && !before.count(key)) lines.push_back("added " + shown(key, node));
  return lines;
}

}  // namespace kmo::test
