#ifndef VLABEL_H
#define VLABEL_H

/// VLabel: shows a text, a pixmap or an animation inside a frame, aligned and indented. It can be the caption of
/// another widget, its buddy: the '&' letter of the text is then underlined, and Alt with that letter gives the buddy
/// the focus.
///
///     VLabel* caption = new VLabel(nameEdit, tr("&Name:"), this);

#include <vframe.h>
#include <vstring.h>

#include <memory>

class VAccel;
class VMovie;
class VPixmap;
class VSimpleRichText;

class VLabel : public VFrame {
    V_OBJECT(VLabel, VFrame)
public:
    /// An empty label, left-aligned and centred vertically, with tabs expanded.
    explicit VLabel(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    VLabel(const VString& text, VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    /// A label showing \a text as the caption of \a buddy.
    VLabel(VWidget* buddy, const VString& text, VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    ~VLabel() override;

    /// The text shown, or the null string while a pixmap is shown.
    const VString& text() const { return m_text; }
    /// The pixmap shown, or null.
    const VPixmap* pixmap() const { return m_pixmap.get(); }
    /// The animation shown, or null.
    VMovie* movie() const { return m_movie.get(); }
    /// Alignment flags (Alignment values, WordBreak and the text flags of VPainter::drawText).
    int alignment() const { return m_alignment; }
    /// Space in pixels between the frame and the contents on the aligned sides; -1 chooses it from the font.
    int indent() const { return m_indent; }
    /// Stores the indent; the next layout and paint use it.
    void setIndent(int indent);
    bool autoResize() const { return m_autoResize; }
    TextFormat textFormat() const { return m_textFormat; }
    /// How the next setText reads its text.
    void setTextFormat(TextFormat format);
    /// The widget the label's accelerator gives the focus to, or null.
    VWidget* buddy() const { return m_buddy; }

    virtual void setAlignment(int alignment);
    /// With automatic resizing the label takes its size hint whenever its contents change.
    virtual void setAutoResize(bool on);
    /// Makes \a buddy (null: none) the widget that Alt with the text's '&' letter focuses.
    virtual void setBuddy(VWidget* buddy);

    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;
    int heightForWidth(int width) const override;
    void setAutoMask(bool on) override;

    // Slots
    /// Shows \a text; nothing when it is already shown.
    virtual void setText(const VString& text);
    virtual void setPixmap(const VPixmap& pixmap);
    /// Shows a copy of \a movie; the label follows its frames and its size.
    virtual void setMovie(const VMovie& movie);
    /// Shows \a number in base 10.
    virtual void setNum(int number);
    /// Shows \a number as printf's "%g" gives it.
    virtual void setNum(double number);
    /// Shows an empty text.
    void clear();

protected:
    void fontChange(const VFont& oldFont) override;
    void drawContents(VPainter* p) override;
    void drawContentsMask(VPainter* p) override;

private:
    // Slots
    void acceleratorSlot();
    void buddyDied();
    void movieUpdated(const VRect& area);
    void movieResized(const VSize& size);

    void clearContents();
    void insertAccelerator();
    /// Relayouts and repaints after a change, given the size hint from before it.
    void updateLabel(const VSize& oldSizeHint);
    VSize sizeForWidth(int w) const;
    /// The contents rectangle less the indent on the aligned sides.
    VRect indentedContents(const VFontMetrics& fm) const;
    /// Lays the rich text out for \a cr and paints it there by the alignment with \a cg.
    void drawRichText(VPainter* p, const VRect& cr, const VColorGroup& cg);

    VString m_text;
    std::unique_ptr<VSimpleRichText> m_richText;
    /// The width the rich text uses when laid out at width 10.
    int m_minimumRichWidth = 0;
    std::unique_ptr<VPixmap> m_pixmap;
    std::unique_ptr<VMovie> m_movie;
    VWidget* m_buddy = nullptr;
    int m_alignment;
    int m_indent = -1;
    bool m_autoResize = false;
    TextFormat m_textFormat = AutoText;
    VAccel* m_accel = nullptr;
};

#endif
