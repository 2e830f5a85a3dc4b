#include <doctest.h>
#include <vbitmap.h>
#include <viconset.h>
#include <vimage.h>

#include "paintsurface.h"
#include "vtest.h"

namespace {

VPixmap square(int side, const VColor& color)
{
    VPixmap pm(side, side);
    pm.fill(color);
    return pm;
}

} // namespace

TEST_CASE("icon sets make the other size by scaling and keep what was given")
{
    const PaintSystem system;
    const VIconSet small(square(16, VColor(200, 0, 0)));
    CHECK(small.pixmap(VIconSet::Small, VIconSet::Normal).size() == VSize(16, 16));
    CHECK(small.pixmap(VIconSet::Large, VIconSet::Normal).size() == VSize(24, 24));
    CHECK(small.pixmap(VIconSet::Large, VIconSet::Normal).mask() != nullptr);
    CHECK(small.pixmap().size() == VSize(16, 16));

    const VIconSet large(square(32, VColor(0, 0, 200)));
    CHECK(large.pixmap(VIconSet::Small, VIconSet::Normal).size() == VSize(21, 21));
    CHECK(large.pixmap(VIconSet::Large, VIconSet::Active).size() == VSize(32, 32));

    // The disabled picture is embossed, one pixel larger, with a mask.
    const VIconSet big(square(24, VColor(0, 120, 0)), VIconSet::Large);
    const VPixmap disabled = big.pixmap(VIconSet::Large, VIconSet::Disabled);
    CHECK(disabled.size() == VSize(25, 25));
    CHECK(disabled.mask() != nullptr);

    {
        const vtest::ExpectWarning warning("ASSERT: \"pm\"");
        CHECK(small.pixmap(VIconSet::Small, VIconSet::Mode(7)).isNull());
    }
    CHECK(VIconSet().isNull());
    CHECK(VIconSet().pixmap(VIconSet::Small, VIconSet::Normal).isNull());
}

TEST_CASE("an icon set given only a disabled picture makes no normal one from nothing")
{
    const PaintSystem system;
    VIconSet set;
    set.setPixmap(square(16, VColor(1, 2, 3)), VIconSet::Small, VIconSet::Disabled);
    CHECK_FALSE(set.isNull());
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Normal).isNull());
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Active).isNull());
    CHECK(set.pixmap(VIconSet::Small, VIconSet::Disabled).size() == VSize(16, 16));
}

TEST_CASE("setting a picture drops the made ones and leaves copies of the set alone")
{
    const PaintSystem system;
    VIconSet set(square(16, VColor(255, 0, 0)));
    set.setPixmap(square(16, VColor(0, 0, 255)), VIconSet::Small, VIconSet::Disabled);
    // With the large normal picture made, the large disabled one scales the given small one.
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Normal).size() == VSize(24, 24));
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Disabled).size() == VSize(24, 24));

    const VIconSet copy = set;
    const int before = copy.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber();
    set.setPixmap(square(16, VColor(0, 255, 0)), VIconSet::Small, VIconSet::Normal);
    CHECK(copy.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber() == before);
    CHECK(set.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber() != before);

    {
        const vtest::ExpectWarning warning("VIconSet::setPixmap: invalid size passed");
        set.setPixmap(square(16, white), VIconSet::Automatic, VIconSet::Normal);
    }
    // Requested first, the large disabled picture is embossed from the large normal shape.
    VIconSet fresh(square(16, VColor(255, 0, 0)));
    fresh.setPixmap(square(16, VColor(0, 0, 255)), VIconSet::Small, VIconSet::Disabled);
    CHECK(fresh.pixmap(VIconSet::Large, VIconSet::Disabled).size() == VSize(25, 25));
}
