#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Everything the ranking tool does differently on the platforms it runs on.
// Inside the tool every name is UTF-8; here it meets the system's own.
namespace napinavost::ranking::platform {

// The program's arguments, its own name first, in UTF-8.
std::vector<std::string> arguments(int argc, const char* const* argv);

// Makes the standard streams carry bytes as they are, so that exports and
// pipes hold the same bytes everywhere.
void prepare_streams();

// A path for the file system's functions, from its name in UTF-8.
std::filesystem::path file_path(const std::string& name);
// A path's name in UTF-8.
std::string path_name(const std::filesystem::path& path);

// Whether the name stands for something that is written into rather than
// replaced: a device, such as /dev/null or NUL, or a named pipe. `status` is
// the name's as the file system library gives it, which suffices on POSIX.
bool is_device(const std::string& name, const std::filesystem::file_status& status);

// Opens a file with a standard mode such as "rb"; errno says why not.
std::FILE* open_file(const std::string& name, const char* mode);
// Opens a file for writing only when it does not exist yet; errno says why not.
std::FILE* create_new_file(const std::string& name);
// Renames a file over another one: 0, or the number of the error.
int replace_file(const std::string& from, const std::string& to);
void remove_file(const std::string& name);

// Writes text to a stream: 0, or the number of the error. Where standard
// output or standard error is a console, it shows the characters the UTF-8
// stands for.
int write_text(std::FILE* stream, std::string_view text);

// The user's language where the system keeps it outside the environment,
// such as "sk-SK"; empty where the environment is all there is.
std::string user_locale();

}  // namespace napinavost::ranking::platform
