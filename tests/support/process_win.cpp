// Child processes: other programs with exact command lines, and this program running one scenario.

#include "vtest.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// runChild puts this in front of the scenario's name, and runRequestedChild finds the name behind
// it.
constexpr const char* ChildOption = "--vtest-child=";
// What a child asked for a scenario that this program does not have exits with.
constexpr int UnknownScenarioExitCode = 125;

// The name is kept as a pointer, not copied, so it has to live as long as the list, as a string
// literal does.
struct Scenario {
    const char* name;
    int (*function)();
};
// Filled by the registrations of every test file, in whatever order the files start: made on first use.
std::vector<Scenario>& scenarios()
{
    static std::vector<Scenario> registered;
    return registered;
}

// A scoped owner of a kernel handle.
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return m_handle; }
    // For calls that store a new handle here. It does not close one already held, so the owner
    // should be empty.
    HANDLE* out() { return &m_handle; }
    void reset()
    {
        // System calls differ in whether null or INVALID_HANDLE_VALUE means no handle; neither may
        // be closed.
        if (m_handle && m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle = nullptr;
};

// Moves whatever the pipe holds now into \a text without blocking.
void drain(HANDLE pipe, std::string& text)
{
    for (;;) {
        DWORD available = 0;
        // Peeking comes first because ReadFile would block on an empty pipe whose write end is
        // open. The peek also fails once the writer is gone and the pipe is empty, which ends the
        // loop too.
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0)
            return;
        char buffer[4096];
        DWORD got = 0;
        // Asks for no more than is waiting or fits: 10000 waiting bytes come as 4096, 4096 and
        // 1808.
        if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0)
            return;
        text.append(buffer, got);
    }
}

// What a process that could not be started leaves: \a why, with the system's error, also said on standard error.
vtest::ProcessResult notStarted(const std::string& program, const char* why)
{
    // Taken before anything else, since the work below may change the last error.
    const DWORD error = GetLastError();
    vtest::ProcessResult result;
    result.err = std::string(why) + ": error " + std::to_string(error);
    std::fprintf(stderr, "%s: %s\n", program.c_str(), result.err.c_str());
    return result;
}

} // namespace

vtest::ChildScenario::ChildScenario(const char* name, int (*function)()) { scenarios().push_back({name, function}); }

// Returns true when an argument asked for a scenario, with its result in exitCode, or
// UnknownScenarioExitCode if the name is not registered. The first such argument decides. On false
// exitCode is left untouched.
bool vtest::runRequestedChild(int argc, char** argv, int* exitCode)
{
    const std::size_t optionLength = std::strlen(ChildOption);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], ChildOption, optionLength) != 0)
            continue;
        const char* name = argv[i] + optionLength;
        for (const Scenario& scenario : scenarios()) {
            if (std::strcmp(scenario.name, name) == 0) {
                *exitCode = scenario.function();
                return true;
            }
        }
        std::fprintf(stderr, "no child scenario is named \"%s\"\n", name);
        *exitCode = UnknownScenarioExitCode;
        return true;
    }
    return false;
}

std::string vtest::programPath()
{
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length);
}

vtest::ProcessResult vtest::runProgram(const std::string& program, const std::string& commandLine, int timeoutMs)
{
    ProcessResult result;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    ScopedHandle outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(outRead.out(), outWrite.out(), &inherit, 0) ||
        !CreatePipe(errRead.out(), errWrite.out(), &inherit, 0))
        return notStarted(program, "the pipes for its output could not be made");
    // Both ends of each pipe were made inheritable; the child is to get the write ends alone.
    SetHandleInformation(outRead.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite.get();
    startup.hStdError = errWrite.get();
    PROCESS_INFORMATION info = {};
    std::string line = commandLine; // CreateProcessA may write to it
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return notStarted(program, "the process could not be started");
    result.started = true;
    const ScopedHandle process(info.hProcess);
    const ScopedHandle thread(info.hThread);
    // The child holds its own copies by now, so the parent's write ends have no further use.
    outWrite.reset();
    errWrite.reset();

    const DWORD start = GetTickCount();
    // The pipes are emptied while the child runs: once one is full, the child would block in its
    // write and never exit. Each round waits up to 10 ms for the process to end.
    for (;;) {
        drain(outRead.get(), result.out);
        drain(errRead.get(), result.err);
        if (WaitForSingleObject(process.get(), 10) == WAIT_OBJECT_0)
            break;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start > DWORD(timeoutMs)) {
            result.timedOut = true;
            TerminateProcess(process.get(), 1);
            // TerminateProcess only starts the ending; after the wait the exit code, here 1, is
            // final.
            WaitForSingleObject(process.get(), INFINITE);
            break;
        }
    }
    // Fetches what the child wrote between the last round and its end.
    drain(outRead.get(), result.out);
    drain(errRead.get(), result.err);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    result.exitCode = int(code);
    return result;
}

vtest::ProcessResult vtest::runChild(const char* name, int timeoutMs)
{
    const std::string program = programPath();
    // The quotes keep a path with spaces in one piece. For a scenario named paint the child's
    // first argument is --vtest-child=paint.
    return runProgram(program, "\"" + program + "\" \"" + ChildOption + name + "\"", timeoutMs);
}
