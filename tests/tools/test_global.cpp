#include <doctest.h>
#include <vglobal.h>

#include <string>

namespace {

std::string lastMessage;
int lastType = 0;

void recordMessage(int type, const char* text)
{
    lastType = type;
    lastMessage = text;
}

} // namespace

TEST_CASE("a handler receives warnings and fatal messages, and returns control")
{
    const VMsgHandler previous = vInstallMessageHandler(recordMessage);
    vWarning("VThing::do: %d", 5);
    CHECK(lastType == VWarningMsg);
    CHECK(lastMessage == "VThing::do: 5");
    vFatal("gone %s", "now");
    CHECK(lastType == VFatalMsg);
    CHECK(lastMessage == "gone now");
    const bool restoredOurs = vInstallMessageHandler(previous) == recordMessage;
    CHECK(restoredOurs);
}

TEST_CASE("a handler is given at most 511 characters of a long message")
{
    const VMsgHandler previous = vInstallMessageHandler(recordMessage);
    const std::string longName(2000, 'x');
    vWarning("VFile::open: Cannot open %s", longName.c_str());
    CHECK(lastMessage.size() == 511);
    CHECK(lastMessage.rfind("VFile::open: Cannot open xxx", 0) == 0);
    vInstallMessageHandler(previous);
}

TEST_CASE("vSysInfo reports the word size and byte order, and refuses null pointers")
{
    const VMsgHandler previous = vInstallMessageHandler(recordMessage);
    int wordSize = 0;
    bool bigEndian = true;
    CHECK(vSysInfo(&wordSize, &bigEndian));
    CHECK(wordSize == 32);
    CHECK_FALSE(bigEndian);
    CHECK(vSysInfo(&wordSize, &bigEndian));
    CHECK(wordSize == 32);

    lastMessage.clear();
    CHECK_FALSE(vSysInfo(nullptr, &bigEndian));
    CHECK(lastMessage.find("ASSERT: \"wordSize != 0\"") == 0);
    vInstallMessageHandler(previous);
}

TEST_CASE("an allocation check passes silently and reports a failure as fatal")
{
    const VMsgHandler previous = vInstallMessageHandler(recordMessage);
    lastType = 0;
    CHECK(velto_check_allocation(false, "tools\\vcstring", 10));
    CHECK(lastType == 0);
    CHECK(velto_check_allocation(true, "tools\\vcstring", 10));
    CHECK(lastType == VFatalMsg);
    CHECK(lastMessage == "In file tools\\vcstring, line 10: Out of memory");
    vInstallMessageHandler(previous);
}
