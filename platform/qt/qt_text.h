// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the core's std::string texts and Qt strings.
#pragma once

#include <QString>
#include <string>

namespace platform::qt {

// The core's texts are UTF-8; a text that is not valid UTF-8 is taken as
// 8-bit (Latin-1) text, so that no byte is shown as a replacement character.
QString To_qstring(const std::string& text);
inline std::string To_std(const QString& text) { return text.toStdString(); }

}  // namespace platform::qt
