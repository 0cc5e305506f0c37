/*
 * Checks reading XML: XPath selection, walking from node to node, numeric attributes, error
 * reports and node lifetime. Most tests parse the same small document through levels() and then
 * query it from the document or from a node. Lookups that find nothing give empty nodes and
 * fallbacks, while malformed input is reported with source name, line and column, either to the
 * caller's string or to the log.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"

namespace sh {
namespace {

// The second level carries the awkward values: an escaped ampersand, a time that is no number and
// a count with a plus sign.
constexpr const char* kLevels = R"(<?xml version="1.0"?>
<levels world="diner">
  <!-- the first shift -->
  <level id="1" name="Breakfast" time="90.5" customers="12">
    <goal>250</goal>
    <order item="burger"/>
    <order item="fries"/>
  </level>
  <level id="2" name="Lunch &amp; Rush" time="abc" customers="+20"/>
</levels>
)";

// The text must stay well formed: the result is dereferenced even after a failed check, since a
// fatal gtest assertion cannot be used in a function that returns a value.
XmlDocument levels() {
  std::string error;
  auto doc = XmlDocument::parse(kLevels, "Levels.xml", &error);
  EXPECT_TRUE(doc) << error;
  return *doc;
}

std::vector<std::string> texts(const std::vector<XmlNode>& nodes) {
  std::vector<std::string> out;
  for (const XmlNode& n : nodes) out.push_back(n.text());
  return out;
}

TEST(Xml, SelectsAttributesAndElements) {
  const XmlDocument doc = levels();
  const std::vector<XmlNode> names = doc.select("//level/@name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].is_attribute());
  EXPECT_EQ(names[0].name(), "name");
  // Matches come in document order, with &amp; already decoded.
  EXPECT_EQ(texts(names), (std::vector<std::string>{"Breakfast", "Lunch & Rush"}));

  EXPECT_EQ(doc.select_one("/levels/level[@id='2']").attr("name"), "Lunch & Rush");
  EXPECT_EQ(texts(doc.select("//level[@id='1']/order/@item")), (std::vector<std::string>{"burger", "fries"}));
  EXPECT_EQ(doc.select_one("//goal").text(), "250");
  EXPECT_FALSE(doc.select_one("//level[@id='9']"));

  // Relative to a node, and from an attribute node up to its element.
  const XmlNode first = doc.root().child("level");
  EXPECT_EQ(first.select("order").size(), 2u);
  // names[1] is the name attribute of the second level, so its parent step lands on that level.
  EXPECT_EQ(names[1].select_one("..").attr("id"), "2");
}

TEST(Xml, WalksTheTree) {
  const XmlDocument doc = levels();
  const XmlNode root = doc.root();
  EXPECT_EQ(root.name(), "levels");
  EXPECT_EQ(root.attr("world"), "diner");
  EXPECT_EQ(root.attr("missing", "fallback"), "fallback");
  ASSERT_EQ(root.children().size(), 2u);  // the comment and whitespace are not children
  EXPECT_EQ(root.children("level")[1].attr("id"), "2");
  const XmlNode first = root.child("level");
  EXPECT_EQ(first.children().size(), 3u);
  EXPECT_EQ(first.children("order").size(), 2u);
  EXPECT_EQ(first.child("goal").text(), "250");
  // Index 1 is the first order, because goal comes before it.
  EXPECT_EQ(first.children()[1].attr("item"), "burger");

  // A missing node answers with empties and fallbacks all the way down.
  const XmlNode none = root.child("nope").child("deeper");
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.name(), "");
  EXPECT_EQ(none.attr("a", "fb"), "fb");
  EXPECT_EQ(none.attr_int("a", 7), 7);
  EXPECT_TRUE(none.children().empty());
  // Even a path from the document root finds nothing, as an empty node has no document to search.
  EXPECT_TRUE(none.select("//level").empty());
}

TEST(Xml, NumberAttributes) {
  const XmlDocument doc = levels();
  const XmlNode first = doc.select_one("//level[@id='1']");
  const XmlNode second = doc.select_one("//level[@id='2']");
  EXPECT_EQ(first.attr_int("customers"), 12);
  EXPECT_EQ(second.attr_int("customers"), 20);
  EXPECT_FLOAT_EQ(first.attr_float("time"), 90.5f);
  EXPECT_EQ(first.attr_int("absent", -1), -1);
  {
    // Covers just the three reads below, each of which finds a value it cannot convert, returns
    // the fallback and logs once.
    LogCapture log;
    EXPECT_EQ(first.attr_int("time", 60), 60);  // 90.5 is not a whole number
    EXPECT_FLOAT_EQ(second.attr_float("time", 60.f), 60.f);
    EXPECT_EQ(first.attr_int("name", 3), 3);
    EXPECT_EQ(log.count("Levels.xml: attribute"), 3);
    EXPECT_TRUE(log.has_fragment("time=\"abc\" of <level>"));
  }
  // An attribute node has no attributes of its own.
  EXPECT_EQ(doc.select_one("//level/@id").attr_int("id", -5), -5);
}

TEST(Xml, MalformedDocumentNamesSourceLineAndColumn) {
  struct Case {
    std::string text;
    std::string prefix;
  };
  const Case cases[] = {
      {"<levels>\n  <level id=\"1\">\n</levels>\n", "Levels.xml:3:"},  // mismatched end tag
      {"<levels>\n  <level id=1/>\n</levels>", "Levels.xml:2:"},       // unquoted attribute
      {"<levels>", "Levels.xml:1:"},
      {"", "Levels.xml:1:1: "},
      {"just text", "Levels.xml:1:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(XmlDocument::parse(c.text, "Levels.xml", &error)) << c.text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << "got: " << error;
    // Three characters cover the rest of a location, such as "5: ", so a longer string must hold
    // an actual message.
    EXPECT_GT(error.size(), c.prefix.size() + 3) << "the message says what went wrong";
  }
  std::string error;
  XmlDocument::parse("<a>\n<b>\n  </a>", "x.xml", &error);
  // Two spaces put "<" in column 3 and "/" in column 4, so column 5 is the name in the mismatched
  // end tag.
  EXPECT_EQ(error.rfind("x.xml:3:5: ", 0), 0u) << error;
}

TEST(Xml, MalformedDocumentWithoutErrorOutLogs) {
  LogCapture log;
  EXPECT_FALSE(XmlDocument::parse("<a><b></a>", "Broken.xml"));
  EXPECT_EQ(log.count("Broken.xml:1:"), 1);
}

TEST(Xml, BadXPathGivesNothingAndLogsTheExpression) {
  const XmlDocument doc = levels();
  // Besides broken syntax and an empty string, this includes expressions that yield a number or a
  // truth value; they are refused too, because only nodes can be returned.
  for (const char* expr : {"//level[", "///", "count(//level)", "//level/@name = 'x'", ""}) {
    LogCapture log;
    EXPECT_TRUE(doc.select(expr).empty()) << expr;
    EXPECT_FALSE(doc.root().select_one(expr)) << expr;
    // One message from select and one from select_one; the capture is new for each expression.
    EXPECT_EQ(log.count("Levels.xml: bad XPath expression \"" + std::string(expr) + "\""), 2) << expr;
  }
}

TEST(Xml, TextIsTheWholeContentAndLinesAreTheElements) {
  std::string error;
  const auto doc = XmlDocument::parse("<xml>\n<goal>7<!--x-->5<![CDATA[!]]><b>9</b></goal>\n\n<tip a=\"1\"/></xml>",
                                      "t.xml", &error);
  ASSERT_TRUE(doc) << error;
  // Plain text, CDATA and the text of child elements are joined in order, and the comment is left
  // out: 7, 5, ! and 9.
  EXPECT_EQ(doc->select_one("//goal").text(), "75!9");
  EXPECT_EQ(doc->select_one("//goal").line(), 2);
  EXPECT_EQ(doc->select_one("//tip").line(), 4);
  // An attribute reports the line of its element.
  EXPECT_EQ(doc->select_one("//tip/@a").line(), 4);
  // Deep nesting is read without running out of stack.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  deep += "x";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  // Parsing, reading the text and destroying the tree all have to cope with 100000 levels, so a
  // step that recursed per element could exhaust the stack.
  const auto tall = XmlDocument::parse(deep, "deep.xml", &error);
  ASSERT_TRUE(tall) << error;
  EXPECT_EQ(tall->root().text(), "x");
}

// The nodes are assigned to variables outside the block, and the document is destroyed at its end.
// They must keep the parsed tree alive themselves, including the parent that the "../" path climbs
// to.
TEST(Xml, NodesOutliveTheDocument) {
  XmlNode goal, name;
  {
    auto doc = XmlDocument::parse(kLevels, "Levels.xml");
    ASSERT_TRUE(doc);
    goal = doc->select_one("//goal");
    name = doc->select_one("//level/@name");
  }
  EXPECT_EQ(goal.text(), "250");
  EXPECT_EQ(goal.source_name(), "Levels.xml");
  EXPECT_EQ(goal.select_one("../@customers").text(), "12");
  EXPECT_EQ(name.text(), "Breakfast");
}

}  // namespace
}  // namespace sh
