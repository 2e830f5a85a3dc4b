#include "vfiledialog_p.h"

#include <vapplication.h>
#include <vdir.h>
#include <vfileinfo.h>
#include <vregexp.h>
#include <vstyle.h>

V_META_OBJECT(VFileDialog)

namespace {

VString* workingDirectory = nullptr;

void forgetWorkingDirectory()
{
    delete workingDirectory;
    workingDirectory = nullptr;
}

// Where a static function starts: a directory as given, else the file it names, "file:" prefix and all left
// for the system dialog to take apart.
void startAt(const VString& startWith)
{
    VString& directory = velto_file_dialog_working_directory();
    if (!startWith.isEmpty()) {
        const VString path = startWith.left(5) == "file:" ? startWith.mid(5) : startWith;
        directory = VFileInfo(path).isDir() ? startWith : path;
    }
    if (directory.isNull())
        directory = VDir::currentPath();
}

} // namespace

VString& velto_file_dialog_working_directory()
{
    if (!workingDirectory) {
        workingDirectory = new VString(VDir::currentPath());
        vAddPostRoutine(forgetWorkingDirectory);
    }
    return *workingDirectory;
}

// The toolkit's own dialog is not there yet, so every look shows the system's dialogs.
VString VFileDialog::getOpenFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    startAt(startWith);
    return velto_win_get_open_file_name(VString(), filter, &velto_file_dialog_working_directory(), parent, name);
}

VString VFileDialog::getSaveFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    startAt(startWith);
    return velto_win_get_save_file_name(VString(), filter, &velto_file_dialog_working_directory(), parent, name);
}

VStringList velto_win_filter_list(const VString& filter)
{
    const VString text = filter.isEmpty() ? VFileDialog::tr("All Files (*.*)") : filter;
    if (text.isEmpty())
        return VStringList();
    const bool byLines = text.find(";;") < 0 && text.find('\n') >= 0;
    return VStringList::split(byLines ? VString("\n") : VString(";;"), text);
}

VString velto_win_extract_pattern(const VString& item)
{
    static const VRegExp parenthesised("([a-zA-Z0-9\\.\\*\\?\\ \\+\\;\\#]*)$");
    int length = 0;
    const int at = parenthesised.match(item, 0, &length);
    const VString pattern = at >= 0 ? item.mid(uint(at + 1), uint(length - 2)) : item;
    VString separated;
    for (uint i = 0; i < pattern.length(); ++i)
        separated += pattern.at(i) == ' ' ? VChar(';') : pattern.at(i);
    return separated;
}

VString velto_win_filter(const VString& filter)
{
    const VChar zero(ushort(0));
    VString block;
    const VStringList items = velto_win_filter_list(filter);
    for (VStringList::ConstIterator it = items.begin(); it != items.end(); ++it) {
        block += *it;
        block += zero;
        block += velto_win_extract_pattern(*it);
        block += zero;
    }
    block += zero;
    return block;
}
