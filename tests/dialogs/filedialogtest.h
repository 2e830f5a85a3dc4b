#ifndef FILEDIALOGTEST_H
#define FILEDIALOGTEST_H

// What the file dialog's tests share: folders of real files with awkward names, the dialog's parts found by their
// names, waiting for a listing, and a user who answers the message boxes that come up.

#include <vapplication.h>
#include <vcombobox.h>
#include <vcstring.h>
#include <vfile.h>
#include <vfiledialog.h>
#include <vlineedit.h>
#include <vmessagebox.h>
#include <vmotifstyle.h>
#include <vobjectlist.h>
#include <vpushbutton.h>
#include <vtimer.h>
#include <vtoolbutton.h>
#include <vwindowsstyle.h>

#include "messageboxready.h"
#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace fdtest {

/// The Greek name the tests use; on Windows 95 and 98 one of the code page's letters that sorts at its place.
inline const char* greekName() { return vtest::spelledName("Ωμέγα.txt", "Ærø.txt"); }

/// Only Windows 2000 and later have the back button.
inline bool hasBackButton() { return VApplication::windowsVersion() == 32; }

inline std::string utf8(const VString& s)
{
    const VCString bytes = s.toUtf8();
    return bytes.data() ? bytes.data() : "";
}

inline VString fromUtf8(const std::string& s) { return VString::fromUtf8(s.c_str()); }

inline std::wstring wide(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, out.data(), n);
    return out;
}

inline std::u16string u16(const std::string& s)
{
    const std::wstring w = wide(s);
    return std::u16string(w.begin(), w.end());
}

