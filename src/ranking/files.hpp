#pragma once

#include <cstdio>
#include <filesystem>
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
// written beside its place as a new file under a temporary name and then
// renamed, so that a failed or interrupted run never leaves half a file nor
// writes through a link made meanwhile; an existing file keeps its permission
// bits, and a symbolic link named here keeps pointing to the file, which is
// what is replaced. A device or pipe is written directly.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view content);

// Takes text a piece at a time, so that a large output never stands in memory whole.
using TextSink = std::function<void(std::string_view)>;
// Writes its text into the sink it is given.
using TextSource = std::function<void(const TextSink&)>;

// A new file under a temporary name, written whole, that is removed again
// unless it is put in place: when it is dropped, and when the run is
// interrupted (see remove_temporary_files_when_interrupted).
struct TemporaryFile {
    std::string name;    // empty once it is put in place or removed
    std::size_t slot{};  // where the names that an interruption removes keep it

    TemporaryFile() = default;
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    ~TemporaryFile();
};

// Writes the text into a new file of a temporary name in `folder`, with
// `permissions` where given, and makes `temporary`, an empty one, stand for it: an error message
// naming `given`, or nothing.
std::optional<std::string> write_temporary_file(
    const std::filesystem::path& folder, const std::string& given, const TextSource& write_text,
    TemporaryFile& temporary, std::optional<std::filesystem::perms> permissions = std::nullopt);
// Renames the file to `target`, replacing the file or link of that name
// itself and never writing through it: 0, or the number of the error.
int put_in_place(TemporaryFile& temporary, const std::string& target);

// Makes an interruption remove the temporary files it finds before the run
// ends. Called once, before any is made.
void remove_temporary_files_when_interrupted();

// The same as write_whole_file, for text written a piece at a time.
std::optional<std::string> write_file(const std::string& path, const TextSource& write_text);

// The file that writing to `path` would replace, with symbolic links
// followed, so that two names of one file compare equal; "-" stays "-".
std::string written_file(const std::string& path);

// The text without a UTF-8 byte order mark in front.
std::string_view without_byte_order_mark(std::string_view text);

}  // namespace napinavost::ranking
