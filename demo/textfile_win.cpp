#include "textfile.h"

#include <vapplication.h>
#include <vdir.h>
#include <vfile.h>

#include <windows.h>

#include <memory>

namespace {

// VApplication::windowsVersion() of NT 4; NT 5 and later answer more.
constexpr int FirstNTVersion = 16;

using MoveFileExFunction = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);

// Windows 95 may lack the export altogether, and a missing import would keep the program from starting: the
// function is looked up when it is first needed.
MoveFileExFunction moveFileEx()
{
    static const auto function = reinterpret_cast<MoveFileExFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExW")));
    return function;
}

// NT moves a file over another in one step, so the old name never stands empty.
bool moveOver(MoveFileExFunction move, const VString& from, const VString& to)
{
    const std::unique_ptr<wchar_t[]> source(velto_win_wide_text_copy(VDir::nativeSeparators(from)));
    const std::unique_ptr<wchar_t[]> target(velto_win_wide_text_copy(VDir::nativeSeparators(to)));
    return move(source.get(), target.get(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Windows 95 and 98 move no file over another: the old one steps aside under a name of its own until the new one
// stands in its place, and comes back when that fails.
bool moveAside(const VString& from, const VString& to)
{
    VDir here;
    if (!VFile::exists(to))
        return here.rename(from, to);
    const VString aside = unusedNameBeside(to, ".old");
    if (!here.rename(to, aside))
        return false;
    if (!here.rename(from, to)) {
        here.rename(aside, to);
        return false;
    }
    VFile::remove(aside);
    return true;
}

} // namespace

bool replaceFile(const VString& from, const VString& to)
{
    // On Windows 95 and 98 the wide function is at most a stub that fails.
    if (VApplication::windowsVersion() >= FirstNTVersion)
        if (const MoveFileExFunction move = moveFileEx())
            return moveOver(move, from, to);
    return moveAside(from, to);
}
