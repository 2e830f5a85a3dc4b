#include <doctest.h>
#include <vcstring.h>
#include <vstring.h>

#include <cstring>
#include <cwchar>

#include <windows.h>

TEST_CASE("wide text for Windows calls is the string's UTF-16, terminated on request")
{
    VString s;
    s.fill('w', 256);
    const wchar_t* terminated = velto_win_wide_text(s, true);
    CHECK(std::wcslen(terminated) == 256);
    CHECK(terminated[255] == L'w');

    const VString longer(VString("x").leftJustify(1000, 'y'));
    CHECK(std::wcslen(velto_win_wide_text(longer, true)) == 1000);

    const VString abc("abc");
    CHECK(velto_win_wide_text(abc, false) == reinterpret_cast<const wchar_t*>(abc.unicode()));
    CHECK(velto_win_wide_text(VString(), false) == nullptr);
    CHECK(std::wcscmp(velto_win_wide_text(VString(), true), L"") == 0);

    wchar_t* copy = velto_win_wide_text_copy(VString("copy"));
    CHECK(std::wcscmp(copy, L"copy") == 0);
    delete[] copy;

    CHECK(velto_win_from_wide_text(L"wide") == "wide");
    CHECK(velto_win_from_wide_text(nullptr).isNull());
    CHECK(velto_win_from_wide_text(L"").isEmpty());
    CHECK_FALSE(velto_win_from_wide_text(L"").isNull());
}

TEST_CASE("local 8-bit text goes through the ANSI code page")
{
    CHECK(VString::fromLocal8Bit(nullptr, 0).isNull());
    CHECK(VString::fromLocal8Bit("abcdef", 3) == "abc");
    CHECK(VString::fromLocal8Bit("ab\0cd", 5) == "ab");
    CHECK(VString::fromLocal8Bit("", -1).isEmpty());
    CHECK_FALSE(VString::fromLocal8Bit("", -1).isNull());
    CHECK(VString("plain").toLocal8Bit() == "plain");
    CHECK(VString().toLocal8Bit().isNull());

    // More than the first buffer holds: the conversion is repeated with the size the system asks for.
    VString big;
    big.fill('b', 5000);
    const VCString bytes = big.toLocal8Bit();
    CHECK(bytes.length() == 5000);
    CHECK(bytes.data()[4999] == 'b');

    // A length beyond the string is cut to it; a text given without its terminator keeps its last byte.
    CHECK(velto_win_to_multibyte(VString("abc"), 100) == "abc");
    CHECK(velto_win_to_multibyte(VString("abc"), 2) == "ab");
    CHECK(velto_win_to_multibyte(VString("abc"), 0).isNull());
    CHECK(velto_win_from_multibyte("abc", 3) == "abc");
    CHECK(velto_win_from_multibyte("abc", 4) == "abc");
    CHECK(velto_win_from_multibyte(nullptr, -1).isNull());

    if (GetACP() == 1252) {
        CHECK(VString::fromLocal8Bit("\xe9").at(0) == VChar(ushort(0xe9)));
        CHECK(VString::fromLocal8Bit("\x80").at(0) == VChar(ushort(0x20ac)));
        CHECK(VString(VChar(ushort(0x20ac))).toLocal8Bit() == "\x80");
    }
}

TEST_CASE("local 8-bit text keeps double-byte characters whole under a double-byte code page")
{
    if (GetACP() != 932)
        return;
    // U+3042 HIRAGANA A is 82 A0; U+30A2 KATAKANA A is 83 41, whose trail byte is an 'A'.
    const VString text = VString::fromLocal8Bit("x\x82\xa0\x83\x41y");
    CHECK(text.length() == 4);
    CHECK(text.at(1) == VChar(ushort(0x3042)));
    CHECK(text.at(2) == VChar(ushort(0x30a2)));
    CHECK(text.toLocal8Bit() == "x\x82\xa0\x83\x41y");
    // A length cuts bytes, here before a trail byte.
    CHECK(VString::fromLocal8Bit("x\x82\xa0", 3).length() == 2);
}

TEST_CASE("an 8-bit string made with a size reads no byte past it")
{
    // The text ends where readable memory ends, as another program's dropped data may.
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const DWORD page = system.dwPageSize;
    auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    REQUIRE(pages);
    DWORD old = 0;
    REQUIRE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    static const char uri[] = "file:///a";
    const uint length = sizeof uri - 1;
    char* text = pages + page - length;
    std::memcpy(text, uri, length);
    const VCString line(text, length + 1);
    CHECK(std::strcmp(line.data(), uri) == 0);
    CHECK(line.size() == length + 1);
    CHECK(VCString(text, 4) == "fil");
    VirtualFree(pages, 0, MEM_RELEASE);
}
