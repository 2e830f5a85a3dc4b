#include <viodevice.h>

VIODevice::~VIODevice() = default;

void VIODevice::setMode(int mode)
{
    if (mode & ~IoModeMask)
        vWarning("VIODevice::setMode: Specified mode out of range");
    m_flags = (m_flags & ~IoModeMask) | mode;
}

void VIODevice::setState(int state)
{
    if (state & ~IoStateMask)
        vWarning("VIODevice::setState: Specified state out of range");
    m_flags = (m_flags & ~IoStateMask) | state;
}

bool VIODevice::checkAccess(const char* className, const char* what, const char* function, int access) const
{
    if (!isOpen()) {
        vWarning("%s::%s: %s not open", className, function, what);
        return false;
    }
    if ((mode() & access) == 0) {
        vWarning("%s::%s: %s operation not permitted", className, function, access == IoModeRead ? "Read" : "Write");
        return false;
    }
    return true;
}

bool VIODevice::at(int position)
{
    if (uint(position) > size()) {
        vWarning("VIODevice::at: Index %d out of range", position);
        return false;
    }
    m_position = position;
    return true;
}

int VIODevice::at() const { return m_position; }

bool VIODevice::atEnd() const
{
    if (isSequentialAccess() || isTranslated()) {
        // Finding the end means reading; the byte goes straight back, so the test changes nothing.
        VIODevice* self = const_cast<VIODevice*>(this);
        const int byte = self->getch();
        self->ungetch(byte);
        return byte < 0;
    }
    // A position may stand beyond the data (files and buffers accept one), and that is the end too.
    return uint(at()) >= size();
}

int VIODevice::readLine(char* data, uint maximum)
{
    if (maximum == 0)
        return 0;
    const uint end = size();
    if (uint(at()) >= end)
        return 0;
    uint stored = 0;
    char* p = data;
    while (stored < maximum - 1 && uint(at()) < end) {
        // A read that does not deliver its byte (an error, or a translating device that swallowed it)
        // ends the line, so nothing uninitialised is handed out.
        if (readBlock(p, 1) != 1)
            break;
        ++stored;
        if (*p++ == '\n')
            break;
    }
    *p = '\0';
    return int(stored + 1);
}
