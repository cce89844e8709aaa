/*
 * Names and arguments stay the bytes they are, files open through stdio or open, and SIGINT,
 * SIGTERM and SIGXFSZ are caught by one sigaction handler that runs the cleaner, then re-raises
 * the signal under its default action. hold_interruptions and release_interruptions block and
 * unblock the same three signals.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string file_key(const std::filesystem::path& path) { return path.string(); }

std::FILE* open_device(const std::string& name, const std::filesystem::file_status& status) {
    // Set first so that refusing a missing name, a regular file or a directory reports errno 0.
    errno = 0;
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
        std::filesystem::is_directory(status)) {
        return nullptr;
    }
    // Neither O_CREAT nor O_TRUNC, so nothing is made or emptied; O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int descriptor = open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat opened {};
    // Checks again what was actually opened, since a regular file or directory may have been put
    // at the name after `status` was taken.
    if (fstat(descriptor, &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
        close(descriptor);
        errno = 0;
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        // close may change errno, so fdopen's reason is kept across it.
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

std::FILE* open_file(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

// The "x" mode fails when the file exists, instead of emptying it.
std::FILE* create_new_file(const std::string& name) { return std::fopen(name.c_str(), "wbx"); }

int replace_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// unlink is safe in a signal handler, where std::remove need not be.
void remove_file(const std::string& name) { unlink(name.c_str()); }

namespace {

void (*cleaner)() = nullptr;
constexpr int interruptions[] = {SIGINT, SIGTERM, SIGXFSZ};

sigset_t interruption_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : interruptions) sigaddset(&set, signal);
    return set;
}

// The signal comes again with its own action once the handler returns.
extern "C" void interrupted(int signal) {
    // The three signals stay blocked while this runs, so the raised one waits until the handler
    // returns; errno is restored for the interrupted code.
    const int error = errno;
    cleaner();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    errno = error;
}

}  // namespace

void on_interruption(void (*clean)()) {
    // Set before any handler is installed, so interrupted never calls a null cleaner.
    cleaner = clean;
    struct sigaction action {};
    action.sa_handler = interrupted;
    action.sa_mask = interruption_set();
    for (const int signal : interruptions) {
        struct sigaction before {};
        // A signal ignored since the start, as under nohup, keeps being ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void hold_interruptions() {
    const sigset_t set = interruption_set();
    // A signal arriving while blocked stays pending, and its handler runs at release.
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void release_interruptions() {
    const sigset_t set = interruption_set();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int write_text(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 0 : errno;
}

std::string user_locale() { return {}; }

}  // namespace napinavost::ranking::platform
