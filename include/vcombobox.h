#ifndef VCOMBOBOX_H
#define VCOMBOBOX_H

/// VComboBox: a button that shows the current item of a list and drops the whole list down on request. An
/// editable combo box covers the button face with a line editor whose text can be completed from the list and is
/// put into the list on Return, where its insertion policy says.

#include <memory>

#include <vwidget.h>

class VLineEdit;
class VListBox;
class VListBoxItem;
class VPixmap;
class VValidator;
struct VComboBoxPrivate;

class VComboBox : public VWidget {
    V_OBJECT(VComboBox, VWidget)
public:
    /// Where Return puts the edited text.
    enum Policy { NoInsertion = 0, AtTop = 1, AtCurrent = 2, AtBottom = 3, AfterCurrent = 4, BeforeCurrent = 5 };

    /// \a readWrite makes an editable combo box.
    explicit VComboBox(bool readWrite, VWidget* parent = nullptr, const char* name = nullptr);
    /// Deletes the list box too.
    ~VComboBox() override;

    // ---- Items; an index at or past count() is refused with a warning, a negative one means the first item ----
    int count() const;
    /// Inserts before \a index; a negative index appends.
    void insertItem(const VString& text, int index = -1);
    void insertItem(const VPixmap& pixmap, const VString& text, int index = -1);
    void removeItem(int index);
    void clear();
    void changeItem(const VString& text, int index);
    /// The text or pixmap of the item at \a index; null after a refusal.
    VString text(int index) const;
    const VPixmap* pixmap(int index) const;

    int currentItem() const;
    virtual void setCurrentItem(int index);
    /// The edit text in an editable combo box, else the current item's text.
    VString currentText() const;

    bool autoResize() const;
    virtual void setAutoResize(bool on);
    /// How many items the drop-down list shows at once.
    int sizeLimit() const;
    virtual void setSizeLimit(int count);
    /// Removes items from the end while there are more; a negative count is taken as 0.
    int maxCount() const;
    virtual void setMaxCount(int count);
    Policy insertionPolicy() const;
    virtual void setInsertionPolicy(Policy policy);
    bool autoCompletion() const;
    /// Only an editable combo box completes.
    virtual void setAutoCompletion(bool on);
    bool duplicatesEnabled() const;
    void setDuplicatesEnabled(bool on);

    /// The validator of the edit field (not owned); nothing without an edit field.
    virtual void setValidator(const VValidator* validator);
    /// The drop-down list; the combo box owns it.
    VListBox* listBox() const;
    /// Replaces the drop-down list by \a listbox, which the combo box then owns; the items are cleared.
    virtual void setListBox(VListBox* listbox);

    /// Drops the list down (when there are items).
    void popup();

    bool eventFilter(VObject* watched, VEvent* event) override;
    void setEnabled(bool enable) override;
    void setBackgroundColor(const VColor& color) override;
    void setPalette(const VPalette& palette) override;
    void setFont(const VFont& font) override;
    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    void clearValidator();
    void clearEdit();
    virtual void setEditText(const VString& text);

    // Signals
    void activated(int index);
    void highlighted(int index);
    void activated(const VString& text);
    void highlighted(const VString& text);
    void textChanged(const VString& text);

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void updateMask() override;
    void styleChange(VStyle& oldStyle) override;

private:
    // Slots
    void internalActivate(int index);
    void internalHighlight(int index);
    void internalClickTimeout();
    void returnPressed();
    void showMore();

    void configureListBox();
    void itemInserted(int index);
    VListBoxItem* shownItem() const;
    bool checkIndex(const char* method, int index, bool inserting = false) const;
    bool showInField(const VString& text);
    void placeEditField();
    void currentChanged();
    void popDownListBox();
    void setArrowDown(bool down);
    bool inArrowArea(const VPoint& p) const;
    bool filterListBoxEvent(VObject* watched, VEvent* event);
    bool filterEditEvent(VEvent* event);
    void complete();

    std::unique_ptr<VComboBoxPrivate> d;
};

#endif
