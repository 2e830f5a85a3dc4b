#include "vfiledialog_p.h"

#include <vfileinfo.h>

VFileIconProvider::VFileIconProvider(VObject* parent, const char* name) : VObject(parent, name) {}

const VPixmap* VFileIconProvider::pixmap(const VFileInfo& info)
{
    makeFileDialogVariables();
    if (info.isSymLink())
        return info.isFile() ? symLinkFileIcon : symLinkDirIcon;
    if (info.isDir())
        return closedFolderIcon;
    if (info.isFile())
        return fileIcon;
    return fifo;
}

V_META_OBJECT(VFileIconProvider)
