// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's CSV reader on its own: each table is read whole, one byte at a
// time and in pieces of three bytes, and must give the same records, lines
// and fault every way, since a stream arrives in pieces of any size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/csv_table.h"

namespace {

using cli::Csv_reader;
using cli::Csv_record;

struct Expected_row {
  std::size_t line;
  Csv_record fields;
  // Left out of a case, this means a well-formed record. It says only whether the row must carry a
  // problem text, not which one.
  bool malformed = false;
};

struct Read_result {
  std::vector<cli::Csv_row> rows;
  std::optional<cli::Csv_fault> fault;
};

// Feeds the text in steps of `piece` bytes, which must not be 0 or the loop would never advance.
// substr cuts the last step short: 7 bytes in pieces of 3 arrive as 3, 3 and 1.
Read_result Read(const std::string& text, std::size_t piece, std::size_t record_limit) {
  Csv_reader reader(record_limit);
  Read_result result;
  bool going = true;
  for (std::size_t at = 0; going && at < text.size(); at += piece) {
    // Feed appends to the same list on each call and returns false to stop, after which no further
    // bytes are offered.
    going = reader.Feed(std::string_view(text).substr(at, piece), result.rows);
  }
  // A last record without a line break, as c in "a,b\nc", is complete only once the input is known
  // to end. The same goes for a quote left open or a character cut short, so this call must come
  // before the fault is read.
  if (going) reader.Finish(result.rows);
  result.fault = reader.Fault();
  return result;
}

TEST(CsvReader, RecordsLinesAndFaultsInAnySplit) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected_row> rows;
    // Lines count from 1, which leaves 0 free to mean that none is expected.
    std::size_t fault_line = 0;  // 0: no fault
    // Only a part of the message, searched for with find, so the wording around it may change.
    const char* fault_text = "";
    std::size_t record_limit = Csv_reader::Default_record_limit;
  };
  const std::vector<Case> cases = {
      {"CRLF line ends", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"lone CR line ends", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
      {"byte-order mark skipped", bom + "a,b\nc", {{1, {"a", "b"}}, {2, {"c"}}}},
      {"only a byte-order mark", bom, {}},
      {"a byte-order mark later is content", "a\n" + bom + "b\n", {{1, {"a"}}, {2, {bom + "b"}}}},
      {"blank lines skipped, still counted", "\n\r\na\n\n\nb", {{3, {"a"}}, {6, {"b"}}}},
      {"empty fields", "a,\n,\n", {{1, {"a", ""}}, {2, {"", ""}}}},
      {"quoted line break kept, later lines counted", "\"x\r\ny\",z\nw\n", {{1, {"x\r\ny", "z"}}, {3, {"w"}}}},
      {"doubled quotes", "\"a\"\"b\",\"\",\"c,d\"\n", {{1, {"a\"b", "", "c,d"}}}},
      {"spaces are content", " a , \"b\"\n", {{1, {" a ", " \"b\""}, true}}},
      {"a stray quote spoils its record only", "ab\"c,d\ne\n", {{1, {"ab\"c", "d"}, true}, {2, {"e"}}}},
      {"text after a closing quote", "\"a\"b,c\nd\n", {{1, {"ab", "c"}, true}, {2, {"d"}}}},
      {"UTF-8 text", "caf\xC3\xA9,\xF0\x9F\x98\x80\n", {{1, {"caf\xC3\xA9", "\xF0\x9F\x98\x80"}}}},
      {"a quote never closed", "a\n\"b,c\nd\n", {{1, {"a"}}}, 2, "not closed before the end"},
      {"Latin-1 text", "a\nb\xE9,c\n", {{1, {"a"}}}, 2, "not UTF-8 text (byte 0xE9)"},
      {"UTF-16 text",
       std::string("\xFF\xFE"
                   "a\0",
                   4),
       {},
       1,
       "not UTF-8 text (byte 0xFF)"},
      {"overlong form", "a\n\xC0\xAF\n", {{1, {"a"}}}, 2, "not UTF-8"},
      {"surrogate", "\xED\xA0\x80", {}, 1, "not UTF-8"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {}, 1, "not UTF-8"},
      {"ends inside a character", "a\nb\xC3", {{1, {"a"}}}, 2, "ends inside a character"},
      {"an open quote runs into the record limit",
       "a\n\"" + std::string(40, 'x') + "\n",
       {{1, {"a"}}},
       2,
       "still open after 16 bytes",
       16},
      {"a long unquoted record", "a\nb," + std::string(40, 'x'), {{1, {"a"}}}, 2, "longer than 16 bytes", 16},
      // The separator, from the first line that is not blank.
      {"semicolons, commas kept in fields", bom + "a;b\r\n1,5;\"2;3\"\r\n", {{1, {"a", "b"}}, {2, {"1,5", "2;3"}}}},
      {"tabs", "\n\na\tb,c\td\n1\t2\n", {{3, {"a", "b,c", "d"}}, {4, {"1", "2"}}}},
      {"the most frequent outside quotes", "\"a;b;c\",d,e\nf;g\n", {{1, {"a;b;c", "d", "e"}}, {2, {"f;g"}}}},
      {"a tie goes to commas", "a,b;c\n", {{1, {"a", "b;c"}}}},
      {"a quoted line break in the first line", "\"a\nb\";c\nd;e\n", {{1, {"a\nb", "c"}}, {3, {"d", "e"}}}},
      {"one line without a line break", "a;b", {{1, {"a", "b"}}}},
      {"a first line longer than a record may be", "a;" + std::string(40, 'x'), {}, 1, "longer than 16 bytes", 16},
  };
  for (const Case& c : cases) {
    // A piece one byte longer than the text delivers it whole. Single bytes part every CRLF,
    // doubled quote and multi-byte character; pieces of three keep a leading byte-order mark
    // together but split a four-byte character.
    for (const std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      const Read_result result = Read(c.text, piece, c.record_limit);
      // A fatal check, because the loop below indexes the result by the expected count.
      ASSERT_EQ(result.rows.size(), c.rows.size());
      for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(result.rows[i].line, c.rows[i].line) << "row " << i;
        EXPECT_EQ(result.rows[i].fields, c.rows[i].fields) << "row " << i;
        EXPECT_EQ(!result.rows[i].problem.empty(), c.rows[i].malformed) << "row " << i;
      }
      if (c.fault_line == 0) {
        // The message is evaluated only if this check fails, and then a fault exists to take it
        // from.
        EXPECT_FALSE(result.fault) << result.fault->message;
      } else {
        // Must stop the test when there is no fault, since the next checks dereference it.
        ASSERT_TRUE(result.fault);
        EXPECT_EQ(result.fault->line, c.fault_line);
        EXPECT_NE(result.fault->message.find(c.fault_text), std::string::npos) << result.fault->message;
      }
    }
  }
}

TEST(CsvReader, WrittenFieldsReadBack) {
  // Each field but the first tries something a writer can lose: a separator, quotes, a line break,
  // a lone CR, emptiness, a leading byte-order mark. That last literal is in two parts because the
  // f of "first" would otherwise be read as another hex digit of the escape.
  const Csv_record record = {"plain",
                             "a,b",
                             "say \"hi\"",
                             "two\nlines",
                             "cr\r",
                             "",
                             "\xEF\xBB\xBF"
                             "first"};
  const std::string line = cli::Csv_line(record);
  // Quoting follows the separator in use: with semicolons, a;b needs quotes and c,d does not.
  EXPECT_EQ(cli::Csv_line({"a;b", "c,d"}, ';'), "\"a;b\";c,d\n");
  // Written first in a table, a field that starts with a byte-order mark
  // must keep it.
  const std::string text = cli::Csv_line({record.back()}) + line;
  const Read_result result = Read(text, text.size(), Csv_reader::Default_record_limit);
  ASSERT_FALSE(result.fault);
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].fields, Csv_record{record.back()});
  EXPECT_EQ(result.rows[1].fields, record);
  EXPECT_EQ(result.rows[1].line, 2u);
}

}  // namespace
