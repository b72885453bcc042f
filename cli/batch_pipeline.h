// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's pipeline: rows go in on the reading thread, are computed by
// the workers through the core's entry and come out through the writer in
// input order, within a window of rows and bytes.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/assessment.h"
#include "cli/batch.h"
#include "cli/batch_row.h"
#include "cli/batch_writer.h"

namespace cli {

namespace batch_window {

// The reorder window: rows read but not yet written.  Its bounds keep memory
// flat; the row count is large enough that a slow row holds back the workers
// only after thousands of quick ones, the byte count keeps long records (up
// to the reader's limit each) from adding up.
inline constexpr std::size_t Window_rows = Batch_window_rows;
inline constexpr std::size_t Window_bytes = Batch_window_bytes;
// Rows a worker takes at a time: few enough to share out rows of very
// different cost, enough to keep the hand-out cheap.
inline constexpr std::size_t Claim_rows = 8;
// Once the window is full, reading resumes only when this many rows are
// written, not at every row, which would wake the reading thread as often.
inline constexpr std::size_t Refill_rows = Window_rows / 8;

}  // namespace batch_window

// The window's slots, allocated a block at a time when rows first reach
// them: a short input pays for the rows it has, not for the whole window.
class Slot_blocks {
 public:
  // Under the pipeline's lock, before the row at `index` is published.
  Row_slot& Prepare(std::size_t index) {
    std::unique_ptr<Row_slot[]>& block = blocks_[index / Block_rows];
    if (!block) block = std::make_unique<Row_slot[]>(Block_rows);
    return block[index % Block_rows];
  }
  Row_slot& operator[](std::size_t index) { return blocks_[index / Block_rows][index % Block_rows]; }

 private:
  static constexpr std::size_t Block_rows = 256;
  static_assert(batch_window::Window_rows % Block_rows == 0);
  std::array<std::unique_ptr<Row_slot[]>, batch_window::Window_rows / Block_rows> blocks_;
};

// Rows go in on the reading thread, are computed by the workers and come
// out through the writer in the order they went in.  Whichever worker
// finishes the oldest unwritten row writes it and every finished row after
// it; the others go on computing.  Once the output cannot be written (its
// reader has gone, the disk is full) the pipeline stops: nothing more is
// computed or written and no more rows are taken in.
class Ordered_pipeline {
 public:
  // `settings` are every row's but its limits; the rows' reports are made
  // by the workers when settings.report asks for them.  No workers: each
  // row is computed and written by Add on the calling thread (a build
  // without threads, as a web page's).
  Ordered_pipeline(std::size_t workers, Result_writer& writer, AssessmentSettings settings)
      : writer_(writer), settings_(std::move(settings)) {
    for (std::size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Ordered_pipeline() { Finish(); }
  Ordered_pipeline(const Ordered_pipeline&) = delete;
  Ordered_pipeline& operator=(const Ordered_pipeline&) = delete;

  // Waits while the window is full.  False, with the row dropped, once the
  // pipeline has stopped.
  bool Add(Row_slot&& row) {
    {
      std::unique_lock lock(mutex_);
      if (stopped_) return false;
      if (!Room_for(row.cost, 1)) {
        reader_waiting_ = true;
        waiting_cost_ = row.cost;
        space_.wait(lock, [&] { return stopped_ || Room_for(row.cost, batch_window::Refill_rows); });
        reader_waiting_ = false;
        if (stopped_) return false;
      }
      window_bytes_ += row.cost;
      ring_.Prepare(added_ % batch_window::Window_rows) = std::move(row);
      ++added_;
      if (threads_.empty()) {
        // The window holds this row alone: it is written before Add returns.
        const std::size_t index = claimed_++;
        lock.unlock();
        Compute_row(ring_[index % batch_window::Window_rows]);
        lock.lock();
        ring_[index % batch_window::Window_rows].done = true;
        Write_ready(lock);
        return !stopped_;
      }
    }
    work_.notify_one();
    return true;
  }

  // Whether the output failed, so that the batch should read no further.
  bool Stopped() const { return stopped_; }

  // Rows not yet taken by a worker are dropped: those being computed are
  // finished, and Finish writes every row before them.
  void Cancel() {
    std::lock_guard lock(mutex_);
    added_ = claimed_;
  }

  // Returns when every row added is written.
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      closed_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    if (!stopped_) writer_.Pass_on();
  }

 private:
  // Whether the window has room for `rows` more rows and a row of `cost`
  // bytes; a window that holds nothing always has room.
  bool Room_for(std::size_t cost, std::size_t rows) const {
    return added_ == written_ || (added_ - written_ + rows <= batch_window::Window_rows && window_bytes_ + cost <= batch_window::Window_bytes);
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopped_) return;
      if (claimed_ == added_) {
        if (closed_) return;
        if (!writing_ && writer_.Has_pending()) {
          // Nothing to compute: pass on what is written rather than let it
          // wait for more input.
          writing_ = true;
          lock.unlock();
          writer_.Pass_on();
          lock.lock();
          writing_ = false;
          if (Stop_if_output_failed()) return;
          Write_ready(lock);
          continue;
        }
        work_.wait(lock, [&] { return claimed_ < added_ || closed_ || stopped_; });
        continue;
      }
      const std::size_t first = claimed_;
      const std::size_t last = std::min(added_, first + batch_window::Claim_rows);
      claimed_ = last;
      lock.unlock();
      for (std::size_t i = first; i < last && !stopped_; ++i) Compute_row(ring_[i % batch_window::Window_rows]);
      lock.lock();
      for (std::size_t i = first; i < last; ++i) ring_[i % batch_window::Window_rows].done = true;
      Write_ready(lock);
    }
  }

