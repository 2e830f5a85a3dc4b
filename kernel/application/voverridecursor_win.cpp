// The application's stack of override cursors, which take precedence over every widget's cursor.

#include "vapplication_p.h"

#include <vapplication.h>
#include <vcursor.h>
#include <vwidget.h>

#include <windows.h>

#include <memory>
#include <vector>

namespace {

// Keeps private copies of the override cursors on a stack whose last entry is shown, and deletes
// the stack when it runs empty.
std::vector<std::unique_ptr<VCursor>>* overrides = nullptr; // the current one last

} // namespace

void VApplication::setOverrideCursor(const VCursor& cursor, bool replace)
{
    if (!overrides)
        overrides = new std::vector<std::unique_ptr<VCursor>>;
    // Copied before the pop, because the argument may be the current override itself, obtained
    // from overrideCursor, which the pop destroys.
    auto copy = std::make_unique<VCursor>(cursor);
    if (replace && !overrides->empty())
        overrides->pop_back();
    overrides->push_back(std::move(copy));
    SetCursor(overrides->back()->handle());
}

void VApplication::restoreOverrideCursor()
{
    if (!overrides)
        return;
    if (!overrides->empty())
        overrides->pop_back();
    if (!overrides->empty()) {
        SetCursor(overrides->back()->handle());
        return;
    }
    delete overrides;
    overrides = nullptr;
    const VWidget* under = velto_cursor_window ? VWidget::find(velto_cursor_window) : nullptr;
    SetCursor(under ? under->cursor().handle() : arrowCursor.handle());
}

// The stack keeps ownership: the pointer is valid until its entry is replaced, restored or deleted
// with the stack. Null means that widgets show their own cursors.
VCursor* VApplication::overrideCursor() { return overrides && !overrides->empty() ? overrides->back().get() : nullptr; }

void velto_delete_override_cursors()
{
    delete overrides;
    overrides = nullptr;
}
