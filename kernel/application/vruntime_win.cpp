// What the compiler's own runtime needs, given in the form the toolkit's programs want. Every program that
// enters through the toolkit's WinMain links this file.
//
// The runtime's thread support makes each lock's semaphore with CreateSemaphoreW, which Windows 98 does
// not provide. It calls through the import slot of that function, so this file fills the slot itself and
// the program imports no CreateSemaphoreW.

#include <windows.h>

int velto_runtime_anchor = 0;

namespace {

using CreateSemaphoreFunction = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);

HANDLE WINAPI createSemaphore(LPSECURITY_ATTRIBUTES security, LONG initial, LONG maximum, LPCWSTR name)
{
    // The runtime's semaphores have no name, and for those the ANSI call is the same call.
    if (!name)
        return CreateSemaphoreA(security, initial, maximum, nullptr);
    const auto wide = reinterpret_cast<CreateSemaphoreFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSemaphoreW")));
    if (!wide) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return nullptr;
    }
    return wide(security, initial, maximum, name);
}

} // namespace

#ifdef _WIN64
#define VELTO_CREATE_SEMAPHORE_SLOT "__imp_CreateSemaphoreW"
#else
#define VELTO_CREATE_SEMAPHORE_SLOT "__imp__CreateSemaphoreW@16"
#endif

extern "C" const CreateSemaphoreFunction velto_create_semaphore_slot asm(VELTO_CREATE_SEMAPHORE_SLOT);
extern "C" const CreateSemaphoreFunction velto_create_semaphore_slot = &createSemaphore;
