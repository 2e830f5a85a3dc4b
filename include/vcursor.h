#ifndef VCURSOR_H
#define VCURSOR_H

/// VCursor: an implicitly shared mouse cursor of one of the standard shapes. Its Windows cursor is made when it
/// is first needed.

#include <vglobal.h>
#include <vpoint.h>
#include <vwindowdefs.h>

class VWidget;

enum CursorShape {
    ArrowCursor = 0,
    UpArrowCursor = 1,
    CrossCursor = 2,
    WaitCursor = 3,
    IbeamCursor = 4,
    SizeVerCursor = 5,
    SizeHorCursor = 6,
    SizeBDiagCursor = 7,
    SizeFDiagCursor = 8,
    SizeAllCursor = 9,
    BlankCursor = 10,
    SplitVCursor = 11,
    SplitHCursor = 12,
    PointingHandCursor = 13,
    ForbiddenCursor = 14,
    LastCursor = ForbiddenCursor,
    BitmapCursor = 24
};

class VCursor {
public:
    /// The arrow. A cursor made before anything else acts as the arrow too.
    constexpr VCursor() = default;
    /// A standard shape; any other number gives the arrow.
    explicit VCursor(int shape);
    VCursor(const VCursor& cursor);
    VCursor& operator=(const VCursor& cursor);
    ~VCursor();

    int shape() const;
    /// The Windows cursor, made on first use; it belongs to the cursor.
    HCURSOR handle() const;
    /// The mouse position on the screen.
    static VPoint pos();

private:
    struct Data;
    Data* d = nullptr;
};

/// The standard arrow cursor.
extern const VCursor arrowCursor;

/// Shows \a cursor at once when the mouse is over \a widget's window, unless an override cursor is set.
void velto_set_cursor(VWidget* widget, const VCursor& cursor);

#endif
