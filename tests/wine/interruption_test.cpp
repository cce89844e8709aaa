// Ctrl-C or Ctrl-Break while napinavost-rank.exe writes an export: the old
// file stays as it was and no temporary file is left beside it. A Windows
// program of its own, run under Wine: it starts the ranking tool on the
// console they share (for Ctrl-Break in a process group of its own), sends
// the event once the temporary file stands, and looks at the folder. Exits
// with 0 when the run was interrupted and left nothing, 1 when it left
// something, and 77, saying why, when the event could not reach the run.
//   windows_interruption_test PATH-OF-napinavost-rank.exe c|break
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int skipped = 77;

std::wstring wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// A host path as Wine's drive Z: shows it; a Windows path as it is.
std::wstring windows_path(const std::string& path) {
    if (path.empty() || path[0] != '/') return wide(path);
    std::wstring out = L"Z:" + wide(path);
    for (wchar_t& c : out) {
        if (c == L'/') c = L'\\';
    }
    return out;
}

std::string read_file(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::wstring& path, const std::string& text) {
    std::ofstream(path.c_str(), std::ios::binary) << text;
}

// Goal rows of `count` matches of two goals each.
std::string goal_rows(std::size_t count) {
    std::string text = "date,home_team,away_team,team,scorer,minute,own_goal,penalty\n";
    for (std::size_t i = 0; i < count; ++i) {
        const std::string home = "Team home " + std::to_string(i);
        const std::string away = "Team away " + std::to_string(i);
        const std::string match = "2000-01-01," + home + "," + away + ",";
        text += match + home + ",A,10,FALSE,FALSE\n" + match + away + ",B,80,FALSE,FALSE\n";
    }
    return text;
}

std::vector<std::wstring> entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool holds_a_temporary_file(const std::wstring& folder) {
    for (const std::wstring& name : entries(folder)) {
        if (name.rfind(L".napinavost-", 0) == 0) return true;
    }
    return false;
}

// The ranking tool started in the folder, in a process group of its own
// where asked, its standard output and error thrown away.
bool start(const std::wstring& program, const std::wstring& folder, bool own_group,
           PROCESS_INFORMATION& process) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE nothing =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing;
    startup.hStdOutput = nothing;
    startup.hStdError = nothing;
    std::wstring command = L"\"" + program + L"\" goals.csv --csv out.csv --top 1";
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                        own_group ? CREATE_NEW_PROCESS_GROUP : 0, nullptr,
                                        folder.c_str(), &startup, &process);
    CloseHandle(nothing);
    return started;
}

// How one run ended.
enum class Run { ended_first, not_sent, interrupted, ran_on };

