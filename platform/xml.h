// Read-only XML for the game's data files (levels, championship tables), with XPath.
// A document and every node taken from it share one parsed tree: the tree lives as
// long as any XmlDocument copy or XmlNode refers to it, so nodes can be kept freely.
// Copies are cheap (they share the tree). Not for concurrent use from several threads.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
class xml_node;
}  // namespace pugi

namespace sh {

struct XmlTree;

// The whole text content of a pugixml element (see XmlNode::text); for the engine's
// own file readers.
std::string whole_text(const pugi::xml_node& node);

// An element, or an attribute when XPath selected one (e.g. "//level/@name"). An
// attribute node has its name and its value as text(), no attributes or children, and
// XPath from it starts at the attribute. A default node, or one that wasn't found, is
// invalid: it answers with empties and fallbacks.
class XmlNode {
 public:
  XmlNode() = default;

  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool is_attribute() const { return attribute_ != nullptr; }

  std::string name() const;
  // The element's whole text content: every text and CDATA piece inside it, nested
  // ones included, in document order, comments left out ("7<!--x-->5" reads "75").
  // An attribute's value.
  std::string text() const;
  // The 1-based line of the element in its document's text (an attribute: of its
  // element); 0 for an invalid node.
  int line() const;

  // The attribute's value, or `fallback` when it is absent.
  std::string attr(std::string_view name, std::string_view fallback = {}) const;
  // The attribute as a number, or `fallback` when absent. A value that isn't a whole
  // number (or a number, for floats) also gives `fallback` and logs one line naming
  // the file, element and attribute. Numbers read the same in every locale.
  int attr_int(std::string_view name, int fallback = 0) const;
  float attr_float(std::string_view name, float fallback = 0.f) const;
  bool has_attr(std::string_view name) const;

  // The first child element called `name` (invalid when none).
  XmlNode child(std::string_view name) const;
  // Child elements in document order (text, comments and the like left out).
  std::vector<XmlNode> children() const;
  std::vector<XmlNode> children(std::string_view name) const;

  // XPath evaluated with this node as the context. A malformed expression, or one that
  // doesn't select nodes ("count(x)"), gives an empty list and logs one line naming it.
  std::vector<XmlNode> select(std::string_view xpath) const;
  // The first selected node in document order, invalid when none.
  XmlNode select_one(std::string_view xpath) const;

  // The document's source name (for messages); empty for an invalid node.
  const std::string& source_name() const;

 private:
  friend class XmlDocument;
  // For an attribute, `node` is the element that carries it.
  XmlNode(std::shared_ptr<const XmlTree> tree, pugi::xml_node_struct* node, pugi::xml_attribute_struct* attribute)
      : tree_(std::move(tree)), node_(node), attribute_(attribute) {}

  std::shared_ptr<const XmlTree> tree_;
  pugi::xml_node_struct* node_ = nullptr;
  pugi::xml_attribute_struct* attribute_ = nullptr;
};

class XmlDocument {
 public:
  // Parses `text`. `source_name` (a file or resource name) prefixes error messages.
  // On malformed input returns empty and sets *error to "SOURCE:LINE:COLUMN: what
  // went wrong" (line and column from 1, column in bytes); without `error`, logs
  // that line instead.
  static std::optional<XmlDocument> parse(std::string_view text, std::string_view source_name,
                                          std::string* error = nullptr);

  // The document element.
  XmlNode root() const;
  // XPath from the document node ("/levels/level", "//level[@id='3']/@name").
  // Errors as for XmlNode::select.
  std::vector<XmlNode> select(std::string_view xpath) const;
  XmlNode select_one(std::string_view xpath) const;

  const std::string& source_name() const;

 private:
  explicit XmlDocument(std::shared_ptr<const XmlTree> tree) : tree_(std::move(tree)) {}
  XmlNode document_node() const;

  std::shared_ptr<const XmlTree> tree_;
};

}  // namespace sh
