#include "ranking/reading/csv.hpp"

#include <algorithm>

namespace napinavost::ranking {

namespace {

// How many lines the text ends: CR, LF and CR LF each end one.
std::size_t line_ends(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++count;
    }
    return count;
}

// A quoted field from its opening quote; false when the text ends inside it.
bool read_quoted(CsvReader& reader, CsvReader::Span& span) {
    const std::string_view text = reader.text;
    span.quoted = true;
    span.begin = reader.unquoted.size();
    std::size_t at = reader.position + 1;
    for (;;) {
        const std::size_t quote = text.find('"', at);
        if (quote == std::string_view::npos) return false;
        const std::string_view piece = text.substr(at, quote - at);
        reader.line += line_ends(piece);
        reader.unquoted.append(piece);
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            reader.unquoted += '"';
            at = quote + 2;
            continue;
        }
        at = quote + 1;
        break;
    }
    // Anything between the closing quote and the separator is kept as it stands.
    const std::size_t end = std::min(text.find_first_of(",\r\n", at), text.size());
    reader.unquoted.append(text.substr(at, end - at));
    at = end;
    span.end = reader.unquoted.size();
    reader.position = at;
    return true;
}

// A field without quotes, up to the next comma or the end of its line, which
// stands at `line_end` (a line end, or the end of the text).
void read_plain(CsvReader& reader, CsvReader::Span& span, std::size_t line_end) {
    const std::string_view text = reader.text;
    const std::size_t start = reader.position;
    const std::size_t comma = text.substr(start, line_end - start).find(',');
    const std::size_t at = comma == std::string_view::npos ? line_end : start + comma;
    span = {false, start, at};
    reader.position = at;
}

// Where the line from `from` ends: at its CR, LF or CR LF, or the end of the text.
std::size_t line_end_from(std::string_view text, std::size_t from) {
    return std::min(text.find_first_of("\r\n", from), text.size());
}

// How long the line end at `at` is: 2 for CR LF, 1 for CR or LF, 0 for none.
std::size_t line_end_size(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) == "\r\n") return 2;
    return at < text.size() && (text[at] == '\r' || text[at] == '\n') ? 1 : 0;
}

}  // namespace

CsvReader csv_reader(std::string_view text) {
    CsvReader reader;
    reader.text = text;
    return reader;
}

CsvStep next_row(CsvReader& reader) {
    const std::string_view text = reader.text;
    // Empty lines carry no row.
    while (const std::size_t size = line_end_size(text, reader.position)) {
        reader.position += size;
        ++reader.line;
    }
    reader.fields.clear();
    reader.field_count = 0;
    if (reader.position >= text.size()) return CsvStep::end;

    reader.row_line = reader.line;
    reader.spans.clear();
    reader.unquoted.clear();
    // Fields are cut at commas up to the line's end by block searches.
    std::size_t line_end = line_end_from(text, reader.position);
    for (;;) {
        CsvReader::Span span;
        if (reader.position < text.size() && text[reader.position] == '"') {
            if (!read_quoted(reader, span)) {
                reader.position = text.size();
                return CsvStep::unterminated_quote;
            }
            // A quoted field may hold line feeds: the row's line ends after it.
            if (reader.position > line_end) line_end = line_end_from(text, reader.position);
        } else {
            read_plain(reader, span, line_end);
        }
        // A field past those kept is counted, and its unquoted text given back.
        if (++reader.field_count <= kept_fields) {
            reader.spans.push_back(span);
        } else if (span.quoted) {
            reader.unquoted.resize(span.begin);
        }
        if (reader.position < text.size() && text[reader.position] == ',') {
            ++reader.position;
            continue;
        }
        break;
    }
    if (reader.position < text.size()) {
        reader.position += line_end_size(text, reader.position);
        ++reader.line;
    }
    for (const auto& span : reader.spans) {
        const std::string_view from = span.quoted ? std::string_view(reader.unquoted) : text;
        reader.fields.push_back(from.substr(span.begin, span.end - span.begin));
    }
    return CsvStep::row;
}

CsvStream csv_stream(BlockReader& source, std::string start) {
    CsvStream stream;
    stream.source = &source;
    stream.buffer = std::move(start);
    stream.reader = csv_reader(stream.buffer);
    return stream;
}

CsvStep next_row(CsvStream& stream) {
    // Room for the longest rows of real data many times over.
    constexpr std::size_t low_water = 1 << 16;
    CsvReader& reader = stream.reader;
    std::string& buffer = stream.buffer;
    const auto read_more = [&] {
        stream.error = read_block(*stream.source, buffer);
        reader.text = buffer;
        return !stream.error;
    };
    if (stream.error) return CsvStep::end;
    // The buffer may have moved with the stream since the last row.
    reader.text = buffer;
    if (!stream.source->at_end && buffer.size() - reader.position < low_water) {
        // The rows before are done with: their text makes room for the next block.
        buffer.erase(0, reader.position);
        reader.position = 0;
        if (!read_more()) return CsvStep::end;
    }
    for (;;) {
        const std::size_t position = reader.position;
        const std::size_t line = reader.line;
        const CsvStep step = next_row(reader);
        stream.parsed += reader.position - position;
        const bool may_go_on = step != CsvStep::row || reader.position >= buffer.size();
        if (stream.source->at_end || !may_go_on) return step;
        // The row may go on in the next blocks: read it again once the text
        // from its start has doubled, so that a long row is read a few times
        // in all, not once for every block.
        reader.position = position;
        reader.line = line;
        const std::size_t wanted = 2 * (buffer.size() - position);
        while (!stream.source->at_end && buffer.size() - position < wanted) {
            if (!read_more()) return CsvStep::end;
        }
    }
}

}  // namespace napinavost::ranking
