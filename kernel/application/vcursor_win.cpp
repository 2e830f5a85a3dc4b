// Cursors: shared data, the table of standard shapes and the toolkit's own drawn shapes.
//
// Windows' own cursors (LoadCursor) are shared system objects and are never destroyed; only the cursors made
// here with CreateCursor are.

#include "vapplication_p.h"
#include "vcursor_p.h"
#include "ventry_p.h"

#include "../../tools/win/vwincalls_p.h"

#include <vapplication.h>
#include <vcursor.h>

#include <vector>

#include <windows.h>

// Keeps cursors as reference-counted shared data and makes a Windows handle only when one is first
// asked for. A table holds one data block per standard shape: initializeStandard fills it on first
// use, the constructors share its blocks by raising their counts, and cleanupStandard gives up the
// table's own references. handle() goes through update(), which either loads a system cursor or
// draws planes for CreateCursor. A cursor without data is allowed and acts as the arrow. The
// counts are plain integers without locking, so cursors sharing data must not be copied or
// destroyed on several threads at once.
struct VCursorTable {
    static constexpr int Size = LastCursor + 1;
    // Constant-initialised, so that the entries (and the references to them) are usable before any constructor
    // runs; each holds no data until initializeStandard.
    static constinit VCursor entries[Size];
    static bool initialized;

    static VCursorData* data(const VCursor& cursor) { return cursor.d; }
    // Overwrites the pointer without touching a count: the caller releases the old data and passes
    // a reference that the cursor then owns.
    static void setData(VCursor& cursor, VCursorData* data) { cursor.d = data; }
};

// A new shape needs one more Unset here; an element left out would take the default constructor,
// which cannot run at compile time, and constinit would reject the table.
constinit VCursor VCursorTable::entries[VCursorTable::Size] = {
    VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()),
    VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()),
    VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset()),
    VCursor(VCursor::Unset()), VCursor(VCursor::Unset()), VCursor(VCursor::Unset())};
bool VCursorTable::initialized = false;

// These names refer to table slots, not to the data in them, so they stay valid while the slots
// are filled, emptied and filled again.
const VCursor& arrowCursor = VCursorTable::entries[ArrowCursor];
const VCursor& upArrowCursor = VCursorTable::entries[UpArrowCursor];
const VCursor& crossCursor = VCursorTable::entries[CrossCursor];
const VCursor& waitCursor = VCursorTable::entries[WaitCursor];
const VCursor& ibeamCursor = VCursorTable::entries[IbeamCursor];
const VCursor& sizeVerCursor = VCursorTable::entries[SizeVerCursor];
const VCursor& sizeHorCursor = VCursorTable::entries[SizeHorCursor];
const VCursor& sizeBDiagCursor = VCursorTable::entries[SizeBDiagCursor];
const VCursor& sizeFDiagCursor = VCursorTable::entries[SizeFDiagCursor];
const VCursor& sizeAllCursor = VCursorTable::entries[SizeAllCursor];
const VCursor& blankCursor = VCursorTable::entries[BlankCursor];
const VCursor& splitVCursor = VCursorTable::entries[SplitVCursor];
const VCursor& splitHCursor = VCursorTable::entries[SplitHCursor];
const VCursor& pointingHandCursor = VCursorTable::entries[PointingHandCursor];
const VCursor& forbiddenCursor = VCursorTable::entries[ForbiddenCursor];

