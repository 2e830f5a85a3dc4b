#ifndef VCURSOR_H
#define VCURSOR_H

/// VCursor: an implicitly shared mouse cursor, one of the standard shapes or one drawn from a bitmap and a mask.
/// Its Windows cursor is made when it is first needed. VApplication::setOverrideCursor shows a cursor over every
/// window of the application.

#include <vglobal.h>
#include <vpoint.h>
#include <vwindowdefs.h>

class VBitmap;
class VWidget;
struct VCursorData;

enum CursorShape {
    ArrowCursor = 0,
    UpArrowCursor = 1,
    CrossCursor = 2,
    WaitCursor = 3,
    IbeamCursor = 4,
    SizeVerCursor = 5,
    SizeHorCursor = 6,
    SizeBDiagCursor = 7, ///< up-right to down-left
    SizeFDiagCursor = 8, ///< up-left to down-right
    SizeAllCursor = 9,
    BlankCursor = 10,
    SplitVCursor = 11, ///< two vertical bars with arrows to the left and right
    SplitHCursor = 12, ///< two horizontal bars with arrows up and down
    PointingHandCursor = 13,
    ForbiddenCursor = 14,
    LastCursor = ForbiddenCursor,
    BitmapCursor = 24
};

class VCursor {
public:
    /// The arrow.
    VCursor();
    /// A standard shape; any other number gives the arrow.
    explicit VCursor(int shape);
    /// A cursor drawn from two bitmaps of depth 1 and the same size: pixels set in \a mask are shown, black where
    /// \a bitmap is set and white elsewhere; the others are transparent. A negative hot-spot coordinate is the
    /// middle of the bitmap. Other bitmaps give the arrow, with a warning.
    VCursor(const VBitmap& bitmap, const VBitmap& mask, int hotX = -1, int hotY = -1);
    VCursor(const VCursor& cursor);
    VCursor& operator=(const VCursor& cursor);
    ~VCursor();

    /// The CursorShape; BitmapCursor for one drawn from bitmaps.
    int shape() const;
    /// The Windows cursor, made on first use; it belongs to the cursor. Null for a shape that cannot be made.
    HCURSOR handle() const;
    /// The mouse position on the screen.
    static VPoint pos();

    /// Makes the table of standard cursors. Any use of a cursor does it first.
    static void initializeStandard();
    /// Releases the table of standard cursors; run when the application ends.
    static void cleanupStandard();

private:
    friend struct VCursorTable;
    // The entries of the standard table start without data, before anything runs.
    struct Unset {};
    constexpr explicit VCursor(Unset) : d(nullptr) {}

    void update() const;
    VCursorData* d;
};

/// The standard cursors, one per shape, valid once the standard table exists (VCursor::initializeStandard, which
/// any use of a cursor runs). Before that each acts as the arrow.
extern const VCursor& arrowCursor;
extern const VCursor& upArrowCursor;
extern const VCursor& crossCursor;
extern const VCursor& waitCursor;
extern const VCursor& ibeamCursor;
extern const VCursor& sizeVerCursor;
extern const VCursor& sizeHorCursor;
extern const VCursor& sizeBDiagCursor;
extern const VCursor& sizeFDiagCursor;
extern const VCursor& sizeAllCursor;
extern const VCursor& blankCursor;
extern const VCursor& splitVCursor;
extern const VCursor& splitHCursor;
extern const VCursor& pointingHandCursor;
extern const VCursor& forbiddenCursor;

/// Shows \a cursor at once when the mouse is over \a widget's window, unless an override cursor is set. Called by
/// the widget's cursor setters.
void velto_set_cursor(VWidget* widget, const VCursor& cursor);

#endif
