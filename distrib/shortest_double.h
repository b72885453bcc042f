// SPDX-License-Identifier: GPL-3.0-or-later
// The shortest text of a double that reads back to the same double.
//
// The text is the one the plain std::to_chars(double) overload writes: the
// fewest significant digits that read back exactly (of those, the nearest
// to the value, an exact tie to the even digit), in fixed notation or in
// exponent notation ("1e+22", "1.5e-07"), whichever is shorter, fixed on a
// tie; a whole number in fixed notation is written exactly
// ("1180591620717411303424" for 2^70); "inf", "-inf", "nan", "-nan", "-0".
// Ours, so that every platform writes the same text (some C++ libraries
// lack that overload).
#pragma once

// The longest text: "-2.2250738585072014e-308".
inline constexpr int Shortest_double_max_chars = 24;

// Writes the text at first (room for Shortest_double_max_chars characters,
// no terminating zero) and returns the end of the text.
char* Write_shortest_double(double value, char* first);
