// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into a Windows console program: its standard input, output and
// error carry bytes, as on other systems, so that a report or CSV written
// there has the same bytes everywhere and no CR is added before a line feed
// (nor taken from input).  Set before main() runs, ahead of any output.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

namespace {

const bool Binary_standard_streams = [] {
  ::_setmode(0, _O_BINARY);
  ::_setmode(1, _O_BINARY);
  ::_setmode(2, _O_BINARY);
  return true;
}();

}  // namespace
#endif
