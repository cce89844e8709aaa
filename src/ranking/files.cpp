#include "ranking/files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "ranking/platform.hpp"
#include "ranking/texts.hpp"

namespace napinavost::ranking {

namespace {

std::string failure(const std::string& path, std::string_view what, int error) {
    return (path == "-" ? std::string(phrase(Text::standard_input)) : path) + ": " +
           std::string(what) + " (" + std::strerror(error) + ")";
}

// Writes the text as it comes and flushes it: the number of the first error, or 0.
int write_stream(std::FILE* stream, const TextSource& write_text) {
    int error = 0;
    write_text([&](std::string_view piece) {
        if (error == 0) error = platform::write_text(stream, piece);
    });
    if (std::fflush(stream) != 0 && error == 0) error = errno;
    return error;
}

// Writes everything and closes the file: the number of the first error, or 0.
int write_and_close(std::FILE* file, const TextSource& write_text) {
    int error = write_stream(file, write_text);
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error;
}

// A number for a temporary file's name. The source of randomness is asked
// once per run: asking it for every picture took a quarter of their time.
std::uint64_t temporary_number() {
    static std::mt19937_64 numbers{std::random_device{}()};
    return numbers() % 1000000000;
}

// The path with symbolic links at its end followed, also to a file that does
// not exist yet; a loop of links is left as it stands.
std::filesystem::path link_target(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code code;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, code))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, code);
        if (code) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

}  // namespace

// Absolute before anything else: a relative name of which nothing exists
// would otherwise stay as it is written.
std::string written_file(const std::string& path) {
    if (path == "-") return path;
    std::error_code code;
    std::filesystem::path target = link_target(platform::file_path(path));
    std::filesystem::path absolute = std::filesystem::absolute(target, code);
    if (code) absolute = target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, code);
    return platform::file_key((code ? absolute : resolved).lexically_normal());
}

std::optional<std::string> write_whole_file(const std::string& path, std::string_view content) {
    return write_file(path, [&](const TextSink& put) { put(content); });
}

std::optional<std::string> write_file(const std::string& given, const TextSource& write_text) {
    if (given == "-") {
        if (const int error = write_stream(stdout, write_text)) {
            return failure(std::string(phrase(Text::standard_output)), phrase(Text::write_failed),
                           error);
        }
        return std::nullopt;
    }
    // A link stays and its file is replaced; messages name the file as given.
    const std::filesystem::path target = link_target(platform::file_path(given));
    const std::string path = platform::path_name(target);
    std::error_code code;
    const auto status = std::filesystem::status(target, code);
    if (std::filesystem::is_directory(status))
        return failure(given, phrase(Text::cannot_write), EISDIR);
    if (std::FILE* file = platform::open_device(path, status); file || errno != 0) {
        if (!file) return failure(given, phrase(Text::cannot_open), errno);
        if (const int error = write_and_close(file, write_text)) {
            return failure(given, phrase(Text::write_failed), error);
        }
        return std::nullopt;
    }
    // The target's permissions, which may guard its content.
    std::optional<std::filesystem::perms> permissions;
    if (std::filesystem::is_regular_file(status)) permissions = status.permissions();
    TemporaryFile temporary;
    if (auto error =
            write_temporary_file(target.parent_path(), given, write_text, temporary, permissions)) {
        return error;
    }
    if (const int error = put_in_place(temporary, path)) {
        return failure(given, phrase(Text::write_failed), error);
    }
    return std::nullopt;
}

