#include <doctest.h>
#include <vbitmap.h>
#include <vcursor.h>
#include <vtest.h>

#include "paintsurface.h"

#include <vector>

#include <windows.h>

namespace {

enum class Pixel { Transparent, Black, White, Inverted };

// A monochrome cursor as Windows holds it: the AND plane above the XOR plane in one bitmap.
struct CursorPicture {
    bool valid = false;
    int width = 0;
    int height = 0;
    POINT hotSpot{0, 0};
    std::vector<unsigned char> bits;
    int rowBytes = 0;

    bool bit(int x, int y) const
    {
        return bits[std::size_t(y) * std::size_t(rowBytes) + std::size_t(x / 8)] & (0x80 >> (x % 8));
    }
    Pixel at(int x, int y) const
    {
        const bool andBit = bit(x, y);
        const bool xorBit = bit(x, y + height);
        if (andBit)
            return xorBit ? Pixel::Inverted : Pixel::Transparent;
        return xorBit ? Pixel::White : Pixel::Black;
    }
};

CursorPicture readCursor(HCURSOR cursor, int size = 32)
{
    CursorPicture picture;
    ICONINFO info{};
    if (!cursor || !GetIconInfo(cursor, &info))
        return picture;
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    picture.width = bitmap.bmWidth;
    picture.height = bitmap.bmHeight / 2;
    picture.hotSpot = {LONG(info.xHotspot), LONG(info.yHotspot)};
    picture.rowBytes = bitmap.bmWidthBytes;
    picture.bits.resize(std::size_t(bitmap.bmWidthBytes) * std::size_t(bitmap.bmHeight));
    GetBitmapBits(info.hbmMask, LONG(picture.bits.size()), picture.bits.data());
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    picture.valid = !info.hbmColor && picture.width == size && picture.height == size;
    return picture;
}

bool handleIsAlive(HCURSOR cursor)
{
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info))
        return false;
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return true;
}

} // namespace

TEST_CASE("standard cursors are Windows' own shapes, shared by their copies")
{
    const struct {
        int shape;
        LPCWSTR id;
    } system[] = {
        {ArrowCursor, IDC_ARROW},     {UpArrowCursor, IDC_UPARROW},    {CrossCursor, IDC_CROSS},
        {WaitCursor, IDC_WAIT},       {IbeamCursor, IDC_IBEAM},        {SizeVerCursor, IDC_SIZENS},
        {SizeHorCursor, IDC_SIZEWE},  {SizeBDiagCursor, IDC_SIZENESW}, {SizeFDiagCursor, IDC_SIZENWSE},
        {SizeAllCursor, IDC_SIZEALL}, {ForbiddenCursor, IDC_NO},
    };
    for (const auto& s : system) {
        CAPTURE(s.shape);
        const VCursor cursor(s.shape);
        CHECK(cursor.shape() == s.shape);
        CHECK(cursor.handle() == LoadCursorW(nullptr, s.id));
    }

    CHECK(VCursor(99).shape() == ArrowCursor);
    CHECK(VCursor(-1).shape() == ArrowCursor);
    CHECK(VCursor().handle() == arrowCursor.handle());
    CHECK(crossCursor.shape() == CrossCursor);
    CHECK(pointingHandCursor.shape() == PointingHandCursor);

    VCursor copy(splitVCursor);
    CHECK(copy.handle() == splitVCursor.handle());
    copy = waitCursor;
    CHECK(copy.shape() == WaitCursor);
    copy = copy;
    CHECK(copy.handle() == LoadCursorW(nullptr, IDC_WAIT));
}

TEST_CASE("the toolkit's drawn cursors: black figures with a white edge on a transparent ground")
{
    const CursorPicture blank = readCursor(VCursor(BlankCursor).handle());
    REQUIRE(blank.valid);
    CHECK(blank.hotSpot.x == 16);
    CHECK(blank.hotSpot.y == 16);
    bool allTransparent = true;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            allTransparent = allTransparent && blank.at(x, y) == Pixel::Transparent;
    }
    CHECK(allTransparent);

    const struct {
        int shape;
        POINT hotSpot;
        struct {
            int x, y;
            Pixel pixel;
        } pixels[8];
    } shapes[] = {
        {SplitVCursor,
         {16, 16},
         {{14, 6, Pixel::Black},
          {17, 22, Pixel::Black},
          {15, 10, Pixel::White},
          {5, 14, Pixel::Black},
          {4, 14, Pixel::White},
          {3, 14, Pixel::Transparent},
          {26, 14, Pixel::Black},
          {20, 3, Pixel::Transparent}}},
        {SplitHCursor,
         {16, 16},
         {{15, 5, Pixel::Black},
          {15, 4, Pixel::White},
          {15, 3, Pixel::Transparent},
          {8, 14, Pixel::Black},
          {22, 17, Pixel::Black},
          {15, 26, Pixel::Black},
          {15, 27, Pixel::White},
          {3, 20, Pixel::Transparent}}},
        {PointingHandCursor,
         {0, 0},
         {{0, 0, Pixel::Black},
          {1, 1, Pixel::White},
          {2, 0, Pixel::White},
          {4, 0, Pixel::Transparent},
          {6, 10, Pixel::White},
          {9, 15, Pixel::Black},
          {20, 20, Pixel::Transparent},
          {31, 0, Pixel::Transparent}}},
    };
    for (const auto& s : shapes) {
        CAPTURE(s.shape);
        const CursorPicture picture = readCursor(VCursor(s.shape).handle());
        REQUIRE(picture.valid);
        CHECK(picture.hotSpot.x == s.hotSpot.x);
        CHECK(picture.hotSpot.y == s.hotSpot.y);
        for (const auto& p : s.pixels) {
            CAPTURE(p.x);
            CAPTURE(p.y);
            CHECK(picture.at(p.x, p.y) == p.pixel);
        }
    }
}

