/*
 * Parses XML text with pugixml and offers it as nodes that pair the parsed tree with raw pugixml
 * pointers. XmlDocument::parse fills an XmlTree with the document, its source name and its line
 * offsets; nodes obtained from it carry that tree along, so they can report names and line
 * numbers. A node with an attribute pointer set stands for that attribute, with its owner element
 * kept beside it. Lookups on an empty node give an empty result or the fallback, and bad numbers
 * or XPath expressions are logged instead of thrown.
 */
#include "platform/xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <type_traits>
#include <utility>

#include <pugixml.hpp>

#include "platform/log.h"

namespace sh {

struct XmlTree {
  // Nodes hold pointers into this document, so it must outlive them and must not be reloaded while
  // they are in use.
  pugi::xml_document doc;
  std::string source;
  std::vector<size_t> line_starts;  // offsets where each line of the text begins
};

namespace {

// Lets source_name() return a reference even for a node without a tree; a local string would
// dangle.
const std::string& empty_string() {
  static const std::string empty;
  return empty;
}

std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Strict, locale-independent number reading: the whole value must be the number.
template <typename T>
std::optional<T> read_number(std::string_view text) {
  text = trim(text);
  // std::from_chars rejects a leading plus sign, so one is dropped here: "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: "12px" stops at the p, and "1.5" read as an int stops at
  // the point.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" for floating types; they are refused here so callers get
    // finite values only.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// 1-based line and byte column of `offset` in `text`.
std::pair<size_t, size_t> line_and_column(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t last_newline = before.rfind('\n');
  const size_t column = last_newline == std::string_view::npos ? offset + 1 : offset - last_newline;
  return {line, column};
}

}  // namespace

std::string whole_text(const pugi::xml_node& node) {
  // Every text and CDATA piece below the node in document order, comments and
  // processing instructions left out. Walked without recursion: data files may nest
  // deeper than the stack allows.
  std::string out;
  pugi::xml_node at = node.first_child();
  while (at && at != node) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) out += at.value();
    // Children come before siblings, which keeps document order: <a>x<b>y</b>z</a> gives "xyz".
    // When neither is left, the walk climbs until an ancestor has a next sibling, and it ends on
    // reaching the starting node, so it never strays into that node's own siblings.
    if (at.first_child()) {
      at = at.first_child();
      continue;
    }
    while (at && at != node && !at.next_sibling()) at = at.parent();
    if (at && at != node) at = at.next_sibling();
  }
  return out;
}

// ---- XmlNode

std::string XmlNode::name() const {
  if (attribute_) return pugi::xml_attribute(attribute_).name();
  return pugi::xml_node(node_).name();
}

std::string XmlNode::text() const {
  if (attribute_) return pugi::xml_attribute(attribute_).value();
  return whole_text(pugi::xml_node(node_));
}

int XmlNode::line() const {
  // For an attribute this is the line of its owner element, because only node_ is used. Zero means
  // the position is unknown.
  if (!tree_ || !node_) return 0;
  const ptrdiff_t offset = pugi::xml_node(node_).offset_debug();
  if (offset < 0) return 0;
  const auto& starts = tree_->line_starts;
  // Counts the line starts at or before the offset, which is the 1-based line: with starts 0 and
  // 2, offset 3 gives 2, and so does offset 2 itself.
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), static_cast<size_t>(offset)) - starts.begin());
}

bool XmlNode::has_attr(std::string_view name) const {
  // An attribute node also has node_ set, so without the second test it would answer for its
  // owner's attributes.
  if (!node_ || attribute_) return false;
  return static_cast<bool>(pugi::xml_node(node_).attribute(std::string(name).c_str()));
}

// The fallback stands in for a missing attribute only; one that is present but empty returns an
// empty string.
std::string XmlNode::attr(std::string_view name, std::string_view fallback) const {
  if (!node_ || attribute_) return std::string(fallback);
  const pugi::xml_attribute a = pugi::xml_node(node_).attribute(std::string(name).c_str());
  return a ? std::string(a.value()) : std::string(fallback);
}

namespace {

template <typename T>
T number_attr(const XmlNode& node, std::string_view name, T fallback, const char* what) {
  // A missing attribute is normal and takes the fallback silently, while one that is present but
  // unreadable also logs a warning.
  if (!node.has_attr(name)) return fallback;
  const std::string value = node.attr(name);
  if (auto n = read_number<T>(value)) return *n;
  log_warning(node.source_name() + ": attribute " + std::string(name) + "=\"" + value + "\" of <" + node.name() +
              "> is not " + what + "; using the default");
  return fallback;
}

}  // namespace

int XmlNode::attr_int(std::string_view name, int fallback) const {
  return number_attr<int>(*this, name, fallback, "a whole number");
}

float XmlNode::attr_float(std::string_view name, float fallback) const {
  return number_attr<float>(*this, name, fallback, "a number");
}

