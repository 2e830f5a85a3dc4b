#ifndef VCHECKEDNEW_P_H
#define VCHECKEDNEW_P_H

#include <vglobal.h>

#include <memory>
#include <new>
#include <utility>

// The kernel's checked allocations. A failure is reported as out of memory for the source name given (such as
// "kernel\vobject") and the caller's line; the result is then null, which the caller survives where the message
// handler lets the program go on.

template <typename T, typename... Args>
T* velto_checked_new(const char* source, int line, Args&&... args)
{
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    velto_check_allocation(made == nullptr, source, line);
    return made;
}

template <typename T, typename... Args>
std::unique_ptr<T> velto_checked_unique(const char* source, int line, Args&&... args)
{
    return std::unique_ptr<T>(velto_checked_new<T>(source, line, std::forward<Args>(args)...));
}

#endif