TEST_CASE("only the cursors the toolkit drew are destroyed with their last reference")
{
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR drawn = nullptr;
    {
        VCursor hand(PointingHandCursor);
        drawn = hand.handle();
        REQUIRE(handleIsAlive(drawn));
        // The table lets go of its entries; the copy keeps its data and handle.
        VCursor::cleanupStandard();
        CHECK(handleIsAlive(drawn));
        CHECK(hand.shape() == PointingHandCursor);
    }
    CHECK_FALSE(handleIsAlive(drawn));
    CHECK(handleIsAlive(arrow));
    CHECK(LoadCursorW(nullptr, IDC_ARROW) == arrow);
    CHECK(VCursor(PointingHandCursor).handle() != nullptr);
}

TEST_CASE("a cursor made before the standard table acts as the arrow")
{
    VCursor::cleanupStandard();
    VCursor early;
    CHECK(early.shape() == ArrowCursor);
    CHECK(early.handle() == LoadCursorW(nullptr, IDC_ARROW));
    VCursor copy(early);
    CHECK(copy.handle() == arrowCursor.handle());
}

TEST_CASE("the cursor position is the screen position of the mouse")
{
    SetCursorPos(123, 45);
    const VPoint p = VCursor::pos();
    CHECK(p.x() == 123);
    CHECK(p.y() == 45);
}

TEST_CASE("a bitmap cursor shows the mask's pixels, black where the bitmap is set")
{
    const PaintSystem paintSystem;
    // 16 pixels wide: two bytes a row, least significant bit leftmost.
    uchar bitmapBits[32] = {};
    uchar maskBits[32] = {};
    bitmapBits[5 * 2] = 0x08;      // (3, 5)
    maskBits[5 * 2] = 0x08;        // (3, 5)
    maskBits[12 * 2 + 1] = 0x04;   // (10, 12)
    bitmapBits[14 * 2 + 1] = 0x80; // (15, 14), outside the mask
    const VBitmap bitmap(16, 16, bitmapBits, true);
    const VBitmap mask(16, 16, maskBits, true);
    const VCursor cursor(bitmap, mask);
    CHECK(cursor.shape() == BitmapCursor);
    const CursorPicture picture = readCursor(cursor.handle(), 16);
    REQUIRE(picture.valid);
    CHECK(picture.hotSpot.x == 8);
    CHECK(picture.hotSpot.y == 8);
    CHECK(picture.at(3, 5) == Pixel::Black);
    CHECK(picture.at(10, 12) == Pixel::White);
    CHECK(picture.at(15, 14) == Pixel::Inverted);
    CHECK(picture.at(4, 5) == Pixel::Transparent);
    CHECK(picture.at(11, 12) == Pixel::Transparent);

    const CursorPicture placed = readCursor(VCursor(bitmap, mask, 3, 5).handle(), 16);
    REQUIRE(placed.valid);
    CHECK(placed.hotSpot.x == 3);
    CHECK(placed.hotSpot.y == 5);
}

TEST_CASE("a bitmap cursor needs two 1-bit bitmaps of one size")
{
    const PaintSystem paintSystem;
    const VBitmap small(16, 16, true);
    const VBitmap large(32, 32, true);
    {
        vtest::ExpectWarning warning("VCursor: Cannot create bitmap cursor; invalid bitmap(s)");
        const VCursor cursor(small, large);
        CHECK(cursor.shape() == ArrowCursor);
        CHECK(cursor.handle() == LoadCursorW(nullptr, IDC_ARROW));
    }
    {
        vtest::ExpectWarning warning("VCursor: Cannot create bitmap cursor; invalid bitmap(s)");
        const VCursor cursor(small, VBitmap());
        CHECK(cursor.shape() == ArrowCursor);
    }
}

TEST_CASE("a cursor that cannot be made is warned about once and not asked for at every use")
{
    const PaintSystem paintSystem;
    const VBitmap bitmap(16, 16, true);
    const vtest::FailingCursorCreation failing;
    const VCursor cursor(bitmap, bitmap);
    const VCursor copy(cursor);
    {
        const vtest::ExpectWarning warning("Windows handle owner: null cursor");
        CHECK(cursor.handle() == nullptr);
        CHECK(cursor.handle() == nullptr);
        CHECK(copy.handle() == nullptr);
    }
    CHECK(failing.calls() == 1);
}