  void Compute_row(Row_slot& row) const {
    if (!row.refusal.empty()) return;
    AssessmentSettings settings = settings_;
    settings.limits = row.kind;
    row.outcome = Compute_captured(std::move(*row.read), settings);
  }

  // Writes the finished rows at the head of the window, unless another
  // thread is writing (it will see them before it stops).  Rows between
  // written_ and added_ are not touched by Add, so they are written outside
  // the lock.
  void Write_ready(std::unique_lock<std::mutex>& lock) {
    if (writing_ || stopped_) return;
    writing_ = true;
    for (;;) {
      const std::size_t begin = written_;
      std::size_t end = begin;
      while (end < claimed_ && ring_[end % batch_window::Window_rows].done) ++end;
      if (end == begin) break;
      lock.unlock();
      std::size_t freed = 0;
      for (std::size_t i = begin; i < end && writer_.Output_failure().empty(); ++i) {
        Row_slot& row = ring_[i % batch_window::Window_rows];
        writer_.Write(row);
        freed += row.cost;
        row = Row_slot{};
      }
      lock.lock();
      if (Stop_if_output_failed()) break;
      written_ = end;
      window_bytes_ -= freed;
      if (reader_waiting_ && Room_for(waiting_cost_, batch_window::Refill_rows)) space_.notify_one();
    }
    writing_ = false;
  }

  // Under the lock, on the thread that has just written: stops everything
  // when that write failed.
  bool Stop_if_output_failed() {
    if (writer_.Output_failure().empty()) return false;
    stopped_ = true;
    work_.notify_all();
    space_.notify_all();
    return true;
  }

  Result_writer& writer_;
  const AssessmentSettings settings_;
  Slot_blocks ring_;
  std::mutex mutex_;
  std::condition_variable work_;   // rows to compute, or closed
  std::condition_variable space_;  // room in the window
  std::size_t added_ = 0;          // rows added
  std::size_t claimed_ = 0;        // rows taken by a worker
  std::size_t written_ = 0;        // rows written
  std::size_t window_bytes_ = 0;
  bool writing_ = false;
  bool closed_ = false;
  // Set under the lock; read without it by a worker between rows and by the
  // reading thread between reads.
  std::atomic<bool> stopped_ = false;
  bool reader_waiting_ = false;
  std::size_t waiting_cost_ = 0;  // of the row that the reading thread waits to add
  std::vector<std::thread> threads_;
};

}  // namespace cli
