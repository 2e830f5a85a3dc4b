/*
 * Gives a test a folder of its own under the system's temporary path and removes it, contents
 * included, when the object dies. The constructor settles m_path; filePath, write and read build
 * on it, so the names they take are relative to that folder. The destructor hands the path in wide
 * characters to removeTree, which empties a folder before removing it.
 */
#include "vtest.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace {

// Goes up with every name tried, so objects in one process get different numbers; the process id
// in the name keeps parallel runs apart.
std::atomic<int> folderCount{0};

void removeTree(const std::wstring& path)
{
    // Wide calls, so that files named outside the ANSI code page go too.
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring full = path + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(full);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute goes first.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(find, &entry));
        // An open search handle would keep the directory from going away below.
        FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

vtest::TempDir::TempDir()
{
    char base[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof base, base);
    std::string root(base, length);
    // GetTempPathA ends its answer with a backslash, and the name below brings its own.
    while (!root.empty() && (root.back() == '\\' || root.back() == '/'))
        root.pop_back();
    for (;;) {
        char name[64];
        std::snprintf(name, sizeof name, "\\velto-test-%lu-%d", GetCurrentProcessId(), ++folderCount);
        m_path = root + name;
        if (CreateDirectoryA(m_path.c_str(), nullptr))
            return;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

vtest::TempDir::~TempDir()
{
    wchar_t path[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, m_path.c_str(), -1, path, MAX_PATH);
    removeTree(path);
}

std::string vtest::TempDir::filePath(std::string_view name) const { return m_path + "\\" + std::string(name); }

bool vtest::TempDir::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = filePath(name);
    // CreateDirectoryA makes one level at a time, so the folders are made from the outermost in:
    // for a\b\c.txt first a, then a\b. The call fails harmlessly for a folder that exists.
    for (std::size_t slash = path.find('\\', m_path.size() + 1); slash != std::string::npos;
         slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing writes out what is still buffered, so an error may show only here. It stands first
    // so that the file is closed after a short write too.
    return std::fclose(file) == 0 && written;
}

std::string vtest::TempDir::read(std::string_view name) const
{
    std::string content;
    FILE* file = std::fopen(filePath(name).c_str(), "rb");
    if (!file)
        return content;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        content.append(buffer, got);
    std::fclose(file);
    return content;
}
