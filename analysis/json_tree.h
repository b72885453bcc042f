// SPDX-License-Identifier: GPL-3.0-or-later
// A JSON document as a tree that keeps each number as it was written, so
// that a norm read from a file goes through the same number scan as the
// texts a user types (the scan's value of "0.35" is not always the double
// nearest 0.35).  Objects keep their members in the file's order; a name
// given twice in one object is refused, as it would leave one value unread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonMember;

struct JsonNode {
  enum class Type { Null, Boolean, Number, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::string text;  // a string's value, or a number as written
  std::vector<JsonNode> items;
  // An object's members in the file's order (a vector of a type not yet
  // complete, which std::pair could not be).
  std::vector<JsonMember> members;

  // The member called `name`, or null.
  const JsonNode* Member(std::string_view name) const;
};

struct JsonMember {
  std::string key;
  JsonNode value;
};

// What a parse refuses: the byte where it stopped and why.
class EJsonSyntax : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws EJsonSyntax.
JsonNode ParseJsonTree(std::string_view text);

// A number as written in JSON ("-1.5e-3") as a plain decimal ("-0.0015"),
// digit for digit, for the number scan, which knows no exponent; empty when
// the exponent would make it longer than Max_plain_decimal characters.
inline constexpr std::size_t Max_plain_decimal = 400;
std::string PlainDecimal(const std::string& json_number);

// A text as a JSON string, quotes included: quotes, backslashes and control
// characters escaped (\n, \t, ..., \u001f), UTF-8 as it is, a byte that
// is not UTF-8 written as U+FFFD.
std::string JsonStringText(std::string_view text);
