#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace napinavost::ranking {

// Closes a file the reader opened, and leaves standard input open.
struct CloseFile {
    bool owned = true;
    void operator()(std::FILE* file) const;
};

// A file, or standard input for "-", read a block at a time, so that a large
// input never has to stand in memory whole.
struct BlockReader {
    std::string path;
    std::unique_ptr<std::FILE, CloseFile> file;
    bool at_end = false;
};

// An error message naming the file, or nothing.
std::optional<std::string> open_blocks(const std::string& path, BlockReader& reader);
// Appends the next block to `text`; at the end of the file, nothing.
std::optional<std::string> read_block(BlockReader& reader, std::string& text);
// Appends everything that is left.
std::optional<std::string> read_rest(BlockReader& reader, std::string& text);
// How many bytes are left to read, where the file can tell; 0 otherwise.
std::size_t bytes_left(const BlockReader& reader);

// Writes `content` to `path`, or to standard output for "-". A regular file is
// written beside its place under a temporary name and then renamed, so that a
// failed run never leaves half a file; an existing file keeps its permission
// bits, and a symbolic link keeps pointing to the file, which is what is
// replaced. A device or pipe is written directly.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view content);

// Takes text a piece at a time, so that a large output never stands in memory whole.
using TextSink = std::function<void(std::string_view)>;
// Writes its text into the sink it is given.
using TextSource = std::function<void(const TextSink&)>;

// The same as write_whole_file, for text written a piece at a time.
std::optional<std::string> write_file(const std::string& path, const TextSource& write_text);

// The file that writing to `path` would replace, with symbolic links
// followed, so that two names of one file compare equal; "-" stays "-".
std::string written_file(const std::string& path);

// The text without a UTF-8 byte order mark in front.
std::string_view without_byte_order_mark(std::string_view text);

}  // namespace napinavost::ranking
