// SPDX-License-Identifier: GPL-3.0-or-later
// The batch in-process, through its reading thread, its workers and its
// ordered writer: thousands of rows of unequal cost come out in input order,
// and an output that takes its results slowly keeps the reading within the
// batch's window of it.  The window is measured in rows handed to the batch
// against rows it has accounted for (a result or a message), never in time,
// so the test holds on a slow or loaded machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_input.h"
#include "cli/messages.h"

namespace {

// The rows of the input, in turn: unequal work for the workers (two-sided
// limits, one-sided ones, samples of 4 and of 1000) and a refused row that
// takes none.
struct Row_kind {
  const char* fields;  // mean_x to limits
  bool refused;
};
const Row_kind Kinds[] = {
    {"100,15,50,10,0.6,100,110,41,", false},
    {"50,10,50,10,0.5,21,60,75,lower", false},
    {"0,1,0,1,-0.3,4,1.5,-2,", false},
    {"100,0,50,10,0.6,100,110,41,", true},
    {"100,15,50,10,0.6,1000,190,20,upper", false},
};
constexpr std::size_t Kind_count = std::size(Kinds);

// Lines accepted by a stream, counted as they arrive.
class Line_counter {
 public:
  std::size_t Lines() const { return lines_.load(); }

 protected:
  void Count(const char* text, std::size_t size) {
    lines_ += static_cast<std::size_t>(std::count(text, text + size, '\n'));
  }

 private:
  std::atomic<std::size_t> lines_ = 0;
};

// The input: a header and `rows` generated rows, each starting with a
// padding column of `pad` bytes.  It hands out at most one row a read, so
// that on each read it knows how many rows the batch has been given, and
// notes how far that is ahead of what the batch has accounted for on its
// output and errors.
class Generated_input final : public cli::Batch_input {
 public:
  Generated_input(std::size_t rows, std::size_t pad, const Line_counter& output, const Line_counter& errors)
      : rows_(rows), pad_(pad, 'x'), output_(output), errors_(errors) {
    text_ = "pad,id,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y,limits\n";
  }

  std::string_view Read(char* buffer, std::size_t size) override {
    std::size_t count = 0;
    {
      std::lock_guard lock(mutex_);
      if (offset_ == text_.size() && next_row_ < rows_) {
        // Every row before this one is the batch's; the header took an
        // output line.
        const std::size_t accounted = std::max<std::size_t>(output_.Lines(), 1) - 1 + errors_.Lines();
        most_ahead_ = std::max(most_ahead_, next_row_ - std::min(next_row_, accounted));
        text_ = pad_ + "," + std::to_string(next_row_) + "," + Kinds[next_row_ % Kind_count].fields + "\n";
        offset_ = 0;
        ++next_row_;
      }
      count = std::min(size, text_.size() - offset_);
      std::memcpy(buffer, text_.data() + offset_, count);
      offset_ += count;
      ++reads_;
    }
    moved_.notify_all();
    return {buffer, count};
  }

  const std::string& Name() const override { return name_; }

  // Rows given to the batch beyond those it had accounted for, at most.
  std::size_t Most_ahead() {
    std::lock_guard lock(mutex_);
    return most_ahead_;
  }

  // Returns once the input has ended or has not been read for a while: a
  // batch whose window is full reads nothing more until its output is
  // taken.  (On a machine too slow to read a piece in that while the wait
  // ends early, and the output is simply less far behind.)
  void Wait_until_still() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const std::size_t reads = reads_;
      const auto moved = [&] { return reads_ != reads || Ended(); };
      if (Ended() || !moved_.wait_for(lock, std::chrono::milliseconds(200), moved)) return;
    }
  }

 private:
  bool Ended() const { return next_row_ == rows_ && offset_ == text_.size(); }

  const std::size_t rows_;
  const std::string pad_;
  const Line_counter& output_;
  const Line_counter& errors_;
  const std::string name_ = "generated";
  std::mutex mutex_;
  std::condition_variable moved_;
  // Under the mutex:
  std::string text_;  // the header or the row being handed out
  std::size_t offset_ = 0;
  std::size_t next_row_ = 0;
  std::size_t reads_ = 0;
  std::size_t most_ahead_ = 0;
};

// The results as they arrive, each line kept without its padding column.
// Slow: it takes nothing until the batch has read as far as it will without
// output being taken, as a reader that has stopped reading would.
class Slow_output final : public std::streambuf, public Line_counter {
 public:
  void Wait_for(Generated_input& input) { input_ = &input; }

  const std::vector<std::string>& Lines_kept() const { return kept_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    if (!taking_) {
      input_->Wait_until_still();
      taking_ = true;
    }
    Keep(std::string_view(text, static_cast<std::size_t>(size)));
    Count(text, static_cast<std::size_t>(size));
    return size;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char byte = traits_type::to_char_type(ch);
    return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
  }

 private:
  void Keep(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      std::string_view piece = text.substr(0, end);
      if (!past_pad_) {
        const std::size_t comma = piece.find(',');
        past_pad_ = comma != std::string_view::npos;
        piece = past_pad_ ? piece.substr(comma + 1) : std::string_view();
      }
      line_ += piece;
      if (end == text.size()) return;
      kept_.push_back(std::move(line_));
      line_.clear();
      past_pad_ = false;
      text.remove_prefix(end + 1);
    }
  }

  Generated_input* input_ = nullptr;
  bool taking_ = false;
  std::vector<std::string> kept_;
  std::string line_;
  bool past_pad_ = false;
};

