#ifndef VGROUPBOX_H
#define VGROUPBOX_H

/// VGroupBox: a sunken box with a title set into its top edge. It can lay its children out in a grid of a given
/// number of columns (or rows), and the '&' letter of its title moves the focus into the box.
///
///     VGroupBox* options = new VGroupBox(this);
///     options->setTitle(tr("&Options"));
///     options->setColumnLayout(2, Horizontal);   // children fill two columns, row by row

#include <vframe.h>
#include <vstring.h>

class VAccel;
class VGridLayout;
class VSpacerItem;
class VVBoxLayout;

class VGroupBox : public VFrame {
    V_OBJECT(VGroupBox, VFrame)
public:
    explicit VGroupBox(VWidget* parent = nullptr, const char* name = nullptr);
    ~VGroupBox() override;

    const VString& title() const { return m_title; }
    /// Where the title sits: AlignHCenter centred, AlignRight at the right, else at the left.
    int alignment() const { return m_alignment; }
    /// The number of columns (horizontal direction) or rows (vertical) of the grid; -1 without a grid.
    int columns() const;
    Orientation orientation() const { return m_direction; }

    /// Lays the children out in \a strips columns filled row by row (Horizontal), or \a strips rows filled
    /// column by column (Vertical); the other dimension grows. 0 removes the layout and leaves the children where
    /// they are; -1 keeps only the room for the title, for a layout the caller adds.
    virtual void setColumnLayout(int strips, Orientation direction);
    virtual void setTitle(const VString& title);
    virtual void setAlignment(int alignment);

    // Slots
    /// Gives the focus to the box's focused widget, else its radio button that is on, else its first widget that
    /// takes Tab.
    void fixFocus();

protected:
    void childEvent(VChildEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void updateMask() override;

private:
    void setColumns(int columns) { setColumnLayout(columns, m_direction); }
    void setOrientation(Orientation direction) { setColumnLayout(columns(), direction); }
    void calculateFrame();
    void sizeTitleSpacer();
    VRect titleRect() const;
    int titleWidth() const;
    void insertWid(VWidget* widget);

    VString m_title;
    int m_alignment = AlignLeft;
    int m_visibleLength = 0;
    VAccel* m_accel = nullptr;
    VSpacerItem* m_titleSpacer = nullptr;
    VVBoxLayout* m_outerLayout = nullptr;
    VGridLayout* m_grid = nullptr;
    int m_nextRow = 0;
    int m_nextColumn = 0;
    int m_rows = -1;
    int m_columns = -1;
    Orientation m_direction = Horizontal;
};

#endif
