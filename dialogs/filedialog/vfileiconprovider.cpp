/*
 * Chooses a file's picture from three facts about it: symbolic link, plain file or directory.
 */
#include "vfiledialog_p.h"

#include <vfileinfo.h>

VFileIconProvider::VFileIconProvider(VObject* parent, const char* name) : VObject(parent, name) {}

const VPixmap* VFileIconProvider::pixmap(const VFileInfo& info)
{
    return velto_file_dialog_kind_picture(info.isSymLink(), info.isFile(), info.isDir());
}

V_META_OBJECT(VFileIconProvider)
