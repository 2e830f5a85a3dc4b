#include <doctest.h>
#include <varray.h>
#include <vmain.h>
#include <vtest.h>

#include "application/vcommandline_p.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const char* line, uint* slots = nullptr)
{
    std::string buffer(line);
    VArray<char*> argv(8);
    int argc = 0;
    velto_split_command_line(buffer.data(), argc, argv);
    if (slots)
        *slots = argv.size();
    return std::vector<std::string>(argv.data(), argv.data() + argc);
}

using Arguments = std::vector<std::string>;

std::string probePath()
{
    std::string path = vtest::programPath();
    path.erase(path.rfind('\\') + 1);
    return path + "entry_probe.exe";
}

// The probe's report without the carriage returns of its text-mode output.
std::string report(const vtest::ProcessResult& result)
{
    std::string text;
    for (const char c : result.out) {
        if (c != '\r')
            text += c;
    }
    return text;
}

std::string expectedReport(const Arguments& arguments)
{
    std::string text = "argc " + std::to_string(arguments.size()) + "\n";
    for (const std::string& argument : arguments)
        text += "[" + argument + "]\n";
    return text + "instance recorded\nname shared\n";
}

bool copyFile(const std::string& from, const std::string& to)
{
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

} // namespace

TEST_CASE("the command line splits at blanks, with quotes grouping and backslashes escaping quotes")
{
    struct Case {
        const char* line;
        Arguments arguments;
    };
    const Case cases[] = {
        {"", {}},
        {" \t  ", {}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"ab\"c d\"e", {"abc de"}},
        {"\"x\\\"y\"", {"x\"y"}},
        {"'it''s'", {"it's"}},
        {"C:\\Program Files\\edit", {"C:\\Program", "Files\\edit"}},
        {"\"C:\\Program Files\\edit\\\"", {"C:\\Program Files\\edit\""}},
        {"\"\"", {""}},
        {"a  b", {"a", "b"}},
        {"trail\\", {"trail\\"}},
        {"\\'single\\' \\\"double\\\"", {"'single'", "\"double\""}},
        {"'a \"b\" c'", {"a \"b\" c"}},
        {"\"open to the end", {"open to the end"}},
        {"\"closed\"", {"closed"}},
        {"\"q\"\"r\"", {"q\"r"}},
        {"\"q\"\\x", {"q\\x"}},
        {"a\"\" b", {"a", "b"}},
        {"x\r\ny", {"x", "y"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.line));
        CHECK(split(c.line) == c.arguments);
    }
}

TEST_CASE("arguments begin where their first character stood in the line")
{
    char line[] = "one \"two three\" 'four'";
    VArray<char*> argv(8);
    int argc = 0;
    velto_split_command_line(line, argc, argv);
    REQUIRE(argc == 3);
    CHECK(argv.data()[0] == line);
    CHECK(argv.data()[1] == line + 5);
    CHECK(argv.data()[2] == line + 17);
}

TEST_CASE("nine or more arguments double the vector without losing the earlier ones")
{
    uint slots = 0;
    const Arguments eight = split("1 2 3 4 5 6 7", &slots);
    CHECK(eight.size() == 7);
    CHECK(slots == 8);
    const Arguments many = split("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", &slots);
    CHECK(slots == 32);
    REQUIRE(many.size() == 17);
    for (int i = 0; i < 17; ++i)
        CHECK(many[std::size_t(i)] == std::to_string(i + 1));
}