XmlNode XmlNode::child(std::string_view name) const {
  if (!node_ || attribute_) return {};
  const pugi::xml_node c = pugi::xml_node(node_).child(std::string(name).c_str());
  return c ? XmlNode(tree_, c.internal_object(), nullptr) : XmlNode();
}

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  if (!node_ || attribute_) return out;
  // pugixml's children include text and CDATA pieces, so the type test keeps elements only.
  for (const pugi::xml_node c : pugi::xml_node(node_).children())
    if (c.type() == pugi::node_element) out.push_back(XmlNode(tree_, c.internal_object(), nullptr));
  return out;
}

std::vector<XmlNode> XmlNode::children(std::string_view name) const {
  std::vector<XmlNode> out;
  if (!node_ || attribute_) return out;
  // The range keeps a pointer to the name, so the name must outlive the loop.
  const std::string wanted(name);
  for (const pugi::xml_node c : pugi::xml_node(node_).children(wanted.c_str()))
    out.push_back(XmlNode(tree_, c.internal_object(), nullptr));
  return out;
}

std::vector<XmlNode> XmlNode::select(std::string_view xpath) const {
  if (!node_) return {};
  const std::string expr(xpath);
  const auto fail = [&](std::string_view why) -> std::vector<XmlNode> {
    log_warning(source_name() + ": bad XPath expression \"" + expr + "\": " + std::string(why));
    return {};
  };
  try {
    const pugi::xpath_query query(expr.c_str());
    // Without exceptions pugixml reports a compile error through the query's result.
    if (!query) return fail(query.result().description());
    // An expression such as "count(item)" compiles but yields a number, so it is reported and
    // selects nothing.
    if (query.return_type() != pugi::xpath_type_node_set) return fail("it does not select nodes");
    // An attribute context needs its owner element as well, so that a path such as ".." can step
    // up from it.
    const pugi::xpath_node context = attribute_
                                         ? pugi::xpath_node(pugi::xml_attribute(attribute_), pugi::xml_node(node_))
                                         : pugi::xpath_node(pugi::xml_node(node_));
    pugi::xpath_node_set found = query.evaluate_node_set(context);
    // Evaluation may leave the set unordered. Sorting puts it in document order, which select_one
    // relies on to return the first match.
    found.sort();
    std::vector<XmlNode> out;
    out.reserve(found.size());
    for (const pugi::xpath_node& n : found) {
      // For an attribute result n.node() is null, so the owner element has to come from
      // n.parent().
      if (n.attribute())
        out.push_back(XmlNode(tree_, n.parent().internal_object(), n.attribute().internal_object()));
      else
        out.push_back(XmlNode(tree_, n.node().internal_object(), nullptr));
    }
    return out;
#ifndef PUGIXML_NO_EXCEPTIONS
  } catch (const pugi::xpath_exception& e) {
    return fail(e.result().description());
#endif
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

XmlNode XmlNode::select_one(std::string_view xpath) const {
  std::vector<XmlNode> found = select(xpath);
  return found.empty() ? XmlNode() : std::move(found.front());
}

const std::string& XmlNode::source_name() const { return tree_ ? tree_->source : empty_string(); }

// ---- XmlDocument

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, std::string_view source_name, std::string* error) {
  auto tree = std::make_shared<XmlTree>();
  tree->source = std::string(source_name);
  // The first line starts at 0 even in empty text, so line() gives at least 1 for a known offset.
  tree->line_starts.push_back(0);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') tree->line_starts.push_back(i + 1);
  // load_buffer copies the text, so the caller's buffer may go away afterwards. The default
  // options drop comments, processing instructions and whitespace-only text.
  const pugi::xml_parse_result result = tree->doc.load_buffer(text.data(), text.size());
  if (!result) {
    const auto [line, column] = line_and_column(text, static_cast<size_t>(result.offset));
    const std::string message =
        tree->source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + result.description();
    // The message goes either to the caller or to the log, not to both.
    if (error)
      *error = message;
    else
      log_warning(message);
    return std::nullopt;
  }
  return XmlDocument(std::move(tree));
}

XmlNode XmlDocument::document_node() const { return XmlNode(tree_, tree_->doc.internal_object(), nullptr); }

XmlNode XmlDocument::root() const {
  const pugi::xml_node element = tree_->doc.document_element();
  return element ? XmlNode(tree_, element.internal_object(), nullptr) : XmlNode();
}

// Paths start above the root element, so a relative path must name the root first.
std::vector<XmlNode> XmlDocument::select(std::string_view xpath) const { return document_node().select(xpath); }

XmlNode XmlDocument::select_one(std::string_view xpath) const { return document_node().select_one(xpath); }

const std::string& XmlDocument::source_name() const { return tree_->source; }

}  // namespace sh