/// A temporary folder whose files hold their own names (in UTF-8), so that reading back a chosen path shows which
/// file it names. Names are UTF-8; subfolders are separated by '/'.
class Folder {
public:
    std::string path() const { return m_dir.path(); }
    VString dir() const { return fromUtf8(m_dir.path()); }
    std::string at(const std::string& name) const
    {
        std::string p = m_dir.path() + "\\" + name;
        for (char& c : p) {
            if (c == '/')
                c = '\\';
        }
        return p;
    }
    bool file(const std::string& name, std::size_t size = std::string::npos) const
    {
        const std::string content = size == std::string::npos ? name : std::string(size, 'x');
        const HANDLE h = CreateFileW(wide(at(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool ok =
            WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr) && written == content.size();
        CloseHandle(h);
        return ok;
    }
    bool folder(const std::string& name) const { return CreateDirectoryW(wide(at(name)).c_str(), nullptr); }
    bool exists(const std::string& name) const
    {
        return GetFileAttributesW(wide(at(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    vtest::TempDir m_dir;
};

/// What the file at \a path holds, read through the toolkit's own file class; empty when it cannot be read.
inline std::string contentOf(const VString& path)
{
    VFile file(path);
    if (!file.open(IoModeRead))
        return "";
    std::string bytes(file.size(), '\0');
    const int got = file.readBlock(bytes.data(), uint(bytes.size()));
    bytes.resize(got > 0 ? std::size_t(got) : 0);
    return bytes;
}

template <class T>
T* child(VObject* parent, const char* className, const char* name = nullptr)
{
    VObjectList* list = parent->queryList(className, name);
    VObject* found = list->first();
    delete list;
    return static_cast<T*>(found);
}

/// A dialog made directly, shown under the Motif look (the static functions would show the system's dialog under
/// the Windows one), with its parts at hand. The look goes back to Windows with the dialog.
struct Dialog {
    explicit Dialog(const VString& start = VString(), const VString& filter = VString())
    {
        vtest::application();
        VApplication::setStyle(new VMotifStyle);
        dialog = new VFileDialog(start, filter, nullptr, "file dialog", false);
        list = child<VFileListBox>(dialog, "VFileListBox");
        detail = child<VFileListView>(dialog, "VFileListView");
        name = child<VLineEdit>(dialog, "VLineEdit", "name/filter editor");
        ok = child<VPushButton>(dialog, "VPushButton", "OK");
        cancel = child<VPushButton>(dialog, "VPushButton", "Cancel");
        types = child<VComboBox>(dialog, "VComboBox", "file types");
        paths = child<VComboBox>(dialog, "VComboBox", "directory history/editor");
        back = child<VToolButton>(dialog, "VToolButton", "go back");
        up = child<VToolButton>(dialog, "VToolButton", "cd to parent");
        // The view is remembered from the last dialog accepted; each test starts in the list box.
        dialog->setViewMode(VFileDialog::List);
    }
    ~Dialog()
    {
        delete dialog;
        VApplication::setStyle(new VWindowsStyle);
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    /// Shown large enough for every entry of the tests' folders to be in sight.
    void show()
    {
        dialog->resize(900, 600);
        dialog->show();
        vtest::waitUntil([this] { return dialog->isVisible() && list->isVisible(); });
    }

    /// The names the list box shows, in order, as UTF-8.
    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        for (VListBoxItem* item = list->firstItem(); item; item = item->next())
            names.push_back(utf8(item->text()));
        return names;
    }
    /// The names of the detail view's rows, in order.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> names;
        for (VListViewItem* item = detail->firstChild(); item; item = item->nextSibling())
            names.push_back(utf8(item->text(0)));
        return names;
    }
    bool waitListed(const std::vector<std::string>& expected, int timeoutMs = vtest::DefaultWaitMs) const
    {
        return vtest::waitUntil([&] { return listed() == expected; }, timeoutMs);
    }

    VListBoxItem* entry(const std::string& text) const
    {
        for (VListBoxItem* item = list->firstItem(); item; item = item->next()) {
            if (utf8(item->text()) == text)
                return item;
        }
        return nullptr;
    }
    VListViewItem* row(const std::string& text) const
    {
        for (VListViewItem* item = detail->firstChild(); item; item = item->nextSibling()) {
            if (utf8(item->text(0)) == text)
                return item;
        }
        return nullptr;
    }

    /// Clicks (or double-clicks) the list box entry \a text with the mouse; false when it is not shown.
    bool clickEntry(const std::string& text, bool twice = false, int modifiers = vtest::NoModifier) const
    {
        VListBoxItem* item = entry(text);
        return item && clickAt(
                           list->viewport(), [&] { return list->itemRect(item); }, 10, twice, modifiers);
    }
    /// The same for the detail view's row \a text, in its name column.
    bool clickRow(const std::string& text, bool twice = false, int modifiers = vtest::NoModifier) const
    {
        VListViewItem* item = row(text);
        return item && clickAt(
                           detail->viewport(), [&] { return detail->itemRect(item); }, 24, twice, modifiers);
    }
    // Views lay their items out when they next paint, so the place is asked for until there is one.
    static bool clickAt(VWidget* viewport, const std::function<VRect()>& place, int x, bool twice, int modifiers)
    {
        if (!vtest::waitUntil([&] { return place().isValid(); }))
            return false;
        const VRect r = place();
        const int y = r.y() + r.height() / 2;
        if (twice)
            vtest::mouseDoubleClick(viewport->winId(), vtest::LeftButton, r.x() + x, y, modifiers);
        else
            vtest::mouseClick(viewport->winId(), vtest::LeftButton, r.x() + x, y, modifiers);
        return true;
    }

    /// Types \a text (UTF-8) into the name field, replacing what it holds.
    void type(const std::string& text) const
    {
        name->setFocus();
        name->selectAll();
        vtest::keyClick(name->winId(), VK_DELETE);
        vtest::typeText(name->winId(), u16(text));
    }
    void pressReturn() const { vtest::keyClick(name->winId(), VK_RETURN); }
    void clickOk() const { vtest::mouseClick(ok->winId(), vtest::LeftButton, 5, 5); }

    VFileDialog* dialog = nullptr;
    VFileListBox* list = nullptr;
    VFileListView* detail = nullptr;
    VLineEdit* name = nullptr;
    VPushButton* ok = nullptr;
    VPushButton* cancel = nullptr;
    VComboBox* types = nullptr;
    VComboBox* paths = nullptr;
    VToolButton* back = nullptr;
    VToolButton* up = nullptr;
};

/// Answers each message box that opens by pressing Return in it, and counts them and their texts.
class BoxAnswerer : public VObject {
    V_OBJECT(BoxAnswerer, VObject)
public:
    BoxAnswerer() : m_timer(new VTimer(this))
    {
        messageBoxReady();
        connect(m_timer, SIGNAL(timeout()), this, SLOT(look()));
        m_timer->start(20);
    }

    int count() const { return m_count; }
    const std::vector<std::string>& captions() const { return m_captions; }

    // Slots
    void look()
    {
        VWidget* modal = VApplication::activeModalWidget();
        if (!modal || !modal->inherits("VMessageBox") || modal == m_answered || !modal->isVisible())
            return;
        ++m_count;
        m_captions.push_back(utf8(modal->caption()));
        VWidget* focus = modal->focusWidget();
        vtest::keyClick(focus ? focus->winId() : modal->winId(), VK_RETURN);
        // A box that is still up is not counted twice.
        m_answered = modal->isVisible() ? modal : nullptr;
    }

private:
    VTimer* m_timer;
    VWidget* m_answered = nullptr;
    int m_count = 0;
    std::vector<std::string> m_captions;
};

} // namespace fdtest

#endif