namespace {

LPCWSTR systemCursorId(int shape)
{
    switch (shape) {
    case ArrowCursor:
        return IDC_ARROW;
    case UpArrowCursor:
        return IDC_UPARROW;
    case CrossCursor:
        return IDC_CROSS;
    case WaitCursor:
        return IDC_WAIT;
    case IbeamCursor:
        return IDC_IBEAM;
    case SizeVerCursor:
        return IDC_SIZENS;
    case SizeHorCursor:
        return IDC_SIZEWE;
    case SizeBDiagCursor:
        return IDC_SIZENESW;
    case SizeFDiagCursor:
        return IDC_SIZENWSE;
    case SizeAllCursor:
        return IDC_SIZEALL;
    case ForbiddenCursor:
        return IDC_NO;
    // The shapes drawn here and those outside the standard range get null, which sends update() on
    // to the planes.
    default:
        return nullptr;
    }
}

// The drawn shapes, 32 x 32 with the picture at the top left: '#' is black, '.' white, ' ' transparent. Each gets
// a one-pixel white edge around its black and white pixels, so that it shows on any background.
constexpr int DrawnSize = 32;

// clang-format off
constexpr const char* splitVPicture[] = {
    "", "", "", "", "", "",
    "              #  #",
    "              #  #",
    "              #  #",
    "              #  #",
    "         #    #  #    #",
    "        ##    #  #    ##",
    "       ###    #  #    ###",
    "      ####    #  #    ####",
    "     ######################",
    "      ####    #  #    ####",
    "       ###    #  #    ###",
    "        ##    #  #    ##",
    "         #    #  #    #",
    "              #  #",
    "              #  #",
    "              #  #",
    "              #  #",
};

// The two bars are rows 14 and 17, so the hot spot at row 16 lies between them.
constexpr const char* splitHPicture[] = {
    "", "", "", "", "",
    "               #",
    "              ###",
    "             #####",
    "            #######",
    "           #########",
    "               #",
    "               #",
    "               #",
    "               #",
    "        ###############",
    "               #",
    "               #",
    "        ###############",
    "               #",
    "               #",
    "               #",
    "               #",
    "           #########",
    "            #######",
    "             #####",
    "              ###",
    "               #",
};

constexpr const char* pointingHandPicture[] = {
    "##",
    "#.#",
    "#..#",
    " #..#",
    "  #..#",
    "   #..###",
    "    #....##",
    "   ##.#...##",
    "  #..#.#...##",
    "  #...#.#...#",
    "   #.......#.#",
    "    #........#",
    "     #.......#",
    "      #.....#",
    "       #...#",
    "        ###",
};
// clang-format on

struct Picture {
    // Rows may stop at their last pixel; whatever lies to the right of a row's end or below the
    // last row counts as transparent.
    const char* const* rows;
    int count;
    VPoint hotSpot;
};

// N is deduced from the array, so the row count cannot disagree with the picture.
template <int N>
constexpr Picture picture(const char* const (&rows)[N], VPoint hotSpot)
{
    return {rows, N, hotSpot};
}

bool hasPixel(const Picture& p, int x, int y)
{
    if (y < 0 || y >= p.count || x < 0)
        return false;
    const char* row = p.rows[y];
    // Walks up to x instead of indexing at once, because rows differ in length: for "##" and x = 5
    // it stops at the terminator, at index 2.
    for (int i = 0; i < x; ++i) {
        if (!row[i])
            return false;
    }
    return row[x] == '#' || row[x] == '.';
}

// hasPixel must come first: it proves that the row reaches x before the row is indexed.
bool isBlack(const Picture& p, int x, int y) { return hasPixel(p, x, y) && p.rows[y][x] == '#'; }

// The pixel itself is among the nine tested, so this holds for the picture as well as for the ring
// around it.
bool inEdge(const Picture& p, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (hasPixel(p, x + dx, y + dy))
                return true;
        }
    }
    return false;
}

// Fills the data of a drawn shape with its CreateCursor planes: rows of 16-bit words, most significant bit left.
void drawShape(VCursorData* data, const Picture* p)
{
    VCursorPlanes planes(DrawnSize, DrawnSize);
    for (int y = 0; y < DrawnSize; ++y) {
        for (int x = 0; x < DrawnSize; ++x) {
            // Whatever is in the edge but not black turns white, both '.' and the blank ring. In
            // the hand's top row "##", x = 2 is blank but touches the black pixel at x = 1, so it
            // is white. Without a picture nothing is set and the cursor stays invisible.
            if (p && inEdge(*p, x, y))
                planes.set(x, y, isBlack(*p, x, y) ? VCursorPlanes::Black : VCursorPlanes::White);
        }
    }
    data->planes = std::move(planes);
    data->hotSpot = p ? p->hotSpot : VPoint(DrawnSize / 2, DrawnSize / 2);
}