TEST_CASE("a program's main is entered through WinMain with the split command line")
{
    struct Case {
        const char* arguments;
        Arguments expected;
    };
    const Case cases[] = {
        {"", {"entry_probe"}},
        {"   ", {"entry_probe"}},
        {"a \"b c\" d", {"entry_probe", "a", "b c", "d"}},
        {"C:\\dir\\file.txt \"\" 'it''s' x", {"entry_probe", "C:\\dir\\file.txt", "", "it's x"}},
        {"1 2 3 4 5 6 7 8 9", {"entry_probe", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    const std::string probe = probePath();
    for (const Case& c : cases) {
        CAPTURE(std::string(c.arguments));
        const vtest::ProcessResult result = vtest::runProgram(probe, "entry_probe " + std::string(c.arguments));
        CHECK(result.started);
        CHECK(result.exitCode == 7);
        CHECK(report(result) == expectedReport(c.expected));
    }
}

TEST_CASE("the application name is the module's base name without a final .exe")
{
    const vtest::TempDir folder;
    // Deeper than the 120 bytes of the name buffer: only the base name must count.
    const std::string deep = folder.filePath(std::string(110, 'd'));
    CHECK(CreateDirectoryA(deep.c_str(), nullptr));
    struct Case {
        std::string path;
        const char* name;
    };
    const Case cases[] = {
        {folder.filePath("EDIT.EXE"), "EDIT"},
        {folder.filePath("Tool.Exe"), "Tool"},
        {folder.filePath("tool.exe.bak"), "tool.exe.bak"},
        {folder.filePath("a.exe"), "a"},
        {folder.filePath(".exe"), ".exe"},
        {deep + "\\deep program.exe", "deep program"},
        {folder.filePath(std::string(130, 'n') + ".exe"), nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        REQUIRE(copyFile(probePath(), c.path));
        const vtest::ProcessResult result = vtest::runProgram(c.path, "\"" + c.path + "\" x");
        CHECK(result.exitCode == 7);
        // A name too long for the buffer is cut to its 119 first characters.
        const std::string name = c.name ? std::string(c.name) : std::string(119, 'n');
        CHECK(report(result) == expectedReport({name, "x"}));
    }
}

namespace {

std::vector<std::string> debugOutput;

// OutputDebugStringA raises this exception for a debugger; a vectored handler sees it first.
LONG WINAPI catchDebugOutput(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
        debugOutput.emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

VTEST_CHILD("application message handler")
{
    AddVectoredExceptionHandler(1, catchDebugOutput);
    velto_win_message_handler(VWarningMsg, "VThing: odd");
    velto_win_message_handler(VWarningMsg, nullptr);
    for (const std::string& text : debugOutput)
        std::printf("<%s>", text.c_str());
    std::fflush(stdout);
    velto_win_message_handler(VFatalMsg, "the end");
    std::printf("after the fatal message");
    return 0;
}

VTEST_CHILD("second vWinMain")
{
    char first[] = "a b";
    char second[] = "c d e";
    VArray<char*> argv(8);
    int argc = 0;
    vWinMain(GetModuleHandleA(nullptr), nullptr, first, SW_SHOWNORMAL, argc, argv);
    char** const firstSlots = argv.data();
    const bool handlerInstalled = vInstallMessageHandler(vtest::messageHandler) == velto_win_message_handler;
    const vtest::ExpectWarning warning("Velto internal error: vWinMain should be called only once");
    vWinMain(GetModuleHandleA(nullptr), nullptr, second, SW_SHOWNORMAL, argc, argv);
    std::printf("%d %d %d %s %s", handlerInstalled, warning.seen(), argc,
                argv.data() == firstSlots ? "same" : "changed", argv.data()[2]);
    return 0;
}

TEST_CASE("the application's message handler writes to the debugger output and ends on a fatal message")
{
    const vtest::ProcessResult result = vtest::runChild("application message handler");
    CHECK(result.exitCode == 1);
    CHECK(report(result) == "<VThing: odd\n><(null)\n>");
}

TEST_CASE("vWinMain installs the application's handler, and a second call warns and changes nothing")
{
    const vtest::ProcessResult result = vtest::runChild("second vWinMain");
    CHECK(result.exitCode == 0);
    CHECK(result.out == "1 1 3 same b");
}

TEST_CASE("a program linking Velto gets the compression and PNG libraries")
{
    const vtest::ProcessResult result = vtest::runProgram(probePath(), "entry_probe --libraries");
    CHECK(result.exitCode == 0);
    CHECK(report(result).rfind("zlib 1.", 0) == 0);
    CHECK(report(result).find(", libpng 1.6.") != std::string::npos);
}
