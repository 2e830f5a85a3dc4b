// What every MIME source answers the same way. Apart from the factory, so that the readers of MIME data
// compile without it.

#include <vmime.h>

#include <vcstring.h>

VMimeSource::~VMimeSource() = default;

bool VMimeSource::provides(const char* mimeType) const
{
    if (!mimeType)
        return false;
    for (int i = 0; const char* type = format(i); ++i) {
        if (vstricmp(type, mimeType) == 0)
            return true;
    }
    return false;
}