void makeDrawnShape(VCursorData* data)
{
    static constexpr Picture splitV = picture(splitVPicture, VPoint(16, 16));
    static constexpr Picture splitH = picture(splitHPicture, VPoint(16, 16));
    // The fingertip is the top left pixel, hence the hot spot; the white edge that would lie above
    // and left of it falls outside the square.
    static constexpr Picture hand = picture(pointingHandPicture, VPoint(0, 0));
    switch (data->shape) {
    case BlankCursor:
        drawShape(data, nullptr);
        break;
    case SplitVCursor:
        drawShape(data, &splitV);
        break;
    case SplitHCursor:
        drawShape(data, &splitH);
        break;
    case PointingHandCursor:
        drawShape(data, &hand);
        break;
    default:
        break;
    }
}

// Gives up one reference. The last one deletes the data and its handle member with it.
void release(VCursorData* data)
{
    if (!data || --data->count > 0)
        return;
    delete data;
}

} // namespace

// ---- Planes ----

VCursorPlanes::VCursorPlanes(int w, int h) : width(w), height(h), rowBytes((w + 15) / 16 * 2)
{
    // Transparent: the AND plane keeps the screen, the XOR plane leaves it.
    andPlane.assign(std::size_t(rowBytes) * std::size_t(h), 0xff);
    // Both planes have the same layout, so one index serves both in set(). Rows are padded to
    // whole words: 32 pixels take 4 bytes, and so do 17.
    xorPlane.assign(std::size_t(rowBytes) * std::size_t(h), 0x00);
}

// The coordinates are not checked; they must lie within width and height.
void VCursorPlanes::set(int x, int y, Pixel pixel)
{
    // With 4 bytes a row, x = 10 and y = 3 give byte 3 * 4 + 1 = 13 and bit 0x80 >> 2 = 0x20.
    const std::size_t index = std::size_t(y) * std::size_t(rowBytes) + std::size_t(x / 8);
    const uchar bit = uchar(0x80 >> (x % 8));
    // Windows ANDs the screen with the first plane, then XORs the second: 0 and 0 give black, 0
    // and 1 white, 1 and 0 the screen, 1 and 1 its inverse. Each case writes both bits, so a pixel
    // can be set again whatever it held.
    switch (pixel) {
    case Transparent:
        andPlane[index] |= bit;
        xorPlane[index] &= uchar(~bit);
        break;
    case Black:
        andPlane[index] &= uchar(~bit);
        xorPlane[index] &= uchar(~bit);
        break;
    case White:
        andPlane[index] &= uchar(~bit);
        xorPlane[index] |= bit;
        break;
    case Inverted:
        andPlane[index] |= bit;
        xorPlane[index] |= bit;
        break;
    }
}

// ---- Standard table ----

void VCursor::initializeStandard()
{
    if (VCursorTable::initialized)
        return;
    for (int shape = 0; shape < VCursorTable::Size; ++shape) {
        // The count starts at 1, which is the table's own reference; standard data therefore
        // outlives the cursors that share it until cleanupStandard.
        auto* data = new VCursorData;
        data->shape = shape;
        VCursorTable::setData(VCursorTable::entries[shape], data);
    }
    VCursorTable::initialized = true;
    vAddPostRoutine(cleanupStandard);
}

