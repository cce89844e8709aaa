#include "ranking/reading/csv.hpp"

#include <algorithm>

namespace napinavost::ranking {

namespace {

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
        reader.line += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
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
    while (at < text.size() && text[at] != ',' && text[at] != '\n' &&
           !(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
        reader.unquoted += text[at++];
    }
    span.end = reader.unquoted.size();
    reader.position = at;
    return true;
}

// A field without quotes, up to the next comma or the end of its line, which
// stands at `line_end` (a line feed, or the end of the text).
void read_plain(CsvReader& reader, CsvReader::Span& span, std::size_t line_end) {
    const std::string_view text = reader.text;
    const std::size_t start = reader.position;
    const std::size_t comma = text.substr(start, line_end - start).find(',');
    std::size_t at = comma == std::string_view::npos ? line_end : start + comma;
    // A carriage return ends the line only right before its line feed.
    if (at == line_end && at < text.size() && at > start && text[at - 1] == '\r') --at;
    span = {false, start, at};
    reader.position = at;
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
    for (;;) {
        if (reader.position < text.size() && text[reader.position] == '\n') {
            ++reader.position;
            ++reader.line;
        } else if (text.substr(reader.position, 2) == "\r\n") {
            reader.position += 2;
            ++reader.line;
        } else {
            break;
        }
    }
    reader.fields.clear();
    if (reader.position >= text.size()) return CsvStep::end;

    reader.row_line = reader.line;
    reader.spans.clear();
    reader.unquoted.clear();
    // Fields are cut at commas up to the line's end by block searches.
    std::size_t line_end = std::min(text.find('\n', reader.position), text.size());
    for (;;) {
        CsvReader::Span span;
        if (reader.position < text.size() && text[reader.position] == '"') {
            if (!read_quoted(reader, span)) {
                reader.position = text.size();
                return CsvStep::unterminated_quote;
            }
            // A quoted field may hold line feeds: the row's line ends after it.
            if (reader.position > line_end)
                line_end = std::min(text.find('\n', reader.position), text.size());
        } else {
            read_plain(reader, span, line_end);
        }
        reader.spans.push_back(span);
        if (reader.position < text.size() && text[reader.position] == ',') {
            ++reader.position;
            continue;
        }
        break;
    }
    if (reader.position < text.size()) {
        reader.position += text[reader.position] == '\r' ? 2 : 1;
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
        const bool may_go_on = step != CsvStep::row || reader.position >= buffer.size();
        if (stream.source->at_end || !may_go_on) return step;
        // The row may go on in the next block: read it again with that block.
        reader.position = position;
        reader.line = line;
        if (!read_more()) return CsvStep::end;
    }
}

}  // namespace napinavost::ranking
