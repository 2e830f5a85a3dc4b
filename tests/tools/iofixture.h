#ifndef IOFIXTURE_H
#define IOFIXTURE_H

// Real files for the device, stream and directory tests, made and inspected with Windows' own calls so that
// the checks do not lean on the code under test.

#include "textunits.h"
#include "vtest.h"

#include <vstring.h>

#include <windows.h>

#include <string>

inline std::wstring wide(const VString& s) { return vtest::units<std::wstring>(s); }

inline VString fromWide(const std::wstring& s) { return vtest::fromUnits(s); }

inline std::string latin1(const VString& s)
{
    std::string out;
    for (uint i = 0; i < s.length(); ++i)
        out += s.at(i).toLatin1();
    return out;
}

inline void writeFile(const VString& path, const std::string& bytes)
{
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

inline std::string readFile(const VString& path)
{
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

/// A folder of its own for one test, removed with everything in it afterwards; paths with '/'.
class TempFolder {
public:
    TempFolder()
    {
        m_path = VString::fromLocal8Bit(m_folder.path().c_str());
        for (uint i = 0; i < m_path.length(); ++i)
            if (m_path.at(i) == '\\')
                m_path[int(i)] = '/';
    }

    const VString& path() const { return m_path; }
    VString file(const VString& name) const { return m_path + "/" + name; }
    VString file(const char* name) const { return file(VString(name)); }

private:
    vtest::TempDir m_folder;
    VString m_path;
};

#endif
