// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a picture (a drawing rather than lines of text) as one job through
// the print dialog that the results use (a printer, or a PDF file); and, for
// tests, the same page layout printed into PDF files.  Installed and looked up like the desktop services
// of platform/services.h; apart from them because a picture is drawn with the
// toolkit's painter.
#pragma once

#include <QPagedPaintDevice>
#include <QPrinterInfo>
#include <QRectF>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace platform::qt {

// Draws the picture into `page`, the printable area in the painter's
// coordinates.
using Picture = std::function<void(QPainter& painter, const QRectF& page)>;

class Picture_printer {
 public:
  virtual ~Picture_printer() = default;
  // Prints `picture` on one landscape page as the job `document_name` (the
  // title of a PDF file it prints to); nothing when the print dialog is
  // cancelled.  Throws Printer_error (platform/services.h) when the job
  // fails.
  virtual void Print_picture(const std::string& document_name, const Picture& picture) = 0;
};

// The installed one; without one, printing fails as with no printer.
Picture_printer& Current_picture_printer();
// Installs (not owned); nullptr restores the default.  Returns the previous one.
Picture_printer* Install_picture_printer(Picture_printer* printer);

// The page layout shared by the printer and the PDF printer: one landscape
// page with the print margins (set before the print dialog, which may change
// them), the picture given the whole area inside them.
void Prepare_picture_page(QPagedPaintDevice& device);
void Print_picture_page(QPagedPaintDevice& device, const Picture& picture);

class QtPicturePrinter : public Picture_printer {
 public:
  using Printer_lookup = std::function<QPrinterInfo()>;
  // `lookup` finds the printer the dialog proposes; without one the dialog
  // proposes printing to a PDF file (tests pass one that finds none).
  explicit QtPicturePrinter(Printer_lookup lookup = &QPrinterInfo::defaultPrinter);
  void Print_picture(const std::string& document_name, const Picture& picture) override;

 private:
  Printer_lookup lookup_;
};

// Prints job k (from 1) into "<folder>/picture-<k>.pdf".
class PdfPicturePrinter : public Picture_printer {
 public:
  struct Job {
    std::string document_name;
    std::string pdf_path;
  };

  explicit PdfPicturePrinter(std::string folder) : folder_(std::move(folder)) {}
  void Print_picture(const std::string& document_name, const Picture& picture) override;

  std::vector<Job> jobs;

 private:
  std::string folder_;
};

}  // namespace platform::qt
