#pragma once

// The report's style sheet and script, kept in report.css and report.js beside
// this file and built into the program (cmake/embed_text.cmake).
#include <string_view>

namespace napinavost::ranking {

// The page's own rules, report.css on one line: the table takes the window's
// whole width; the text above it stays readable.
extern const std::string_view report_style;

// report.js as it stands. Sorts the table by a header's column when it is
// clicked, and the other way round at the next click; empty cells stay last.
// The rows are sorted as an array and put back in one fragment, and a
// column's keys are read once, so that the script's own work on tens of
// thousands of rows stays near a second. Headers become buttons only here, so
// that a page without scripts shows no control that does nothing. Neither "<"
// nor "&" may appear in it.
extern const std::string_view report_script;

}  // namespace napinavost::ranking
