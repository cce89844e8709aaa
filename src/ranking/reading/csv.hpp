#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/files.hpp"

namespace napinavost::ranking {

// How many fields of a row the reader keeps: real files have a few dozen at
// most. A longer row is read to its end and its fields counted, but those
// past the first `kept_fields` take no memory and are not handed on.
constexpr std::size_t kept_fields = 1024;

// Reads RFC 4180 text one row at a time. Fields are views into the text, or,
// for quoted fields, into the reader's own storage; they stay valid until the
// next row is read. Line ends are CR, LF or CR LF alike; empty lines are no rows.
// Hand-written: no maintained C++ CSV reader is packaged for Debian.
struct CsvReader {
    std::string_view text;
    std::size_t position = 0;
    std::size_t line = 1;                  // the line the reader stands on
    std::size_t row_line = 0;              // the line the current row starts on
    std::vector<std::string_view> fields;  // the first `kept_fields` of the row
    std::size_t field_count = 0;           // all of them

    // Where each field of the current row lies: in `text`, or in `unquoted`.
    struct Span {
        bool quoted = false;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::vector<Span> spans;
    std::string unquoted;
};

enum class CsvStep {
    row,                 // `fields` holds the next row
    end,                 // no rows are left
    unterminated_quote,  // a quoted field runs to the end of the text; `row_line` says where
};

CsvReader csv_reader(std::string_view text);
CsvStep next_row(CsvReader& reader);

// Rows of a file that arrives a block at a time: only the rows at hand stand
// in memory. Fields stay valid until the next row is read.
struct CsvStream {
    BlockReader* source = nullptr;
    std::string buffer;
    CsvReader reader;
    std::optional<std::string> error;  // a read that failed, naming the file; the rows end there
    std::size_t parsed = 0;            // bytes parsed, those of rows read again included
};

// A stream over the source, of which `start` has been read already.
CsvStream csv_stream(BlockReader& source, std::string start);
CsvStep next_row(CsvStream& stream);

}  // namespace napinavost::ranking
