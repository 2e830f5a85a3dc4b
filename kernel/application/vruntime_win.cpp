// What the compiler's own runtime needs, given in the form the toolkit's programs want. Every program that
// enters through the toolkit's WinMain links this file.
//
// The runtime's thread support makes each lock's semaphore with CreateSemaphoreW, which Windows 98 does
// not provide. It calls through the import slot of that function, so this file fills the slot itself and
// the program imports no CreateSemaphoreW.
//
// The toolkit is built without exceptions, so a failure that the C++ library reports by throwing (a
// container grown past its largest size, memory that runs out) can only end the program. The library's
// own reporters would throw first and then find no handler; these end the program at once with the same
// message, and so keep the machinery of throwing, and the name demangler of its last words, out of it.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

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

[[noreturn]] void libraryFailure(const char* what)
{
    std::fprintf(stderr, "The C++ library failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace

#ifdef _WIN64
#define VELTO_CREATE_SEMAPHORE_SLOT "__imp_CreateSemaphoreW"
#else
#define VELTO_CREATE_SEMAPHORE_SLOT "__imp__CreateSemaphoreW@16"
#endif

extern "C" const CreateSemaphoreFunction velto_create_semaphore_slot asm(VELTO_CREATE_SEMAPHORE_SLOT);
extern "C" const CreateSemaphoreFunction velto_create_semaphore_slot = &createSemaphore;

// The whole set that the C++ library defines together: any one left out would bring its own set back.
namespace std {
void __throw_bad_exception() { libraryFailure("std::bad_exception"); }
void __throw_bad_alloc() { libraryFailure("std::bad_alloc"); }
void __throw_bad_array_new_length() { libraryFailure("std::bad_array_new_length"); }
void __throw_bad_cast() { libraryFailure("std::bad_cast"); }
void __throw_bad_typeid() { libraryFailure("std::bad_typeid"); }
void __throw_logic_error(const char* what) { libraryFailure(what); }
void __throw_domain_error(const char* what) { libraryFailure(what); }
void __throw_invalid_argument(const char* what) { libraryFailure(what); }
void __throw_length_error(const char* what) { libraryFailure(what); }
void __throw_out_of_range(const char* what) { libraryFailure(what); }
void __throw_out_of_range_fmt(const char* what, ...) { libraryFailure(what); }
void __throw_runtime_error(const char* what) { libraryFailure(what); }
void __throw_range_error(const char* what) { libraryFailure(what); }
void __throw_overflow_error(const char* what) { libraryFailure(what); }
void __throw_underflow_error(const char* what) { libraryFailure(what); }
} // namespace std

// What std::terminate runs: the library's default would demangle the type of an exception that this
// program never throws.
namespace __gnu_cxx {
void __verbose_terminate_handler() { libraryFailure("std::terminate"); }
} // namespace __gnu_cxx
