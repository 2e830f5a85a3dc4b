// A window that may be modal without a nested loop: it only centres itself when first shown.

#include <vsemimodal.h>

#include <vapplication.h>

VSemiModal::VSemiModal(VWidget* parent, const char* name, bool modal, uint flags)
    : VWidget(parent, name, flags | (modal ? FlagModal : 0u))
{}

VSemiModal::~VSemiModal() = default;

void VSemiModal::show()
{
    // The size comes first, because centring needs the final width and height.
    if (!(m_placement & Resized))
        adjustSize();
    if (!(m_placement & Moved)) {
        VPoint origin(0, 0);
        VSize area = VApplication::desktop()->size();
        // With a parent the window is centred over it in screen coordinates: a parent at (100, 50)
        // of 400x300 puts a 200x100 window at (200, 150).
        if (const VWidget* parent = parentWidget()) {
            origin = parent->mapToGlobal(VPoint(0, 0));
            area = parent->size();
        }
        // This move also sets Moved, so later shows keep the window where it is.
        move(origin.x() + area.width() / 2 - width() / 2, origin.y() + area.height() / 2 - height() / 2);
    }
    VWidget::show();
}

void VSemiModal::move(int x, int y)
{
    m_placement |= Moved;
    VWidget::move(x, y);
}

void VSemiModal::resize(int w, int h)
{
    m_placement |= Resized;
    VWidget::resize(w, h);
}

void VSemiModal::setGeometry(int x, int y, int w, int h)
{
    // Both flags are set, so show neither adjusts the size nor centres.
    m_placement |= Moved | Resized;
    VWidget::setGeometry(x, y, w, h);
}

void VSemiModal::setGeometry(const VRect& r)
{
    m_placement |= Moved | Resized;
    VWidget::setGeometry(r);
}

V_META_OBJECT(VSemiModal)