// Starts the export and sends the event as soon as its temporary file
// stands: Ctrl-Break to the run's own process group, Ctrl-C to every
// process on the console, which this one ignores.
Run run_interrupted(const std::wstring& program, const std::wstring& folder, DWORD event,
                    DWORD& error, DWORD& status) {
    PROCESS_INFORMATION process{};
    if (!start(program, folder, event == CTRL_BREAK_EVENT, process)) {
        error = GetLastError();
        return Run::not_sent;
    }
    Run run = Run::ended_first;
    const ULONGLONG deadline = GetTickCount64() + 60'000;
    while (GetTickCount64() < deadline &&
           WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        if (!holds_a_temporary_file(folder)) continue;
        const DWORD group = event == CTRL_BREAK_EVENT ? process.dwProcessId : 0;
        if (!GenerateConsoleCtrlEvent(event, group)) {
            error = GetLastError();
            TerminateProcess(process.hProcess, 1);
            run = Run::not_sent;
        } else {
            run = Run::ran_on;
        }
        break;
    }
    WaitForSingleObject(process.hProcess, 60'000);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The system's own handler ends a process on Ctrl-C or Ctrl-Break with
    // this status; Wine 8's with 0, which a run that ended on its own gives
    // only once it has replaced the old file.
    const bool ended_early = status == STATUS_CONTROL_C_EXIT ||
                             (status == 0 && read_file(folder + L"\\out.csv") == "old\n");
    if (run == Run::ran_on && ended_early) run = Run::interrupted;
    return run;
}

BOOL WINAPI ignored(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// What became of the runs given one event.
enum class Outcome { clean, left_something, not_sent, never_reached, never_seen };

Outcome interrupt_export(const std::wstring& program, const std::wstring& folder, DWORD event,
                         const std::string& whole) {
    const char* name = event == CTRL_BREAK_EVENT ? "Ctrl-Break" : "Ctrl-C";
    const std::wstring out = folder + L"\\out.csv";
    int sent = 0, ended_first = 0;
    DWORD status = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        write_file(out, "old\n");
        DWORD error = 0;
        const Run run = run_interrupted(program, folder, event, error, status);
        if (run == Run::not_sent) {
            std::printf("%s: GenerateConsoleCtrlEvent failed with error %lu\n", name, error);
            return Outcome::not_sent;
        }
        if (run == Run::ended_first) {
            ++ended_first;
            continue;
        }
        ++sent;
        if (run == Run::ran_on) continue;
        const std::vector<std::wstring> left = entries(folder);
        const std::string kept = read_file(out);
        std::printf("%s: interrupted on attempt %d, %zu entries left in the folder, out.csv %s\n",
                    name, attempt + 1, left.size(),
                    kept == "old\n" ? "old"
                    : kept == whole ? "new"
                                    : "half written");
        // The event may come just after the new file took the old one's place.
        const bool untouched = kept == "old\n" || kept == whole;
        return left.size() == 2 && !holds_a_temporary_file(folder) && untouched
                   ? Outcome::clean
                   : Outcome::left_something;
    }
    if (sent == 0) {
        std::printf("%s: the export ended each time (%d) before it was seen being written\n", name,
                    ended_first);
        return Outcome::never_seen;
    }
    std::printf(
        "%s: sent %d times while the export was written; the run ran on to its end "
        "each time (the last with status %lu)\n",
        name, sent, status);
    return Outcome::never_reached;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string event_name = argc == 3 ? argv[2] : "";
    if (event_name != "c" && event_name != "break") {
        std::fprintf(stderr,
                     "usage: windows_interruption_test PATH-OF-napinavost-rank.exe c|break\n");
        return 2;
    }
    const DWORD event = event_name == "c" ? CTRL_C_EVENT : CTRL_BREAK_EVENT;
    const std::wstring program = windows_path(argv[1]);
    // The events reach only processes on the sender's console, and Wine
    // starts a program from a shell without a terminal on a console that
    // carries none (GenerateConsoleCtrlEvent fails with error 12): a console
    // of its own does.
    FreeConsole();
    AllocConsole();
    SetConsoleCtrlHandler(ignored, TRUE);
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring folder = std::wstring(temporary) + L"napinavost-interruption-" +
                                std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    write_file(folder + L"\\goals.csv", goal_rows(40'000));

    // The export as a whole run writes it.
    PROCESS_INFORMATION whole_run{};
    if (!start(program, folder, false, whole_run)) {
        std::fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    WaitForSingleObject(whole_run.hProcess, 120'000);
    CloseHandle(whole_run.hThread);
    CloseHandle(whole_run.hProcess);
    const std::string whole = read_file(folder + L"\\out.csv");
    if (whole.rfind("rank,date,", 0) != 0) {
        std::fprintf(stderr, "the whole run wrote no export\n");
        return 1;
    }

    const Outcome outcome = interrupt_export(program, folder, event, whole);
    for (const std::wstring& name : entries(folder)) DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
    switch (outcome) {
        case Outcome::clean:
            return 0;
        case Outcome::left_something:
        case Outcome::never_seen:
            return 1;
        case Outcome::not_sent:
        case Outcome::never_reached:
            std::printf("the event did not reach the run: skipped\n");
            return skipped;
    }
    return 1;
}