namespace {

// The names of the temporary files that exist, for an interruption to remove;
// an empty one is a slot set free. Changed only while interruptions wait.
std::vector<std::string> temporary_names;

void remove_temporary_files() {
    for (const std::string& name : temporary_names) {
        if (!name.empty()) platform::remove_file(name);
    }
}

// Interruptions wait while one lives.
struct Held {
    Held() { platform::hold_interruptions(); }
    ~Held() { platform::release_interruptions(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// Frees the slot; the names at the end that are all free go.
void let_go(TemporaryFile& temporary) {
    temporary_names[temporary.slot].clear();
    while (!temporary_names.empty() && temporary_names.back().empty()) temporary_names.pop_back();
    temporary.name.clear();
}

}  // namespace

void remove_temporary_files_when_interrupted() {
    platform::on_interruption(remove_temporary_files);
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : name(std::move(other.name)), slot(other.slot) {
    other.name.clear();
}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    std::swap(name, other.name);
    std::swap(slot, other.slot);
    return *this;
}

TemporaryFile::~TemporaryFile() {
    if (name.empty()) return;
    const Held held;
    platform::remove_file(name);
    let_go(*this);
}

std::optional<std::string> write_temporary_file(const std::filesystem::path& folder,
                                                const std::string& given,
                                                const TextSource& write_text,
                                                TemporaryFile& temporary,
                                                std::optional<std::filesystem::perms> permissions) {
    // A short name of its own, whatever the target's length; made new, so
    // that nothing of that name, not even a link, is written through.
    std::FILE* file = nullptr;
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        const std::string name = platform::path_name(
            folder / (".napinavost-" + std::to_string(temporary_number()) + ".tmp"));
        const Held held;
        file = platform::create_new_file(name);
        error = file ? 0 : errno;
        if (!file) continue;
        temporary.slot = temporary_names.size();
        temporary_names.push_back(name);
        temporary.name = name;
    }
    if (!file) return failure(given, phrase(Text::cannot_write), error);
    if (permissions) {
        std::error_code code;
        std::filesystem::permissions(platform::file_path(temporary.name), *permissions, code);
        error = code.value();
    }
    if (error == 0) {
        error = write_and_close(file, write_text);
    } else {
        std::fclose(file);
    }
    if (error != 0) {
        temporary = TemporaryFile{};
        return failure(given, phrase(Text::write_failed), error);
    }
    return std::nullopt;
}

int put_in_place(TemporaryFile& temporary, const std::string& target) {
    const Held held;
    const int error = platform::replace_file(temporary.name, target);
    if (error == 0) let_go(temporary);
    return error;
}

void CloseFile::operator()(std::FILE* file) const {
    if (owned) std::fclose(file);
}

std::optional<std::string> open_blocks(const std::string& path, BlockReader& reader) {
    reader = BlockReader{};
    reader.path = path;
    if (path == "-") {
        reader.file = std::unique_ptr<std::FILE, CloseFile>(stdin, {false});
        return std::nullopt;
    }
    std::error_code code;
    if (std::filesystem::is_directory(platform::file_path(path), code))
        return failure(path, phrase(Text::cannot_read), EISDIR);
    std::FILE* file = platform::open_file(path, "rb");
    if (!file) return failure(path, phrase(Text::cannot_open), errno);
    reader.file = std::unique_ptr<std::FILE, CloseFile>(file, {true});
    return std::nullopt;
}

std::optional<std::string> read_block(BlockReader& reader, std::string& text) {
    constexpr std::size_t block = 1 << 20;
    if (reader.at_end) return std::nullopt;
    const std::size_t old_size = text.size();
    text.resize(old_size + block);
    const std::size_t got = std::fread(text.data() + old_size, 1, block, reader.file.get());
    text.resize(old_size + got);
    if (got < block) {
        if (std::ferror(reader.file.get()))
            return failure(reader.path, phrase(Text::read_failed), errno);
        reader.at_end = true;
    }
    return std::nullopt;
}

std::optional<std::string> read_rest(BlockReader& reader, std::string& text) {
    text.reserve(text.size() + bytes_left(reader));
    while (!reader.at_end) {
        if (auto error = read_block(reader, text)) return error;
    }
    return std::nullopt;
}

std::size_t bytes_left(const BlockReader& reader) {
    if (reader.path == "-" || !reader.file) return 0;
    std::error_code code;
    const auto size = std::filesystem::file_size(platform::file_path(reader.path), code);
    const long at = std::ftell(reader.file.get());
    if (code || at < 0 || size < static_cast<std::uintmax_t>(at)) return 0;
    return static_cast<std::size_t>(size - static_cast<std::uintmax_t>(at));
}

std::string_view without_byte_order_mark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace napinavost::ranking
