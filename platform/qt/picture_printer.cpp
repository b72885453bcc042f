// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/picture_printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <atomic>

#include "platform/qt/qt_services.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_printing.h"
#include "platform/services.h"

namespace platform::qt {
namespace {

// Until one is installed there is no printer to print on.
class No_picture_printer : public Picture_printer {
 public:
  void Print_picture(const std::string&, const Picture&) override {
    throw Printer_error("There is no default printer installed");
  }
};

// Holds a borrowed pointer: an installed printer must stay alive until another, or nullptr,
// replaces it.
std::atomic<Picture_printer*> installed{nullptr};

}  // namespace

Picture_printer& Current_picture_printer() {
  static No_picture_printer fallback;
  Picture_printer* printer = installed.load();
  return printer != nullptr ? *printer : fallback;
}

// Swaps in one step and hands back the previous pointer, so a caller can reinstall it afterwards.
Picture_printer* Install_picture_printer(Picture_printer* printer) { return installed.exchange(printer); }

void Prepare_picture_page(QPagedPaintDevice& device) {
  // The orientation must be set before painting begins, since Print_picture_page takes the page
  // size from the device.
  device.setPageOrientation(QPageLayout::Landscape);
  Set_print_margins(device);
}

void Print_picture_page(QPagedPaintDevice& device, const Picture& picture) {
  QPainter painter;
  if (!painter.begin(&device)) throw Printer_error("The printer could not start the print job");
  picture(painter, QRectF(0, 0, device.width(), device.height()));
  // Ending the painter explicitly lets a failure at the end of the job be reported; the destructor
  // would end it silently.
  if (!painter.end()) throw Printer_error("The print job could not be completed");
}

QtPicturePrinter::QtPicturePrinter(Printer_lookup lookup) : lookup_(std::move(lookup)) {}

void QtPicturePrinter::Print_picture(const std::string& document_name, const Picture& picture) {
  QPrinter printer(QPrinter::HighResolution);
  Prepare_picture_page(printer);
  // The dialog works on this same printer object, so the user's choices apply to the page painted
  // next.
  if (!Run_print_dialog(printer, lookup_(), To_qstring(document_name), QStringLiteral("plot.pdf"))) return;
  Print_picture_page(printer, picture);
  if (printer.printerState() == QPrinter::Error) throw Printer_error("The print job failed");
}

void PdfPicturePrinter::Print_picture(const std::string& document_name, const Picture& picture) {
  // The number comes from the jobs recorded so far: with two in the list, the next file is
  // "picture-3.pdf". A job that throws is not recorded, so its number is used again.
  Job job{document_name, folder_ + "/picture-" + std::to_string(jobs.size() + 1) + ".pdf"};
  {
    // The inner block destroys the writer, and so finishes with the file, before the job is
    // listed.
    QPdfWriter writer(To_qstring(job.pdf_path));
    writer.setTitle(To_qstring(document_name));
    Prepare_picture_page(writer);
    Print_picture_page(writer, picture);
  }
  jobs.push_back(std::move(job));
}

}  // namespace platform::qt
