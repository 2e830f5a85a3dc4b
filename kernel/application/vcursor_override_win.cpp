// Override cursors, shown over every window of the application in place of the widgets' own, and the showing of a
// widget's cursor when it changes.

#include "vapplication_p.h"

#include <vapplication.h>
#include <vcursor.h>
#include <vwidget.h>

#include <memory>
#include <vector>

#include <windows.h>

namespace {

// The stack of override cursors, the current one last; it exists while it is not empty.
std::vector<std::unique_ptr<VCursor>>* overrideStack = nullptr;
bool overrideCleanupRegistered = false;

void deleteOverrideStack()
{
    delete overrideStack;
    overrideStack = nullptr;
}

} // namespace

void VApplication::setOverrideCursor(const VCursor& cursor, bool replace)
{
    if (!overrideStack) {
        overrideStack = new std::vector<std::unique_ptr<VCursor>>;
        if (!overrideCleanupRegistered) {
            overrideCleanupRegistered = true;
            vAddPostRoutine([] {
                deleteOverrideStack();
                overrideCleanupRegistered = false;
            });
        }
    }
    auto copy = std::make_unique<VCursor>(cursor);
    if (replace && !overrideStack->empty())
        overrideStack->pop_back();
    overrideStack->push_back(std::move(copy));
    SetCursor(overrideStack->back()->handle());
}

void VApplication::restoreOverrideCursor()
{
    if (!overrideStack)
        return;
    if (!overrideStack->empty())
        overrideStack->pop_back();
    if (!overrideStack->empty()) {
        SetCursor(overrideStack->back()->handle());
        return;
    }
    deleteOverrideStack();
    VWidget* widget = velto_cursor_window() ? VWidget::find(velto_cursor_window()) : nullptr;
    SetCursor(widget ? widget->cursor().handle() : arrowCursor.handle());
}

VCursor* VApplication::overrideCursor()
{
    if (!overrideStack || overrideStack->empty())
        return nullptr;
    return overrideStack->back().get();
}

void velto_set_cursor(VWidget* widget, const VCursor& cursor)
{
    // An override cursor takes precedence over every widget's own.
    if (!widget || VApplication::overrideCursor())
        return;
    if (widget->winId() && widget->winId() == velto_cursor_window())
        SetCursor(cursor.handle());
}
