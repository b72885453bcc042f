// SPDX-License-Identifier: GPL-3.0-or-later
#include "TemplateForm/save_failure.h"

std::string SaveFailureWarning(const std::string& path, const std::string& reason) {
  return "The sample's statistics could not be stored in\r" + path + "\r(" + reason +
         ").\r\rThe results are shown as usual, but the statistics will not be filled in at the next start.";
}
