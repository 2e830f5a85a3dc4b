// Another program on the clipboard, written with the Windows API alone. "clipboard_peer write WHAT" puts a known
// value there; "clipboard_peer read WHAT" prints what is there, bytes as hexadecimal. WHAT is text, unicode,
// bitmap, files or registered. The exit code is 0 on success.

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each run does one job, writing or reading, and ends. Writing builds the bytes of a fixed value,
// copies them into a global block and hands that to the clipboard; reading maps the same word to a
// format, fetches its handle and prints the content to standard output. Both sides register this
// one name, so they get the same format number.
const char* const RegisteredName = "application/x-velto-peer";

// Tries 200 times, 10 ms apart, so gives up after about two seconds. After true, the caller must
// call CloseClipboard on every path, or other programs stay locked out.
bool openClipboard()
{
    // Another program may hold it for a moment.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(10);
    }
    return false;
}

bool put(UINT format, const void* data, std::size_t size)
{
    // SetClipboardData wants movable memory, so the block has to be locked to get a pointer for
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    if (!openClipboard())
        return false;
    EmptyClipboard();
    // Once this succeeds the system owns the block, which is why it is not freed here.
    const bool ok = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    return ok;
}

void printHex(const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        std::printf("%02x", bytes[i]);
    std::printf("\n");
}

// A 2 x 2 picture of 24 bits: red, green (bottom row, as stored first), blue, white (top row).
std::string dib()
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // Pixels are stored blue, green, red, so 0, 0, 255 is red. Two pixels take 6 bytes, and two
    // zero bytes pad each row to the required multiple of 4.
    const unsigned char rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    bytes.append(reinterpret_cast<const char*>(rows), sizeof rows);
    return bytes;
}

std::string dropFiles()
{
    DROPFILES header{};
    // The names start right after the header, at this offset.
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    const wchar_t names[] = L"C:\\a.txt\0C:\\dir\\b c.txt\0";
    // sizeof counts the literal's own terminator too, which after the written \0 gives the empty
    // name that ends the list.
    bytes.append(reinterpret_cast<const char*>(names), sizeof names);
    return bytes;
}

int write(const char* what)
{
    if (!std::strcmp(what, "text"))
        return put(CF_TEXT, "x\r\ny", 5) ? 0 : 1;
    if (!std::strcmp(what, "unicode")) {
        const wchar_t text[] = L"\x00e4\x20acx";
        return put(CF_UNICODETEXT, text, sizeof text) ? 0 : 1;
    }
    if (!std::strcmp(what, "bitmap")) {
        const std::string bytes = dib();
        return put(CF_DIB, bytes.data(), bytes.size()) ? 0 : 1;
    }
    if (!std::strcmp(what, "files")) {
        const std::string bytes = dropFiles();
        return put(CF_HDROP, bytes.data(), bytes.size()) ? 0 : 1;
    }
    // The length 10 takes in the zero byte inside the value but not the literal's terminator.
    if (!std::strcmp(what, "registered"))
        return put(RegisterClipboardFormatA(RegisteredName), "peer\0bytes", 10) ? 0 : 1;
    return 2;
}

int read(const char* what)
{
    UINT format = 0;
    if (!std::strcmp(what, "text"))
        format = CF_TEXT;
    else if (!std::strcmp(what, "unicode"))
        format = CF_UNICODETEXT;
    else if (!std::strcmp(what, "bitmap"))
        format = CF_DIB;
    else if (!std::strcmp(what, "files"))
        format = CF_HDROP;
    else if (!std::strcmp(what, "registered"))
        format = RegisterClipboardFormatA(RegisteredName);
    else
        return 2;
    if (!openClipboard())
        return 3;
    // The clipboard keeps ownership of this handle: it is locked and unlocked here, never freed.
    HANDLE handle = GetClipboardData(format);
    if (!handle) {
        CloseClipboard();
        return 4;
    }
    if (format == CF_HDROP) {
        HDROP drop = static_cast<HDROP>(handle);
        // The index 0xffffffff asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xffffffff, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH];
            const UINT length = DragQueryFileW(drop, i, name, MAX_PATH);
            // The length leaves out the terminator. Each name gets its own line, low byte first,
            // so "C" prints as 4300.
            printHex(name, length * sizeof(wchar_t));
        }
    } else if (format == CF_DIB) {
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(handle));
        std::printf("%ld %ld %u\n", long(header->biWidth), long(header->biHeight), unsigned(header->biBitCount));
        GlobalUnlock(handle);
        // Each pixel as the screen would show it, top row first.
        HDC screen = GetDC(nullptr);
        const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(handle));
        HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
        // A zero biClrUsed means a full table up to 8 bits: 256 entries at 8 bits, so with a
        // 40-byte header the pixels start at 40 + 4 * 256 = 1064. At 24 bits it means no table.
        const DWORD colours = info->bmiHeader.biClrUsed
                                  ? info->bmiHeader.biClrUsed
                                  : (info->bmiHeader.biBitCount <= 8 ? 1u << info->bmiHeader.biBitCount : 0);
        const DWORD masks = info->bmiHeader.biCompression == BI_BITFIELDS ? 3 : 0;
        const char* bits = reinterpret_cast<const char*>(info) + info->bmiHeader.biSize + 4 * (colours + masks);
        // A negative height marks rows stored top first, so the row count is its absolute value.
        SetDIBits(screen, bitmap, 0, UINT(std::labs(info->bmiHeader.biHeight)), bits, info, DIB_RGB_COLORS);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        for (int y = 0; y < std::labs(info->bmiHeader.biHeight); ++y) {
            for (int x = 0; x < info->bmiHeader.biWidth; ++x)
                std::printf("%06lx ", static_cast<unsigned long>(GetPixel(memory, x, y)));
        }
        std::printf("\n");
        // A bitmap can't be deleted while selected into a device context, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        GlobalUnlock(handle);
    } else {
        const void* data = GlobalLock(handle);
        // GlobalSize may exceed the size asked for, so text is cut after its terminator; other
        // formats print the whole block.
        std::size_t size = GlobalSize(handle);
        if (format == CF_TEXT)
            size = std::min(size, std::strlen(static_cast<const char*>(data)) + 1);
        printHex(data, size);
        GlobalUnlock(handle);
    }
    CloseClipboard();
    return 0;
}

} // namespace

// Exit codes: 1 for a failed write, 2 for bad arguments, 3 when the clipboard can't be opened for
// reading, 4 when it lacks the format.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    if (!std::strcmp(argv[1], "write"))
        return write(argv[2]);
    if (!std::strcmp(argv[1], "read"))
        return read(argv[2]);
    return 2;
}