class Message_lines final : public std::streambuf, public Line_counter {
 public:
  std::string text;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    text.append(data, static_cast<std::size_t>(size));
    Count(data, static_cast<std::size_t>(size));
    return size;
  }
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char byte = traits_type::to_char_type(ch);
    return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
  }
};

TEST(BatchPipeline, RowsComeOutInInputOrderAndReadingStaysWithinTheWindow) {
  constexpr std::size_t Long_row = 256 * 1024;
  struct Case {
    const char* what;
    std::size_t rows;
    std::size_t pad;    // bytes of each row's padding column
    std::size_t jobs;
    std::size_t slack;  // rows read beyond the window: see below
  };
  const Case cases[] = {
      // Two windows' worth of short rows: the row count bounds the window,
      // and its slots are reused.  The output not yet passed on is less
      // than a piece of 64 KiB (a few rows here, since each refused row's
      // message passes it on).
      {"short rows", 2 * cli::Batch_window_rows, 0, 4, 256},
      // Rows so long that the window's bytes bound it long before its rows;
      // each row's output is passed on by itself.
      {"long rows", 2 * (cli::Batch_window_bytes / Long_row), Long_row, 3, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // 128 MiB through the byte-at-a-time reader takes minutes in a
    // sanitizer's debug build; the byte bound is the same code on the same
    // threads as the row bound, and is checked in the plain builds.
    if (c.pad > 0) continue;
#endif
    const std::size_t window = std::min(cli::Batch_window_rows, cli::Batch_window_bytes / (c.pad + 1));
    Message_lines messages;
    Slow_output output;
    Generated_input input(c.rows, c.pad, output, messages);
    output.Wait_for(input);
    std::ostream output_stream(&output);
    std::ostream message_stream(&messages);
    cli::Batch_options options;
    options.jobs = c.jobs;
    EXPECT_EQ(cli::Run_batch(options, input, output_stream, message_stream), cli::Exit_refused);

    // Every computed row in its place, with the results of its kind; every
    // refused row's message in its place.
    const std::vector<std::string>& lines = output.Lines_kept();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("id,mean_x,", 0), 0u) << lines[0];
    std::vector<std::string> results_of_kind(Kind_count);
    std::string expected_messages;
    std::size_t at = 1;
    for (std::size_t row = 0; row < c.rows; ++row) {
      const Row_kind& kind = Kinds[row % Kind_count];
      if (kind.refused) {
        expected_messages += "quillmar-es: generated:" + std::to_string(row + 2) +
                             ": sd_x: Standard deviations must have a positive value.\n";
        continue;
      }
      ASSERT_LT(at, lines.size()) << "row " << row << " missing";
      const std::string& line = lines[at++];
      const std::string id = std::to_string(row) + ",";
      ASSERT_EQ(line.rfind(id, 0), 0u) << "row " << row << " out of order: " << line.substr(0, 40);
      std::string& results = results_of_kind[row % Kind_count];
      if (results.empty()) results = line.substr(id.size());
      EXPECT_EQ(line.substr(id.size()), results) << "row " << row;
    }
    EXPECT_EQ(at, lines.size());
    EXPECT_EQ(messages.text, expected_messages);

    // What it read beyond what it had written: the window, the output not
    // yet passed on and the row in hand.
    EXPECT_LE(input.Most_ahead(), window + c.slack) << "rows read ahead of the output, of " << c.rows;
  }
}

}  // namespace

TEST(BatchPipeline, WithoutWorkersTheCallerComputesTheSameBytes) {
  // Computed, refused, warned-free and malformed rows, in every format: the
  // batch computed on the calling thread (a build without threads) must
  // write what the workers write, with the same messages and status.
  const std::string input =
      "id,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y,limits\n"
      "a,100,15,50,10,0.6,100,110,41,\n"
      "b,50,10,50,10,0.5,21,60,75,lower\n"
      "c,0,0,0,1,-0.3,4,1.5,-2,\n"
      "d,0,1,0,1,-0.3,4,1.5,-2,upper\n"
      "e,\"100\",15,50,10,0.6,100,110,41,two-sided\n"
      "f,1,\"2";
  for (const cli::Batch_format format : {cli::Batch_format::Csv, cli::Batch_format::Json, cli::Batch_format::Report}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::string outputs[2];
    std::string messages[2];
    int statuses[2];
    const std::size_t jobs[2] = {0, 3};
    for (int i = 0; i < 2; ++i) {
      cli::Text_input text(input, "cases.csv", 7);  // rows split across reads
      std::ostringstream output;
      std::ostringstream errors;
      cli::Batch_options options;
      options.format = format;
      options.jobs = jobs[i];
      statuses[i] = cli::Run_batch(options, text, output, errors);
      outputs[i] = output.str();
      messages[i] = errors.str();
    }
    EXPECT_EQ(statuses[0], statuses[1]);
    EXPECT_EQ(statuses[0], cli::Exit_refused);
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_NE(outputs[0].find("-1.625"), std::string::npos) << outputs[0];
  }
}
