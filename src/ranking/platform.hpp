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

// A name that two spellings of one file share, from its absolute and
// lexically normal path: the path itself on POSIX; on Windows, which reads a
// name without regard to case and drops the dots and spaces at the end of
// each part, the path in capitals without those.
std::string file_key(const std::filesystem::path& path);

// Opens for writing what the name stands for when it is written into rather
// than replaced: a device, such as /dev/null or NUL, or a named pipe. Nothing
// where it is none, with errno 0, or where it cannot be opened, with errno
// saying why. It never makes a file nor empties one, even one put at the name
// meanwhile. `status` is the name's as the file system library gives it.
std::FILE* open_device(const std::string& name, const std::filesystem::file_status& status);

// Opens a file with a standard mode such as "rb"; errno says why not.
std::FILE* open_file(const std::string& name, const char* mode);
// Opens a file for writing only when it does not exist yet; errno says why not.
std::FILE* create_new_file(const std::string& name);
// Renames a file over another one, or over a link in its place, which is
// replaced itself: 0, or the number of the error.
int replace_file(const std::string& from, const std::string& to);
// Also from `clean` (see on_interruption): it only asks the system.
void remove_file(const std::string& name);

// Calls `clean` when the run is interrupted (SIGINT, SIGTERM or SIGXFSZ on
// POSIX; Ctrl-C, Ctrl-Break or the console closing on Windows), then ends as
// the interruption would have ended it. On POSIX `clean` runs in a signal
// handler. An interruption that the run ignores from its start stays ignored.
void on_interruption(void (*clean)());
// Between the two, an interruption waits: `clean` never sees what lies
// between them half done. Not nested.
void hold_interruptions();
void release_interruptions();

// Writes text to a stream: 0, or the number of the error. Where standard
// output or standard error is a console, it shows the characters the UTF-8
// stands for.
int write_text(std::FILE* stream, std::string_view text);

// The user's language where the system keeps it outside the environment,
// such as "sk-SK"; empty where the environment is all there is.
std::string user_locale();

}  // namespace napinavost::ranking::platform
