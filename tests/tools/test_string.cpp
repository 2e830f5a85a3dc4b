#include <doctest.h>
#include <vstring.h>

TEST_CASE("a default string is null and one made from empty text is empty but not null")
{
    CHECK(VString().isNull());
    CHECK(VString(static_cast<const char*>(nullptr)).isNull());
    CHECK_FALSE(VString("").isNull());
    CHECK(VString("").isEmpty());
    CHECK(VString::null.isNull());
}
