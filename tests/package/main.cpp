// A program of a user's project: it includes the application header, so it enters through the toolkit's
// WinMain, and it calls the compression and PNG libraries that linking Velto brings in, so that .ci/run
// can see that they are linked into the program and not imported from DLLs.

#include <vapplication.h>
#include <vstring.h>

#include <png.h>
#include <zlib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    const VString name = VString::fromLatin1(argv[0]);
    std::printf("%s with %d arguments, zlib %s, libpng %s\n", name.toLatin1(), argc - 1, zlibVersion(),
                png_get_libpng_ver(nullptr));
    return 0;
}
