#ifndef VDRAGMANAGER_P_H
#define VDRAGMANAGER_P_H

// The one object that runs a drag through the platform's drag and drop. A child of the application object,
// made by the first drag object that exists while an application does.

#include <vdragobject.h>
#include <vguardedptr.h>
#include <vobject.h>
#include <vpixmap.h>
#include <vwidget.h>
#include <vwindowdefs.h>

class VDragManager : public VObject {
    V_OBJECT(VDragManager, VObject)
public:
    /// The manager, or null before the first drag object or without an application.
    static VDragManager* instance();
    /// The manager, made now when an application exists.
    static VDragManager* make();

    /// Drags \a object in \a mode (VDragObject::DragMode) until it is dropped or cancelled, then deletes it.
    /// True when it was dropped as a move that the target did not carry out itself.
    bool drag(VDragObject* object, int mode);
    /// Forgets the object being dragged, if any.
    void cancel(bool deleteSource = true);
    /// Rebuilds the drag cursors from the picture of the object being dragged.
    void updatePixmap();

    VDragObject* object() const { return m_object; }
    VWidget* dragSource() const { return m_source; }
    /// The pointers, by the drop's effect.
    enum Pointer { MovePointer, CopyPointer, LinkPointer, CursorCount };

    /// The picture of the Pointer \a which.
    const VPixmap& cursorPixmap(int which) const { return m_cursors[which]; }

private:
    VDragManager();
    ~VDragManager() override;

    VGuardedPtr<VDragObject> m_object;
    VGuardedPtr<VWidget> m_source;
    VPixmap m_cursors[CursorCount];
};

/// The three pointers shown while dragging: move (11 x 20, the arrow), copy and link (24 x 30, the arrow with a
/// box showing a plus or a small arrow), each black and white on a transparent background.
VPixmap velto_drag_cursor_pixmap(int which);

/// The pointer shown while \a picture is dragged: \a base (one of the pictures above) at the origin and \a picture
/// placed at -\a hotSpot, with its hot spot on \a base. On Windows 95 and 98 it has the system's cursor size. The
/// caller destroys it (DestroyIcon).
HCURSOR velto_make_drag_cursor(const VPixmap& base, const VPixmap& picture, const VPoint& hotSpot);

#endif
