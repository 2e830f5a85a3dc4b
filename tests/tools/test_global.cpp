/*
 * Checks how warnings, fatal messages and failed internal checks are worded and delivered, and
 * what vSysInfo reports. Messages go to whichever handler is installed, so the tests either swap
 * in a recorder and put the old one back, or announce the expected text with an ExpectWarning or
 * ExpectFatal object. The behaviour without a handler includes ending the program, so it runs in a
 * child process whose output and exit code are compared.
 */
#include <doctest.h>
#include <vglobal.h>
#include <vtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A handler is a plain function with no context argument, so what it receives is kept in these two
// variables.
std::string lastMessage;
int lastType = 0;

void recordMessage(int type, const char* text)
{
    lastType = type;
    // Copies the characters, so the record does not depend on how long the sender's buffer lives.
    lastMessage = text;
}

// Standard error in text mode turns each newline into a carriage return and a newline.
std::string withoutReturns(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        if (c != '\r')
            result += c;
    }
    return result;
}

} // namespace

TEST_CASE("a handler receives warnings and fatal messages, and returns control")
{
    const VMsgHandler previous = vInstallMessageHandler(recordMessage);
    const bool testHandlerWasInstalled = previous == vtest::messageHandler;
    CHECK(testHandlerWasInstalled);
    vWarning("VThing::do: %d", 5);
    CHECK(lastType == VWarningMsg);
    CHECK(lastMessage == "VThing::do: 5");
    vFatal("gone %s", "now");
    // Reached only because vFatal returns when a handler is installed.
    CHECK(lastType == VFatalMsg);
    CHECK(lastMessage == "gone now");
    // Installing returns the handler being replaced, so one call both restores the earlier one and
    // shows that ours was still in place.
    const bool restoredOurs = vInstallMessageHandler(previous) == recordMessage;
    CHECK(restoredOurs);
}

TEST_CASE("a handler is given at most 511 characters of a long message")
{
    const std::string longName(2000, 'x');
    const vtest::ExpectWarning warning("VFile::open: Cannot open xxx");
    vWarning("VFile::open: Cannot open %s", longName.c_str());
    CHECK(warning.lastText().size() == 511);
}

VTEST_CHILD("messages without a handler")
{
    vInstallMessageHandler(nullptr);
    // Its output shows that the fatal exit still runs the atexit routines.
    std::atexit([] { std::fputs("exit routines ran", stdout); });
    vWarning("VThing: %s", "a warning");
    vFatal("VThing: %d fatal", 1);
    // Must not appear in the child's output, since vFatal ends the process first.
    std::fputs("vFatal returned", stdout);
    return 0;
}

TEST_CASE("without a handler messages go to standard error, and a fatal one ends the program with code 1")
{
    const vtest::ProcessResult result = vtest::runChild("messages without a handler");
    CHECK(result.exitCode == 1);
    CHECK(withoutReturns(result.err) == "VThing: a warning\nVThing: 1 fatal\n");
    CHECK(result.out == "exit routines ran");
}

TEST_CASE("vSysInfo reports the word size and byte order, and refuses null pointers without writing")
{
    // Both variables start with values the call must change, so a call that wrote nothing would be
    // noticed.
    int wordSize = 0;
    bool bigEndian = true;
    CHECK(vSysInfo(&wordSize, &bigEndian));
    CHECK(wordSize == 32);
    CHECK_FALSE(bigEndian);
    wordSize = 0;
    bigEndian = true;
    CHECK(vSysInfo(&wordSize, &bigEndian));
    CHECK(wordSize == 32);
    CHECK_FALSE(bigEndian);

    {
        const vtest::ExpectWarning warning("ASSERT: \"wordSize != 0\" in tools\\vglobal (72)");
        // The valid pointer's target must keep its value when the other pointer is null.
        bigEndian = true;
        CHECK_FALSE(vSysInfo(nullptr, &bigEndian));
        CHECK(bigEndian);
    }
    {
        const vtest::ExpectWarning warning("ASSERT: \"bigEndian != 0\" in tools\\vglobal (73)");
        wordSize = 5;
        CHECK_FALSE(vSysInfo(&wordSize, nullptr));
        CHECK(wordSize == 5);
    }
}

TEST_CASE("a failed internal check warns with the condition and its place, and carries on")
{
    // Gives the line of the failing V_ASSERT two lines below; the distance must stay the same if
    // lines are added here.
    const int line = __LINE__ + 2;
    const vtest::ExpectWarning warning("ASSERT: \"1 + 1 == 3\" in tests\\test_global (" + std::to_string(line) + ")");
    V_ASSERT(1 + 1 == 3);
    V_ASSERT(1 + 1 == 2);
}

TEST_CASE("an allocation check passes silently and reports a failure as fatal")
{
    CHECK(velto_check_allocation(false, "tools\\vcstring", 10));
    const vtest::ExpectFatal fatal("In file tools\\vcstring, line 10: Out of memory");
    // The result is true after a failure too, because the handler returns control.
    CHECK(velto_check_allocation(true, "tools\\vcstring", 10));
    int* const pointer = nullptr;
    // The expected line is the next one, so V_CHECK_PTR must stay directly below.
    const vtest::ExpectFatal checked("In file tests\\test_global, line " + std::to_string(__LINE__ + 1) + ":");
    V_CHECK_PTR(pointer);
    CHECK(fatal.lastText() == "In file tools\\vcstring, line 10: Out of memory");
}
