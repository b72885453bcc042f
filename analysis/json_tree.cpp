// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON tree; see json_tree.h.  The parsing is nlohmann-json's, through
// its event interface, which hands over each number's own text.
#include "analysis/json_tree.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

// Turns JSON text into a tree of JsonNode values and converts number and string texts to and from
// JSON's notation. ParseJsonTree runs the parser over a Tree_builder, whose event handlers hang
// each node in its place and keep a stack of the containers still open. Numbers stay as text,
// which PlainDecimal can rewrite without an exponent. Member is a linear search that gives null
// for an absent name; the builder relies on it to refuse duplicate names.
const JsonNode* JsonNode::Member(std::string_view name) const {
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

namespace {

// A handler returns true to let the parser go on. Syntax errors and duplicate names leave by
// exception, so no partly built tree reaches the caller.
class Tree_builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonNode root;

  bool null() override { return Add(JsonNode{}); }
  bool boolean(bool value) override {
    JsonNode node;
    node.type = JsonNode::Type::Boolean;
    node.boolean = value;
    return Add(std::move(node));
  }
  bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
  // Keeps the source text and ignores the converted double, so 1.50 stays "1.50" and no digits are
  // lost to rounding. Integers too large for 64 bits arrive here too.
  bool number_float(number_float_t, const string_t& text) override { return Number(text); }
  bool string(string_t& value) override {
    JsonNode node;
    node.type = JsonNode::Type::String;
    node.text = value;
    return Add(std::move(node));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    JsonNode node;
    node.type = JsonNode::Type::Object;
    return Open(std::move(node));
  }
  bool key(string_t& name) override {
    JsonNode& object = *open_.back();
    if (object.Member(name)) throw EJsonSyntax("the name \"" + name + "\" appears twice in one object");
    // The member is added with a null value first; Place then fills the last member when the
    // value's event arrives.
    object.members.push_back(JsonMember{name, JsonNode{}});
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    JsonNode node;
    node.type = JsonNode::Type::Array;
    return Open(std::move(node));
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  // Throwing here is what allows ParseJsonTree to ignore the result of sax_parse.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) override {
    // nlohmann's message names the byte; it is kept whole.
    throw EJsonSyntax("not valid JSON at byte " + std::to_string(position) + ": " + failure.what());
  }

 private:
  bool Number(const std::string& text) {
    JsonNode node;
    node.type = JsonNode::Type::Number;
    node.text = text;
    return Add(std::move(node));
  }
  // The node's place: the root, the open array's next item, or the value of
  // the open object's last key.
  JsonNode* Place(JsonNode&& node) {
    // With no container open, the node is the document's outermost value.
    if (open_.empty()) {
      root = std::move(node);
      return &root;
    }
    JsonNode& parent = *open_.back();
    if (parent.type == JsonNode::Type::Array) {
      parent.items.push_back(std::move(node));
      return &parent.items.back();
    }
    parent.members.back().value = std::move(node);
    return &parent.members.back().value;
  }
  bool Add(JsonNode&& node) {
    Place(std::move(node));
    return true;
  }
  // A container's children are added while it is open: its address must
  // stay put, which it does, as only the innermost open container grows.
  bool Open(JsonNode&& node) {
    open_.push_back(Place(std::move(node)));
    return true;
  }
  // The open containers, innermost last. The pointers own nothing; they point into the tree under
  // `root`.
  std::vector<JsonNode*> open_;
};

}  // namespace

JsonNode ParseJsonTree(std::string_view text) {
  Tree_builder builder;
  nlohmann::json::sax_parse(text, &builder);
  return std::move(builder.root);
}

// Moves the decimal point within the text, so nothing is rounded: "1.25e3" becomes "1250" and
// "-5e-3" becomes "-0.005". An empty result means the number cannot be written out within the
// limit.
std::string PlainDecimal(const std::string& json_number) {
  const std::size_t e = json_number.find_first_of("eE");
  if (e == std::string::npos) return json_number;
  std::string mantissa = json_number.substr(0, e);
  const std::string exponent_text = json_number.substr(e + 1);
  long exponent = 0;
  try {
    exponent = std::stol(exponent_text);
  } catch (const std::exception&) {
    // An exponent too large for a long ends here.
    return "";
  }
  // Checked before any padding, since the exponent decides how many zeros are added below.
  if (exponent > static_cast<long>(Max_plain_decimal) || exponent < -static_cast<long>(Max_plain_decimal)) return "";
  const bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::size_t point = mantissa.find('.');
  if (point == std::string::npos) point = mantissa.size();
  std::string digits = mantissa.substr(0, point) + (point < mantissa.size() ? mantissa.substr(point + 1) : "");
  long new_point = static_cast<long>(point) + exponent;
  if (new_point <= 0) {
    // Pads so that one zero stands before the point: for 5e-3 the point would be at -2, three
    // zeros make "0005", and the point moves to 1.
    digits.insert(0, static_cast<std::size_t>(1 - new_point), '0');
    new_point = 1;
  }
  if (static_cast<std::size_t>(new_point) > digits.size()) digits.append(static_cast<std::size_t>(new_point) - digits.size(), '0');
  std::string plain = digits.substr(0, static_cast<std::size_t>(new_point));
  // Strips leading zeros but keeps the last digit, so 0.05e1 goes from "00" to "0" and ends as
  // "0.5".
  const std::size_t first_digit = std::min(plain.find_first_not_of('0'), plain.size() - 1);
  plain.erase(0, first_digit);
  if (static_cast<std::size_t>(new_point) < digits.size()) plain += "." + digits.substr(static_cast<std::size_t>(new_point));
  if (plain.size() > Max_plain_decimal) return "";
  return (negative ? "-" : "") + plain;
}

// Returns the text quoted and escaped on one line, with non-ASCII characters left as they are.
// Invalid UTF-8 is replaced by U+FFFD, where the default handler would throw.
std::string JsonStringText(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
