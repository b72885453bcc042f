// SPDX-License-Identifier: GPL-3.0-or-later
// A case's picture saved as a file: PNG at twice the figure's size, SVG and
// PDF at the figure's own size; all through the one drawing.
#pragma once

#include <optional>
#include <string>

#include "analysis/case_plot.h"

enum class PlotFileFormat { Png, Svg, Pdf };

// The format named by the file name's extension (".png", ".svg", ".pdf" in
// either case); nothing for any other name.
std::optional<PlotFileFormat> PlotFileFormatOf(const std::string& path);

// Writes the picture to `path` in `format`, replacing the file; an SVG's
// title and a PDF's creator name `program_title`, the program that drew it.
// Throws platform::File_error when the file cannot be written.
void SaveCasePlot(const std::string& path, PlotFileFormat format, const CasePlot& plot,
                  const std::string& program_title = {});
