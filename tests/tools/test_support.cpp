// The test support's own guarantees: each planted fault below runs in a child copy of this program and
// must turn it red, naming the test case. They are skipped in a normal run.

#include <doctest.h>
#include <vglobal.h>
#include <vtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Keeps the optimiser from seeing through the planted faults.
template <typename T>
T* opaque(T* p)
{
    // The empty assembly claims to read and rewrite p, so the compiler must forget which
    // allocation the pointer came from and keep the faulty access.
    asm volatile("" : "+r"(p));
    return p;
}

// Must equal the prefix in the test case names below, because a child run is selected by the full
// name.
const char* const Planted = "planted: ";

} // namespace

TEST_CASE("planted: use after free" * doctest::skip())
{
    int* number = opaque(new int(42));
    delete number;
    CHECK(*opaque(number) == 42);
}

TEST_CASE("planted: write after free" * doctest::skip())
{
    char* text = opaque(new char[32]);
    delete[] text;
    opaque(text)[3] = 'x';
}

TEST_CASE("planted: overrun" * doctest::skip())
{
    char* text = opaque(new char[10]);
    // Eleven bytes go into a block of ten, so just the 'A' lands past the end.
    std::memcpy(opaque(text), "0123456789A", 11);
    delete[] text;
}

TEST_CASE("planted: double delete" * doctest::skip())
{
    int* number = opaque(new int(1));
    delete number;
    delete opaque(number);
}

TEST_CASE("planted: crash" * doctest::skip())
{
    // Not null, which the undefined-behaviour checks would catch first, but just as unmapped.
    std::uintptr_t address = 16;
    asm volatile("" : "+r"(address));
    *reinterpret_cast<volatile int*>(address) = 1;
}

TEST_CASE("planted: undefined behaviour" * doctest::skip())
{
    // Volatile keeps the sum from being worked out at compile time; 0x7fffffff plus itself
    // overflows a signed int when it runs.
    volatile int big = 0x7fffffff;
    volatile int sum = big + *opaque(const_cast<int*>(&big));
    (void)sum;
}

TEST_CASE("planted: hang" * doctest::skip() * doctest::timeout(1))
{
    for (;;)
        asm volatile("");
}

TEST_CASE("planted: failed require" * doctest::skip())
{
    int* nothing = opaque(static_cast<int*>(nullptr));
    REQUIRE(nothing != nullptr);
    CHECK(*nothing == 0);
}

TEST_CASE("planted: unexpected warning" * doctest::skip()) { vWarning("VThing: something odd"); }

TEST_CASE("planted: expected warning that does not come" * doctest::skip())
{
    // No warning follows, so the expectation ends its scope with a count of 0 and has to report
    // that itself.
    const vtest::ExpectWarning warning("VThing: something odd");
}

TEST_CASE("a planted fault turns the test program red and names the test case")
{
    struct Plant {
        const char* name;
        const char* report; // what the output must say besides the test case's name
    };
    // Each name is the rest of a test case name after the prefix; the report text is tied to the
    // wording of the checks above, so changing one of those expressions means changing its row.
    const Plant plants[] = {
        {"use after free", "CHECK( *opaque(number) == 42 ) is NOT correct"},
        {"write after free", "write to a block after it was deleted"},
        {"overrun", "write past the end of a block"},
        {"double delete", "block deleted twice"},
        {"crash", "TEST CASE CRASHED: \"planted: crash\": access violation"},
        {"undefined behaviour", "trap"},
        {"hang", "TEST CASE HUNG"},
        {"failed require", "REQUIRE( nothing != nullptr ) is NOT correct!"},
        {"unexpected warning", "unexpected warning: VThing: something odd"},
        {"expected warning that does not come", "expected 1 warning(s) containing \"VThing: something odd\", got 0"},
    };
    const std::string program = vtest::programPath();
    for (const Plant& plant : plants) {
        const std::string name = std::string(Planted) + plant.name;
        CAPTURE(name);
        // The option --no-skip lifts the skip decorator in the child. The quotes keep names with
        // spaces, and a program path with spaces, in one argument.
        const vtest::ProcessResult result =
            vtest::runProgram(program, "\"" + program + "\" --no-skip --test-case=\"" + name + "\"");
        CHECK(result.started);
        // Even the hanging case must end by its own means, not by the parent's time limit.
        CHECK_FALSE(result.timedOut);
        CHECK(result.exitCode != 0);
        // Both streams are searched, so it does not matter which of them a report is written to.
        const std::string output = result.out + result.err;
        CAPTURE(output);
        CHECK(output.find(name) != std::string::npos);
        CHECK(output.find(plant.report) != std::string::npos);
    }
}

TEST_CASE("expected messages are claimed once each, by type and text, innermost first")
{
    const vtest::ExpectWarning outer("VList::at: Index 3 out of range");
    {
        const vtest::ExpectWarning inner("out of range", vtest::ExpectMessage::AnyNumber);
        // Both warnings contain "out of range" but not "Index 3", so the inner expectation claims
        // them and the outer one stays open.
        vWarning("VList::at: Index %d out of range", 7);
        vWarning("VList::at: Index %d out of range", 8);
        CHECK(inner.seen() == 2);
        CHECK(inner.lastText() == "VList::at: Index 8 out of range");
    }
    const vtest::ExpectFatal fatal("Out of memory");
    velto_check_allocation(true, "tools\\vcstring", 12);
    // The fatal expectation is the innermost now, but it is of another type, so this warning
    // passes it and reaches the outer one.
    vWarning("VList::at: Index %d out of range", 3);
    CHECK(outer.seen() == 1);
}

TEST_CASE("a temporary folder holds files and goes away with its contents")
{
    std::string path;
    {
        const vtest::TempDir folder;
        path = folder.path();
        // The explicit length 9 counts five bytes up to the newline, the 0 byte and "end"; without
        // it the text would stop at the 0.
        CHECK(folder.write("sub\\deeper\\note.txt", std::string("line\n\0end", 9)));
        CHECK(folder.read("sub\\deeper\\note.txt") == std::string("line\n\0end", 9));
        CHECK(folder.read("missing.txt").empty());
    }
    // A separate process looks for the folder after the destructor has run, and exits with 1 if it
    // is still there.
    const vtest::ProcessResult probe =
        vtest::runProgram("C:\\windows\\system32\\cmd.exe", "cmd /c if exist \"" + path + "\" (exit 1) else (exit 0)");
    CHECK(probe.exitCode == 0);
}

TEST_CASE("wait-until returns as soon as the condition holds, and false at the deadline")
{
    int polls = 0;
    CHECK(vtest::waitUntil([&] { return ++polls == 3; }));
    CHECK(polls == 3);
    CHECK_FALSE(vtest::waitUntil([] { return false; }, 50));
}
