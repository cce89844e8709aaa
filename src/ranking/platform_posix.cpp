#include <cerrno>
#include <cstdio>

#include "ranking/platform.hpp"

namespace napinavost::ranking::platform {

std::vector<std::string> arguments(int argc, const char* const* argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void prepare_streams() {}

std::filesystem::path file_path(const std::string& name) { return name; }

std::string path_name(const std::filesystem::path& path) { return path.string(); }

bool is_device(const std::string&, const std::filesystem::file_status& status) {
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

std::FILE* open_file(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

std::FILE* create_new_file(const std::string& name) { return std::fopen(name.c_str(), "wbx"); }

int replace_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void remove_file(const std::string& name) { std::remove(name.c_str()); }

int write_text(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 0 : errno;
}

std::string user_locale() { return {}; }

}  // namespace napinavost::ranking::platform
