#ifndef VWIDGETSTACK_H
#define VWIDGETSTACK_H

/// VWidgetStack: holds pages under integer ids and shows one of them at a time in its contents rectangle. Raising
/// another page carries the keyboard focus over: each page's last focus widget is remembered and given the focus
/// again when the page comes back.

#include <vframe.h>

#include <memory>

class VWidgetStack : public VFrame {
    V_OBJECT(VWidgetStack, VFrame)
public:
    explicit VWidgetStack(VWidget* parent = nullptr, const char* name = nullptr);
    ~VWidgetStack() override;

    /// Registers \a widget under \a id, hidden; a page of another parent moves into the stack. A second page under
    /// the same id hides the first from raiseWidget(int) until it is removed. The stack does not own its pages
    /// beyond their being its children.
    void addWidget(VWidget* widget, int id);
    /// Forgets every registration of \a widget; it stays a child of the stack.
    void removeWidget(VWidget* widget);
    /// The id \a widget is registered under, or -1.
    int id(VWidget* widget) const;
    /// The page raised last, shown or not yet; null before the first raise and once that page is removed.
    VWidget* visibleWidget() const { return m_topPage; }

    void show() override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    void setFrameRect(const VRect& r) override;

    // Slots
    /// Shows the page registered under \a id; -1 and unknown ids do nothing.
    void raiseWidget(int id);
    /// Shows \a widget, a page child of the stack, and hides the others.
    void raiseWidget(VWidget* widget);

    // Signals
    void aboutToShow(int id);
    void aboutToShow(VWidget* widget);

protected:
    void childEvent(VChildEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void frameChanged() override;
    /// Fits the background and the raised page to the contents rectangle.
    virtual void setChildGeometries();

private:
    struct Private;

    VWidget* focusAfterRaise(VWidget* page);
    VSize largestChild(VSize (VWidget::*hint)() const) const;

    std::unique_ptr<Private> d;
    VWidget* m_topPage = nullptr;
    VWidget* m_background = nullptr;
};

#endif
