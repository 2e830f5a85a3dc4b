#include <vapplication.h>
#include <vstring.h>

#include <cstdio>

int main(int argc, char** argv)
{
    const VString name = VString::fromLatin1(argv[0]);
    std::printf("%s with %d arguments\n", name.toLatin1(), argc - 1);
    return 0;
}
