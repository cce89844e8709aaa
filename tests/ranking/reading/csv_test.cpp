/*
 * Exercises the CSV layer: csv_reader wraps a whole text, and each call to next_row leaves one
 * row's fields and starting line in the reader until it returns something other than row.
 * csv_stream does the same over a file read in blocks through open_blocks. That path must give
 * exactly the rows of the whole text, and it keeps only the first kept_fields fields of a very
 * wide row while still counting every field. append_csv_field writes fields that next_row reads
 * back unchanged.
 */
#include "ranking/reading/csv.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ranking/text.hpp"
#include "ranking_fixtures.hpp"

namespace napinavost::ranking {
namespace {

// One row as the tests compare it; line is where the row starts, so a row after a quoted field
// spanning two lines starts two lines on.
struct Row {
    std::size_t line;
    std::vector<std::string> fields;

    // Defaulted equality lets EXPECT_EQ compare whole vectors of rows.
    friend bool operator==(const Row&, const Row&) = default;
};

// When unterminated is set, reading must stop with an unterminated quote and the reader's row_line
// must equal error_line.
struct CsvCase {
    std::string name;
    std::string text;
    std::vector<Row> rows;
    bool unterminated = false;
    std::size_t error_line = 0;
};

// gtest prints a case by its name alone, which keeps parameter names short; a row prints as its
// line, then each field in brackets.
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.line << ":";
    for (const auto& field : row.fields) *out << " [" << field << "]";
}

const std::vector<CsvCase> csv_cases = {
    {"plain rows", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"no line end at the end", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"CR LF line ends", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"empty fields", ",x,\n", {{1, {"", "x", ""}}}},
    {"quoted comma", "\"a,b\",c\n", {{1, {"a,b", "c"}}}},
    {"doubled quotes",
     "\"Delio \"\"Maravilla\"\" Gamboa\",30\n",
     {{1, {"Delio \"Maravilla\" Gamboa", "30"}}}},
    {"quoted line end counts lines",
     "\"two\nlines\",x\nnext\n",
     {{1, {"two\nlines", "x"}}, {3, {"next"}}}},
    {"quoted CR LF kept inside", "\"a\r\nb\"\r\nc\r\n", {{1, {"a\r\nb"}}, {3, {"c"}}}},
    {"empty quoted field", "\"\",x\n", {{1, {"", "x"}}}},
    {"empty lines are no rows", "\n\na\n\r\n\nb\n", {{3, {"a"}}, {6, {"b"}}}},
    {"quote inside a plain field is kept", "ab\"c,d\n", {{1, {"ab\"c", "d"}}}},
    {"text after a closing quote is kept", "\"ab\"c,d\n", {{1, {"abc", "d"}}}},
    {"lone CR ends a line", "a\rb,c\n", {{1, {"a"}}, {2, {"b", "c"}}}},
    {"CR line ends", "a,b\r1,2\r", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"file ends in a bare CR", "a\npenalty,FALSE\r", {{1, {"a"}}, {2, {"penalty", "FALSE"}}}},
    {"quoted field then a bare CR", "\"a\",\"b\"\r\"c\"", {{1, {"a", "b"}}, {2, {"c"}}}},
    {"empty lines of every kind", "\r\r\na\r\n\r\n\rb\r", {{3, {"a"}}, {6, {"b"}}}},
    {"quoted lone CR kept inside", "\"a\rb\",c\rd\n", {{1, {"a\rb", "c"}}, {3, {"d"}}}},
    {"unterminated quote", "a\n\"open,\nstill open\n", {{1, {"a"}}}, true, 2},
    {"nothing", "", {}},
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, GivesFieldsAndTheLineEachRowStartsOn) {
    const CsvCase& c = GetParam();
    CsvReader reader = csv_reader(c.text);
    std::vector<Row> rows;
    CsvStep step;
    // The last step is kept so that a clean end can be told from an unterminated quote.
    while ((step = next_row(reader)) == CsvStep::row) {
        rows.push_back({reader.row_line, {reader.fields.begin(), reader.fields.end()}});
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(step == CsvStep::unterminated_quote, c.unterminated);
    if (c.unterminated) {
        EXPECT_EQ(reader.row_line, c.error_line);
    }
    // Once reading has stopped, for either reason, a further call gives end.
    EXPECT_EQ(next_row(reader), CsvStep::end);
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReading, testing::ValuesIn(csv_cases));

// Rows read from a file a block at a time are the rows of the whole text,
// wherever a block ends: inside a quoted field with line ends, between CR and
// LF, or inside a field longer than the block.
TEST(CsvStreaming, GivesTheRowsOfTheWholeTextWhereverABlockEnds) {
    const test_support::TestFolder folder{"napinavost-csv-test-"};
    const std::string path = (folder.path / "streaming.csv").string();
    // A quoted field holding both LF and CR LF, a field of one doubled quote, and a field of
    // 300,000 characters.
    const std::string tricky_rows =
        "a,\"quoted,\nwith line\r\nends\",b\r\n"
        "c,\"\"\"\",d\n"
        "e," +
        std::string(300'000, 'x') + ",f\r\n";
    // Lengthening the first row by shift characters moves where the block boundaries fall within
    // the tricky rows.
    for (const std::size_t shift : {0u, 1u, 7u, 40'000u, 299'990u}) {
        SCOPED_TRACE(shift);
        std::string text = "first," + std::string(shift, 's') + "\n";
        while (text.size() < 3'300'000) text += tricky_rows;
        // Binary mode writes CR LF pairs as given.
        std::ofstream(path, std::ios::binary) << text;

        std::vector<Row> whole;
        // Reading the whole text at once gives the rows the stream must match.
        CsvReader reader = csv_reader(text);
        while (next_row(reader) == CsvStep::row) {
            whole.push_back({reader.row_line, {reader.fields.begin(), reader.fields.end()}});
        }
        BlockReader source;
        ASSERT_EQ(open_blocks(path, source), std::nullopt);
        CsvStream stream = csv_stream(source, "");
        std::vector<Row> streamed;
        while (next_row(stream) == CsvStep::row) {
            streamed.push_back({stream.reader.row_line,
                                {stream.reader.fields.begin(), stream.reader.fields.end()}});
        }
        EXPECT_EQ(stream.error, std::nullopt);
        ASSERT_EQ(streamed.size(), whole.size());
        // Comparing with EXPECT_TRUE reports a mismatch without printing megabytes of rows.
        EXPECT_TRUE(streamed == whole);
    }
}

// A row longer than many blocks is parsed a few times in all, not again for
// every block it spans: a quoted field of many megabytes, or a row of
// millions of columns, which are counted, though only the first are kept.
TEST(CsvStreaming, ParsesALongRowAFewTimesInAll) {
    const test_support::TestFolder folder{"napinavost-csv-test-"};
    const std::string path = (folder.path / "long.csv").string();
    struct LongRow {
        std::string text;
        std::size_t fields;
    };
    std::string columns, quoted_columns;
    // The trailing comma leaves an empty last field, so 3,000,000 pieces of "x," make 3,000,001
    // fields.
    for (int i = 0; i < 3'000'000; ++i) columns += "x,";
    // Each piece is the quoted field y" with its quote doubled, so every one of the 1,000,000
    // fields has to be unquoted.
    for (int i = 0; i < 1'000'000; ++i) quoted_columns += "\"y\"\"\",";
    const LongRow long_rows[] = {
        {"a,\"" + std::string(24'000'000, 'x') + "\",b\r\n", 3},
        {columns + "\n", 3'000'001},
        {quoted_columns + "\n", 1'000'001},
    };
    for (const LongRow& long_row : long_rows) {
        // The rows are "first", the long row, and "last" ended by a bare CR, so exactly three rows
        // are expected.
        const std::string text = "first\n" + long_row.text + "last\r";
        std::ofstream(path, std::ios::binary) << text;
        BlockReader source;
        ASSERT_EQ(open_blocks(path, source), std::nullopt);
        CsvStream stream = csv_stream(source, "");
        std::vector<std::size_t> widths;
        std::string last;
        std::size_t most_kept = 0, most_unquoted = 0;
        while (next_row(stream) == CsvStep::row) {
            widths.push_back(stream.reader.field_count);
            // field_count counts every field of the row, while fields holds only the first
            // kept_fields of them.
            EXPECT_EQ(stream.reader.fields.size(), std::min(kept_fields, widths.back()));
            most_kept = std::max(
                {most_kept, stream.reader.fields.capacity(), stream.reader.spans.capacity()});
            most_unquoted = std::max(most_unquoted, stream.reader.unquoted.size());
            last = stream.reader.fields[0];
        }
        EXPECT_EQ(stream.error, std::nullopt);
        ASSERT_EQ(widths.size(), 3u);
        EXPECT_EQ(widths[1], long_row.fields);
        // Nothing is held for a column past those kept: no field, and no unquoted text.
        EXPECT_LE(most_kept, kept_fields);
        // The bound allows the single 24,000,000-character quoted field, or about two characters
        // per kept field for the wide rows.
        EXPECT_LE(most_unquoted, std::max<std::size_t>(24'000'000, 2 * kept_fields));
        EXPECT_EQ(last, "last");
        // Less than three times the text in parse work means a row spanning many blocks is not
        // parsed again from its start for each new block.
        EXPECT_LT(stream.parsed, 3 * text.size());
    }
}

TEST(CsvWriting, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
    // A plain field, and fields with a comma, quotes, an LF, a CR, no characters, and non-ASCII
    // letters.
    const std::vector<std::string> fields = {"plain",  "with,comma", "with \"quote\"", "two\nlines",
                                             "cr\rlf", "",           "Ibrahimović"};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        append_csv_field(line, fields[i]);
    }
    // Only the fields with a comma, a quote or a line end are quoted, with inner quotes doubled;
    // the empty field and the UTF-8 name are written bare.
    EXPECT_TRUE(line.starts_with("plain,\"with,comma\",\"with \"\"quote\"\"\","));
    EXPECT_TRUE(line.ends_with(",,Ibrahimović"));
    CsvReader reader = csv_reader(line);
    ASSERT_EQ(next_row(reader), CsvStep::row);
    EXPECT_EQ(std::vector<std::string>(reader.fields.begin(), reader.fields.end()), fields);
}

}  // namespace
}  // namespace napinavost::ranking
