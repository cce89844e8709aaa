#pragma once

// The report's style sheet and script, kept in report.css and report.js beside
// this file, and the table library the script uses, built into the program
// (cmake/embed_text.cmake).
#include <string_view>

namespace napinavost::ranking {

// The page's own rules, report.css on one line: the table takes the window's
// whole width; the text above it stays readable.
extern const std::string_view report_style;

// report.js as it stands. Builds the table from the columns and rows the page
// carries as JSON, with the table library: each column sorted as its kind,
// empty values last either way, a cell drawn when its row is shown. It stands
// in a CDATA section: "]]>" may not appear in it, nor "</script".
extern const std::string_view report_script;

// jQuery and DataTables as Debian ships them (libjs-jquery and
// libjs-jquery-datatables), minified, each with its copyright notice first.
extern const std::string_view jquery_script;
extern const std::string_view datatables_script;

}  // namespace napinavost::ranking