// Data still shared by other cursors survives this with a lower count. As the flag is cleared, a
// later use fills the table afresh and registers the clean-up again.
void VCursor::cleanupStandard()
{
    if (!VCursorTable::initialized)
        return;
    for (VCursor& entry : VCursorTable::entries) {
        release(VCursorTable::data(entry));
        // The entries are static objects with destructors that run at exit; a pointer left here
        // would be released a second time.
        VCursorTable::setData(entry, nullptr);
    }
    VCursorTable::initialized = false;
}

VCursorData* velto_new_cursor_data(int shape)
{
    auto* data = new VCursorData;
    data->shape = shape;
    return data;
}

void velto_adopt_cursor_data(VCursor& cursor, VCursorData* data)
{
    release(VCursorTable::data(cursor));
    VCursorTable::setData(cursor, data);
}

// ---- The cursor value ----

VCursor::VCursor() : d(nullptr)
{
    // Before the application starts and before any cursor is used there is no table to share the arrow of; such a
    // cursor acts as the arrow all the same.
    if (!VCursorTable::initialized && !velto_app)
        return;
    initializeStandard();
    d = VCursorTable::data(arrowCursor);
    ++d->count;
}

VCursor::VCursor(int shape) : d(nullptr)
{
    initializeStandard();
    // An unknown shape, such as -1, becomes the arrow, which also keeps the table index in range.
    if (shape < ArrowCursor || shape > LastCursor)
        shape = ArrowCursor;
    d = VCursorTable::data(VCursorTable::entries[shape]);
    ++d->count;
}

VCursor::VCursor(const VCursor& cursor) : d(nullptr)
{
    // Must come before cursor.d is read: the source may be a table entry such as waitCursor, which
    // is still empty before the first use, and its copy would then act as the arrow.
    initializeStandard();
    d = cursor.d;
    if (d)
        ++d->count;
}

VCursor& VCursor::operator=(const VCursor& cursor)
{
    initializeStandard();
    // Raised before the old data is released, so that assigning a cursor to itself takes a count
    // of 1 to 2 and back instead of deleting the data.
    if (cursor.d)
        ++cursor.d->count;
    release(d);
    d = cursor.d;
    return *this;
}

VCursor::~VCursor() { release(d); }

int VCursor::shape() const
{
    initializeStandard();
    return d ? d->shape : int(ArrowCursor);
}

HCURSOR VCursor::handle() const
{
    initializeStandard();
    // Ends after one step, since the arrow's entry has data once the table is filled.
    if (!d)
        return arrowCursor.handle();
    if (!d->handle)
        update();
    // Null if the handle could not be made. The shared data keeps ownership, so callers must not
    // destroy it.
    return d->handle.get();
}

// Const because only the shared data changes; the handle made here serves every cursor that shares
// it.
void VCursor::update() const
{
    initializeStandard();
    if (!d || d->handle || d->triedHandle)
        return;
    // Set before the attempt, so that each way out below leaves it set.
    d->triedHandle = true;
    if (const LPCWSTR id = systemCursorId(d->shape)) {
        d->handle = VCursorHandle::shared(VWin::loadSystemCursor(id));
        return;
    }
    // Relies on the drawn shapes being consecutive in the enumeration.
    if (d->shape >= BlankCursor && d->shape <= PointingHandCursor && d->planes.andPlane.empty())
        makeDrawnShape(d);
    if (d->planes.andPlane.empty()) {
        vWarning("VCursor::update: Invalid cursor shape %d", d->shape);
        return;
    }
    // No instance may have been recorded yet when a cursor is first shown.
    HINSTANCE instance = velto_instance_handle();
    if (!instance)
        instance = VWin::programModule();
    d->handle =
        VCursorHandle::made(CreateCursor(instance, d->hotSpot.x(), d->hotSpot.y(), d->planes.width, d->planes.height,
                                         d->planes.andPlane.data(), d->planes.xorPlane.data()));
}

// The position is in screen coordinates, not those of a widget.
VPoint VCursor::pos()
{
    initializeStandard();
    POINT p{0, 0};
    GetCursorPos(&p);
    return VPoint(int(p.x), int(p.y));
}
