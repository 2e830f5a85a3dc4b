#ifndef VSTATUSBAR_H
#define VSTATUSBAR_H

/// VStatusBar: the line at the bottom of a main window. It shows a temporary message, for a limited time or until
/// it is replaced or cleared, beside item widgets: normal items, which a message covers, and permanent items, which
/// stay. A size grip at the right end resizes the window.

#include <vwidget.h>

#include <memory>

struct VStatusBarPrivate;

class VStatusBar : public VWidget {
    V_OBJECT(VStatusBar, VWidget)
public:
    /// A status bar with a size grip and no items.
    explicit VStatusBar(VWidget* parent = nullptr, const char* name = nullptr);
    ~VStatusBar() override;

    /// Adds \a widget, a child of the status bar, as an item with \a stretch. Normal items stand before the
    /// permanent ones and are hidden while a message is shown.
    void addWidget(VWidget* widget, int stretch = 0, bool permanent = false);
    /// Takes \a widget out of the items; the widget itself stays.
    void removeWidget(VWidget* widget);

    bool isSizeGripEnabled() const;
    void setSizeGripEnabled(bool enabled);

    /// The message shown now, null when none.
    VString currentMessage() const;

    // Slots
    /// Shows \a text until it is replaced or cleared; a pending clearing timer is dropped.
    void message(const VString& text);
    /// Shows \a text and, when \a ms > 0, clears it after \a ms milliseconds.
    void message(const VString& text, int ms);
    /// Removes the message and shows the normal items again.
    void clear();

protected:
    void paintEvent(VPaintEvent* event) override;
    /// Builds the layout anew from the items and the size grip.
    void reformat();
    /// Hides the normal items while a message is shown, shows them otherwise, and repaints.
    void hideOrShow();

private:
    // Slots
    void timerExpired();
    void itemDestroyed();

    std::unique_ptr<VStatusBarPrivate> d;
};

#endif
