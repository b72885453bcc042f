#include "cli/csv_table.h"

#include <csv.h>

namespace cli {
namespace {

struct Reader_state {
  std::vector<Csv_record> records;
  Csv_record current;
};

void On_field(void* data, std::size_t length, void* state) {
  auto& reader = *static_cast<Reader_state*>(state);
  reader.current.emplace_back(static_cast<const char*>(data), length);
}

void On_record_end(int /*terminator*/, void* state) {
  auto& reader = *static_cast<Reader_state*>(state);
  reader.records.push_back(std::move(reader.current));
  reader.current.clear();
}

// Other columns are passed through unchanged, so no character counts as
// padding to be trimmed.
int No_padding(unsigned char) { return 0; }

}  // namespace

std::vector<Csv_record> Read_csv(const std::string& text) {
  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw Csv_error("cannot start the CSV reader");
  csv_set_space_func(&parser, No_padding);
  Reader_state state;
  const bool parsed = csv_parse(&parser, text.data(), text.size(), On_field, On_record_end, &state) == text.size();
  const bool finished = parsed && csv_fini(&parser, On_field, On_record_end, &state) == 0;
  const std::string problem = finished ? "" : csv_strerror(csv_error(&parser));
  csv_free(&parser);
  if (!finished) {
    // Records read completely so far: the header and the data rows before
    // the fault.
    throw Csv_error("malformed CSV after data row " +
                    std::to_string(state.records.empty() ? 0 : state.records.size() - 1) + ": " + problem);
  }
  return std::move(state.records);
}

std::string Csv_field(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char ch : field) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

std::string Csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += Csv_field(fields[i]);
  }
  line += '\n';
  return line;
}

}  // namespace cli
