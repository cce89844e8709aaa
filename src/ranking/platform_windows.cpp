#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "ranking/platform.hpp"

namespace napinavost::ranking::platform {

namespace {

std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    out.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), size)));
    return out;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX / 3));
    std::string out(static_cast<std::size_t>(size) * 3, '\0');
    out.resize(static_cast<std::size_t>(WideCharToMultiByte(
        CP_UTF8, 0, text.data(), size, out.data(), size * 3, nullptr, nullptr)));
    return out;
}

// The errno closest to what went wrong in a call of the Windows API.
int error_number(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        default:
            return EIO;
    }
}

HANDLE console_of(std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// How many bytes at the end begin a character that the next piece finishes.
std::size_t unfinished_tail(std::string_view text) {
    const std::size_t most = std::min<std::size_t>(3, text.size());
    for (std::size_t back = 1; back <= most; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// A console of Windows 7 fails a write of much more than 26,000 characters
// for want of storage, so the text goes in smaller writes.
int write_console(HANDLE console, std::wstring_view text) {
    constexpr std::size_t most = 8192;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), most);
        if (size < text.size() && IS_HIGH_SURROGATE(text[size - 1])) --size;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
            written == 0) {
            return error_number(GetLastError());
        }
        text.remove_prefix(written);
    }
    return 0;
}

// A stream that writes to the handle, which it closes; the handle is closed
// also where no stream is made.
std::FILE* written_stream(HANDLE handle) {
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        _close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace

std::vector<std::string> arguments(int argc, const char* const* argv) {
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!given) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(utf8(given[i]));
    LocalFree(given);
    return names;
}

// A console keeps its text mode, where a typed Ctrl-Z ends the input.
void prepare_streams() {
    if (!console_of(stdin)) static_cast<void>(_setmode(_fileno(stdin), _O_BINARY));
    static_cast<void>(_setmode(_fileno(stdout), _O_BINARY));
    static_cast<void>(_setmode(_fileno(stderr), _O_BINARY));
}

std::filesystem::path file_path(const std::string& name) { return wide(name); }

std::string path_name(const std::filesystem::path& path) { return utf8(path.native()); }

std::string file_key(const std::filesystem::path& path) {
    std::filesystem::path key = path.root_path();
    for (const std::filesystem::path& part : path.relative_path()) {
        std::wstring name = part.native();
        const std::size_t kept = name.find_last_not_of(L". ");
        // "." and ".." are left to the lexical normal form.
        if (kept != std::wstring::npos) name.resize(kept + 1);
        key /= name;
    }
    std::wstring text = key.native();
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return utf8(text);
}

// Windows keeps its devices out of the file system: NUL or CON in any folder
// is known by the kind of handle it opens as. A name in the device namespace,
// such as a named pipe's, is opened as it is.
std::FILE* open_device(const std::string& name, const std::filesystem::file_status&) {
    errno = 0;
    if (name.starts_with("\\\\.\\") || name.starts_with("//./")) {
        return _wfopen(wide(name).c_str(), L"wb");
    }
    const HANDLE handle =
        CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) {
        CloseHandle(handle);
        return nullptr;
    }
    return written_stream(handle);
}

std::FILE* open_file(const std::string& name, const char* mode) {
    return _wfopen(wide(name).c_str(), wide(mode).c_str());
}

// The C library of Windows knows no "x" mode of fopen. The file may be
// removed while it is open, as an interruption does.
std::FILE* create_new_file(const std::string& name) {
    const HANDLE handle =
        CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
                                                                            : error_number(error);
        return nullptr;
    }
    return written_stream(handle);
}

// The C library's rename refuses to replace a file that exists.
int replace_file(const std::string& from, const std::string& to) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    return error_number(GetLastError());
}

void remove_file(const std::string& name) { _wremove(wide(name).c_str()); }

namespace {

void (*cleaner)() = nullptr;
// Held while the run changes what `clean` reads, and by the handler for good.
SRWLOCK held = SRWLOCK_INIT;

// Runs on a thread of its own. The lock stays taken, so that the run makes
// nothing new before the next handler, the system's, ends the process.
BOOL WINAPI interrupted(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    AcquireSRWLockExclusive(&held);
    cleaner();
    return FALSE;
}

}  // namespace

// A Ctrl-C that the run ignores from its start is left to be ignored.
void on_interruption(void (*clean)()) {
    cleaner = clean;
    SetConsoleCtrlHandler(interrupted, TRUE);
}

void hold_interruptions() { AcquireSRWLockExclusive(&held); }

void release_interruptions() { ReleaseSRWLockExclusive(&held); }

// A console takes UTF-16; a character split between two writes waits for its end.
int write_text(std::FILE* stream, std::string_view text) {
    static const HANDLE output_console = console_of(stdout);
    static const HANDLE error_console = console_of(stderr);
    const HANDLE console = stream == stdout   ? output_console
                           : stream == stderr ? error_console
                                              : nullptr;
    if (!console) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 0 : errno;
    }
    static std::string waiting[2];
    std::string& pending = waiting[stream == stderr ? 1 : 0];
    pending += text;
    const std::size_t tail = unfinished_tail(pending);
    std::fflush(stream);
    const int error =
        write_console(console, wide(std::string_view(pending).substr(0, pending.size() - tail)));
    pending.erase(0, pending.size() - tail);
    return error;
}

std::string user_locale() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
    return utf8(name);
}

}  // namespace napinavost::ranking::platform
