// The system's small icons for file types, read from the registry's DefaultIcon entries.

#include "vfiledialog_p.h"

#include <vbitmap.h>
#include <vcstring.h>
#include <vfile.h>
#include <vfileinfo.h>
#include <vstringlist.h>

#include <windows.h>
#include <shellapi.h>

#include "../../tools/win/vwinhandle_p.h"

#include <memory>

namespace {

constexpr DWORD FirstQueryBytes = 512;
constexpr int ShellFileIcon = 0;
constexpr int ShellProgramIcon = 2;

// The key \a name under \a parent, open for reading; none where the registry has no such key.
VScopedRegKey openKey(HKEY parent, const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return VScopedRegKey();
    return VScopedRegKey(key);
}

// The text of \a length bytes of a registry value, which need not end in a zero byte.
VString registryText(const char* bytes, DWORD length)
{
    DWORD end = 0;
    while (end < length && bytes[end])
        ++end;
    return VString::fromLatin1(bytes, int(end));
}

} // namespace

VString velto_win_reg_query_default(HKEY key, const char* name)
{
    char buffer[FirstQueryBytes];
    DWORD size = sizeof buffer;
    const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (result == ERROR_SUCCESS)
        return registryText(buffer, size);
    if (result != ERROR_MORE_DATA)
        return VString();
    const std::unique_ptr<char[]> bigger(new char[size + 1]);
    DWORD biggerSize = size + 1;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(bigger.get()), &biggerSize) !=
        ERROR_SUCCESS)
        return VString();
    return registryText(bigger.get(), biggerSize);
}

namespace {

// The small icon \a index of \a file; null when it has none.
HICON smallIcon(const VCString& file, int index)
{
    HICON icon = nullptr;
    const UINT got = ExtractIconExA(file.data(), index, nullptr, &icon, 1);
    if (got == UINT(-1) || got == 0)
        return nullptr;
    return icon;
}

// The icon a DefaultIcon text names: a file, a comma and an index. Without an index the file's first icon.
HICON referencedIcon(const VString& reference)
{
    const VStringList parts = VStringList::split(VString(","), reference);
    if (parts.isEmpty())
        return nullptr;
    auto it = parts.begin();
    const VString file = (*it).collapseWhiteSpace();
    ++it;
    const int index = it == parts.end() ? 0 : (*it).collapseWhiteSpace().toInt();
    return smallIcon(VFile::encodeName(file), index);
}

// Draws \a icon into \a picture on white, masks what stayed white at the edges, and releases the icon.
void render(HICON icon, VPixmap& picture, int w, int h)
{
    const VScopedIcon owned(icon);
    picture.resize(w, h);
    picture.fill(white);
    picture.detach();
    DrawIconEx(picture.handle(), 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    picture.setMask(picture.createHeuristicMask(true));
}

} // namespace

VFileIconProvider* velto_win_create_icon_provider() { return new VWindowsIconProvider; }

VWindowsIconProvider::VWindowsIconProvider(VObject* parent, const char* name) : VFileIconProvider(parent, name)
{
    m_pixw = GetSystemMetrics(SM_CXSMICON);
    m_pixh = GetSystemMetrics(SM_CYSMICON);

    HICON folder = nullptr;
    {
        const VScopedRegKey key = openKey(HKEY_CLASSES_ROOT, "folder\\DefaultIcon");
        if (key)
            folder = referencedIcon(velto_win_reg_query_default(key.get(), nullptr));
    }
    if (folder) {
        render(folder, m_defaultFolder, m_pixw, m_pixh);
        *closedFolderIcon = m_defaultFolder;
    } else {
        m_defaultFolder = *closedFolderIcon;
    }

    const VCString shell("shell32.dll");
    if (HICON file = smallIcon(shell, ShellFileIcon)) {
        render(file, m_defaultFile, m_pixw, m_pixh);
        *fileIcon = m_defaultFile;
    } else {
        m_defaultFile = *fileIcon;
    }
    if (HICON program = smallIcon(shell, ShellProgramIcon))
        render(program, m_defaultExe, m_pixw, m_pixh);
    else
        m_defaultExe = *fileIcon;
}

VWindowsIconProvider::~VWindowsIconProvider() = default;

const VPixmap* VWindowsIconProvider::pixmap(const VFileInfo& info)
{
    const VString extension = info.extension(true).upper();
    const VString keyName = "." + extension;
    if (info.isDir())
        return &m_defaultFolder;

    if (keyName.lower() == ".exe") {
        const VCString program = VFile::encodeName(info.absoluteFilePath());
        const UINT count = ExtractIconExA(program.data(), -1, nullptr, nullptr, 0);
        if (count == 0 || count == UINT(-1))
            return &m_defaultExe;
        if (HICON icon = smallIcon(program, int(count) - 1))
            render(icon, m_pix, m_pixw, m_pixh);
        else
            m_pix = m_defaultExe;
        return &m_pix;
    }

    const auto cached = m_cache.find(extension);
    if (cached != m_cache.end())
        return &*cached;
    // A failed look-up is remembered too, so the registry is asked once per extension.
    const auto remember = [this, &extension](const VPixmap& picture) { return &*m_cache.insert(extension, picture); };
    VString typeName;
    {
        const VScopedRegKey key = openKey(HKEY_CLASSES_ROOT, VCString(keyName.toLatin1()).data());
        if (!key)
            return remember(m_defaultFile);
        typeName = velto_win_reg_query_default(key.get(), nullptr);
    }
    HICON icon = nullptr;
    {
        const VScopedRegKey key = openKey(HKEY_CLASSES_ROOT, VCString((typeName + "\\DefaultIcon").toLatin1()).data());
        if (!key)
            return remember(m_defaultFile);
        icon = referencedIcon(velto_win_reg_query_default(key.get(), nullptr));
    }
    if (icon)
        render(icon, m_pix, m_pixw, m_pixh);
    else
        m_pix = m_defaultFile;
    return remember(m_pix);
}
