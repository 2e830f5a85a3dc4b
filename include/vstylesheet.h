#ifndef VSTYLESHEET_H
#define VSTYLESHEET_H

/// The vocabulary of rich-text markup. A VStyleSheet holds one VStyleSheetItem per tag name, saying how the
/// element shows (block, inline, list item, hidden), how it changes font and colour, its margins, list style,
/// white-space handling, where it may appear and whether it nests in itself. Every new sheet already holds the
/// default tag set; documents made without a sheet use defaultSheet().
///
///     VStyleSheet* sheet = new VStyleSheet;
///     VStyleSheetItem* note = new VStyleSheetItem(sheet, "note");   // <note> ... </note>
///     note->setDisplayMode(VStyleSheetItem::DisplayBlock);
///     note->setFontItalic(true);

#include <vcolor.h>
#include <vmap.h>
#include <vobject.h>
#include <vstring.h>

#include <memory>

class VFont;
class VMimeSourceFactory;
class VStyleSheet;
class VTextCustomItem;
struct VStyleSheetItemData;

/// How one tag is displayed. A value of -1 in an int field means that the item does not define it and the
/// element inherits it.
class VStyleSheetItem {
public:
    enum DisplayMode { DisplayBlock = 0, DisplayInline = 1, DisplayListItem = 2, DisplayNone = 3 };
    enum WhiteSpaceMode { WhiteSpaceNormal = 0, WhiteSpacePre = 1, WhiteSpaceNoWrap = 2 };
    enum Margin {
        MarginLeft = 0,
        MarginRight = 1,
        MarginTop = 2,
        MarginBottom = 3,
        MarginAll = 4,
        MarginVertical = 5,
        MarginHorizontal = 6
    };
    enum ListStyle {
        ListDisc = 0,
        ListCircle = 1,
        ListSquare = 2,
        ListDecimal = 3,
        ListLowerAlpha = 4,
        ListUpperAlpha = 5
    };
    /// The value of a field the item leaves to the enclosing element.
    static constexpr int Undefined = -1;

    /// An item for the tag \a name (stored lower-cased) with every field at its default; inserted into
    /// \a parent when that is not null, which then owns it.
    VStyleSheetItem(VStyleSheet* parent, const VString& name);
    /// A deep copy, the owning sheet included; the copy is inserted nowhere.
    VStyleSheetItem(const VStyleSheetItem& other);
    VStyleSheetItem& operator=(const VStyleSheetItem& other) = delete;
    ~VStyleSheetItem();

    VString name() const;
    VStyleSheet* styleSheet();
    const VStyleSheet* styleSheet() const;

    int displayMode() const;
    void setDisplayMode(int mode);
    /// Alignment flags (AlignLeft, AlignRight, AlignCenter) or -1.
    int alignment() const;
    void setAlignment(int alignment);

    /// The font weight (75 is bold) or -1.
    int fontWeight() const;
    void setFontWeight(int weight);
    /// The size in points or -1.
    int fontSize() const;
    void setFontSize(int size);
    /// A logical size from 1 to 7 (3 is the document's base size) or -1.
    int logicalFontSize() const;
    void setLogicalFontSize(int size);
    /// Added to the inherited logical size; 0 when the item does not change it.
    int logicalFontSizeStep() const;
    void setLogicalFontSizeStep(int step);
    /// Empty when the item does not set a family.
    VString fontFamily() const;
    void setFontFamily(const VString& family);
    bool fontItalic() const;
    bool definesFontItalic() const;
    void setFontItalic(bool italic);
    bool fontUnderline() const;
    bool definesFontUnderline() const;
    void setFontUnderline(bool underline);

    /// The number of columns, or -1. Values below 1 are ignored.
    int numberOfColumns() const;
    void setNumberOfColumns(int columns);
    /// Invalid when the item sets no colour.
    VColor color() const;
    void setColor(const VColor& color);
    bool isAnchor() const;
    void setAnchor(bool anchor);

    /// The margin \a m (MarginLeft .. MarginBottom) in pixels, or -1.
    int margin(int m) const;
    /// Sets one margin, or all, the vertical or the horizontal pair (MarginAll, MarginVertical,
    /// MarginHorizontal).
    void setMargin(int m, int value);

    int listStyle() const;
    void setListStyle(int style);
    int whiteSpaceMode() const;
    void setWhiteSpaceMode(int mode);

    /// \a contexts is a blank-separated list of the tags inside which the element may appear; empty allows every
    /// context.
    void setContexts(const VString& contexts);
    /// Whether the element may appear directly inside an element of style \a parent.
    bool allowedInContext(const VStyleSheetItem* parent) const;

    /// Whether an element of this tag may hold one of the same tag; when not, a second open tag closes the first.
    bool selfNesting() const;
    void setSelfNesting(bool nesting);

private:
    std::unique_ptr<VStyleSheetItemData> d;
};

/// A set of VStyleSheetItem by tag name, with the default tag set. It owns its items.
class VStyleSheet : public VObject {
    V_OBJECT(VStyleSheet, VObject)
public:
    explicit VStyleSheet(VObject* parent = nullptr, const char* name = nullptr);
    ~VStyleSheet() override;

    /// The process-wide sheet used by documents made without one; made on first use, deleted when the
    /// application ends.
    static VStyleSheet* defaultSheet();

    /// Adds \a item under its name; the sheet owns it. An item already there under that name stays, but the
    /// newer one is found first.
    void insert(VStyleSheetItem* item);
    /// The item of tag \a name, null when there is none or \a name is null; the empty name gives the default
    /// item, used for tags the sheet does not know.
    VStyleSheetItem* item(const VString& name);
    const VStyleSheetItem* item(const VString& name) const;

    /// The custom item for a tag: a new image for "img" (its picture found through \a factory, relative to
    /// \a context), a new horizontal rule for "hr", else null. The caller owns the item.
    virtual VTextCustomItem* tag(const VString& name, const VMap<VString, VString>& attr, const VString& context,
                                 const VMimeSourceFactory& factory, bool emptyTag) const;
    /// Scales \a font, whose point size stands for logical size 3, to \a logicalSize (clamped to 1..7).
    virtual void scaleFont(VFont& font, int logicalSize) const;
    /// Receives the markup parser's validity warnings; does nothing here.
    virtual void error(const VString& message) const;

    /// Whether \a text looks like markup: it starts with "<!DOC", or the first tag before any line feed is one
    /// the default sheet knows, or the first entity there is "&lt;".
    static bool mightBeRichText(const VString& text);

private:
    void initialize();
    struct Data;
    std::unique_ptr<Data> d;
};

#endif
