// What URLs ask of the file system: the directory-path cleaning, and existing local entries resolved to their
// canonical paths.

#include "vurl_p.h"

#include <vdir.h>
#include <vfileinfo.h>

namespace {

VString withFinalSlash(const VString& path)
{
    return !path.isEmpty() && path.at(path.length() - 1) == '/' ? path : path + "/";
}

} // namespace

VString velto_url_clean_dir_path(const VString& path) { return VDir::cleanPath(path); }

VString velto_url_local_path(const VString& path)
{
    const VFileInfo info(path);
    if (!info.exists())
        return path;
    // A path the file system cannot resolve is used as it stands rather than reduced to its root.
    const VString canonical = VDir(info.isDir() ? path : info.dirPath()).canonicalPath();
    if (canonical.isNull())
        return path;
    const VString directory = withFinalSlash(VDir::cleanPath(canonical));
    return info.isDir() ? directory : directory + info.fileName();
}
