#ifndef VRICHTEXT_P_H
#define VRICHTEXT_P_H

// The rich-text document: a tree of paragraphs whose text is a row of items, each with a shared character
// format. Built once from markup by the parser, then laid out at a width and painted line by line.

#include <vbrush.h>
#include <vcolor.h>
#include <vdict.h>
#include <vfont.h>
#include <vlayout.h>
#include <vmap.h>
#include <vpixmap.h>
#include <vregion.h>
#include <vstring.h>
#include <vstylesheet.h>
#include <vtextcustomitem.h>

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

class VMimeSourceFactory;
class VPainter;
class VRichTextDocument;
class VTextFlow;
class VTextFormatCollection;
class VTextParser;

using VTextAttributes = VMap<VString, VString>;

/// The integer square root of \a n, rounded down; warns (and still answers) from 2^30 on.
unsigned velto_int_sqrt(unsigned n);

/// The clear mode of the "clear" attribute.
int velto_rich_text_clear_mode(const VTextAttributes& attr);
/// Fills \a r with the options' paper (tiled from \a tileOrigin plus the options' offset); nothing on a printer.
void velto_rich_text_paper(VPainter* p, const VRect& r, const VPoint& tileOrigin, const VTextPaintOptions& options);
/// Whether \a p paints on a printer, whose resolution scales pixel measures.
bool velto_rich_text_on_printer(const VPainter* p);
/// The horizontal and vertical resolution of \a p's device divided by 96; 1 for a null painter.
double velto_rich_text_scale_x(const VPainter* p);
double velto_rich_text_scale_y(const VPainter* p);

/// A character format, shared by every item of equal key within one collection.
class VTextFormat {
public:
    /// Logical size 3, standard size the font's point size, no anchor, no custom item.
    VTextFormat(const VFont& font, const VColor& color);
    /// Count 1, in no collection; the custom item is held once more.
    VTextFormat(const VTextFormat& other);
    VTextFormat& operator=(const VTextFormat&) = delete;
    virtual ~VTextFormat();

    /// A new format, owned by the caller, derived from this one by \a style and the element's \a attr; \a item,
    /// when not null, becomes its custom item (the format takes over the item's first count).
    VTextFormat* makeTextFormat(const VStyleSheetItem* style, const VTextAttributes& attr, VTextCustomItem* item) const;

    const VFont& font() const { return m_font; }
    const VColor& color() const { return m_color; }
    const VString& key() const { return m_key; }
    int logicalFontSize() const { return m_logicalFontSize; }
    int standardSize() const { return m_standardSize; }
    const VString& anchorHref() const { return m_anchorHref; }
    const VString& anchorName() const { return m_anchorName; }
    bool isAnchor() const { return !m_anchorHref.isEmpty(); }
    VTextCustomItem* customItem() const { return m_customItem; }
    VTextFormatCollection* collection() const { return m_collection; }
    int count() const { return m_count; }

private:
    friend class VTextFormatCollection;
    void computeKey();
    void setCustomItem(VTextCustomItem* item);

    int m_count = 1;
    VFont m_font;
    VColor m_color;
    VString m_key;
    int m_logicalFontSize = 3;
    int m_standardSize = 12;
    VString m_anchorHref;
    VString m_anchorName;
    VTextFormatCollection* m_collection = nullptr;
    VTextCustomItem* m_customItem = nullptr;
};

/// The formats of one document, shared by key. Anchor formats are never shared through the dictionary.
class VTextFormatCollection {
public:
    VTextFormatCollection();
    ~VTextFormatCollection();
    VTextFormatCollection(const VTextFormatCollection&) = delete;
    VTextFormatCollection& operator=(const VTextFormatCollection&) = delete;

    /// The registered format equal to \a f, counted once more; a copy of \a f when there is none yet.
    VTextFormat* registerFormat(VTextFormat* f);
    /// One use of \a f less; the last deletes it.
    void unregisterFormat(VTextFormat* f);
    /// The number of shared formats in the dictionary.
    uint count() const { return m_dict.count(); }

private:
    VDict<VTextFormat> m_dict;
    VTextFormat* m_last = nullptr;
};

/// One run of a paragraph: a word with its trailing blank, a line feed "\n", or the empty text of a custom item.
struct VTextItem {
    VString text;
    VTextFormat* format = nullptr;
    /// In pixels; -1 until the layout measures it.
    int width = -1;
};

/// A paragraph. One with children is a container: only leaves are laid out and painted.
class VTextParagraph {
public:
    /// A paragraph under \a parent (not linked in; the caller appends it) opened with \a format.
    VTextParagraph(VTextParagraph* parent, VTextFormatCollection* formats, const VTextFormat& format,
                   const VStyleSheetItem* style, const VTextAttributes& attr);
    virtual ~VTextParagraph();
    VTextParagraph(const VTextParagraph&) = delete;
    VTextParagraph& operator=(const VTextParagraph&) = delete;

    /// Appends an item of \a text in \a format, which is registered with the paragraph's collection.
    void append(const VString& text, VTextFormat* format);
    /// Appends \a child as the last child.
    void appendChild(VTextParagraph* child);
    /// Inserts \a child before the first child.
    void prependChild(VTextParagraph* child);
    VTextParagraph* lastChild() const;
    /// The first leaf reached through first children (this one when it has none).
    VTextParagraph* firstLeaf();
    /// The next leaf in document order, or null.
    VTextParagraph* nextLeaf();
    bool isListItem() const;

    /// Margins as the layout uses them, in unscaled pixels (see the layout).
    int topMargin() const;
    int bottomMargin() const;
    int leftMargin() const;
    int rightMargin() const;
    int listIndent() const;
    int alignment() const;

    /// Deletes the children and releases the items' formats.
    void clearContents();

    VTextParagraph* parent;
    VTextFormatCollection* formats;
    VTextFormat format;
    std::vector<VTextItem> items;
    const VStyleSheetItem* style;
    VTextAttributes attributes;
    VTextParagraph* child = nullptr;
    VTextParagraph* prev = nullptr;
    VTextParagraph* next = nullptr;
    /// Kept by appendChild, so that long lists of siblings grow in constant time.
    VTextParagraph* last = nullptr;
    int y = 0;
    int height = 0;
    bool dirty = true;
    int id;
    int clearMode = 0;
    int align = -1;
    VTextFlow* flow;

    /// The process-wide counter that gives paragraphs their ids.
    static int s_idCounter;
};

/// The space one document flows into, and the floating items placed in it.
class VTextFlow {
public:
    /// The margin at \a y raised past every left floating item covering \a y, plus \a space.
    int adjustLMargin(int y, int margin, int space) const;
    /// The same for the right floating items, measured from the right edge.
    int adjustRMargin(int y, int margin, int space) const;
    /// Widens the width used to \a w and the height to \a y + \a h; with a positive page height and \a pages,
    /// first moves \a y to the top of the next page when a stretch of \a h would cross the page's end.
    void adjustFlow(int& y, int w, int h, bool pages = true);
    void registerFloatingItem(VTextCustomItem* item, bool right);
    void drawFloatingItems(VPainter* p, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
                           VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options);
    void clear();

    int width = 0;
    int widthUsed = 0;
    int height = 0;
    int pageHeight = 0;
    std::vector<VTextCustomItem*> leftItems;
    std::vector<VTextCustomItem*> rightItems;
    std::unordered_set<const VTextCustomItem*> registered;
};

/// A whole document, or the nested document of a table cell.
class VRichTextDocument : public VTextParagraph {
public:
    /// Parses \a text with \a font as the base font; null \a factory and \a sheet take the defaults.
    VRichTextDocument(const VString& text, const VFont& font, const VString& context = VString(), int margin = 0,
                      const VMimeSourceFactory* factory = nullptr, const VStyleSheet* sheet = nullptr);
    /// A table cell's document: parses \a text from \a pos up to the end of the cell's content, leaving \a pos
    /// there.
    VRichTextDocument(const VTextAttributes& attr, const VString& text, int& pos, const VStyleSheetItem& style,
                      const VTextFormat& format, const VString& context, int margin, const VMimeSourceFactory* factory,
                      const VStyleSheet* sheet);
    ~VRichTextDocument() override;

    /// Lays everything out \a width pixels wide; \a p may be null (screen metrics).
    void doLayout(VPainter* p, int width);
    /// Paints at device position (\a x - \a offsetX, \a y - \a offsetY); see VTextCustomItem::draw.
    void draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
              VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options);

    VTextFlow* textFlow() const { return flow; }
    VTextFormatCollection* formatCollection() const { return m_formats.get(); }
    bool isValid() const { return valid; }
    /// Forgets every measured width, so that the next layout measures for its device again.
    void forgetMeasures();

    bool valid = true;
    VString context;
    std::unique_ptr<VStyleSheetItem> ownStyle;
    const VStyleSheet* sheet = nullptr;
    const VMimeSourceFactory* factory = nullptr;
    const VStyleSheetItem* defaultItem = nullptr;
    bool topLevel = true;

private:
    friend class VTextParser;
    /// The scales of the device laid out for last; -1 before the first layout.
    double m_layoutScaleX = -1;
    double m_layoutScaleY = -1;
    std::unique_ptr<VTextFormatCollection> m_formats;
    std::unique_ptr<VTextFlow> m_flow;
};

/// An image from the MIME source factory.
class VTextImage : public VTextCustomItem {
public:
    VTextImage(const VTextAttributes& attr, const VString& context, const VMimeSourceFactory& factory);
    ~VTextImage() override;
    void draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
              VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options) override;
    void realize(VPainter* p) override;
    int placement() const override { return m_placement; }
    const VPixmap& pixmap() const { return m_pixmap; }

private:
    std::unique_ptr<VRegion> m_transparent;
    VPixmap m_pixmap;
    int m_placement = PlaceInline;
    int m_width = 0;
};

/// A horizontal rule across the whole width.
class VTextHorizontalLine : public VTextCustomItem {
public:
    VTextHorizontalLine();
    void draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
              VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options) override;
    void realize(VPainter* p) override;
    bool expandsHorizontally() const override { return true; }
};

/// A line break that clears floating items.
class VTextLineBreak : public VTextCustomItem {
public:
    explicit VTextLineBreak(const VTextAttributes& attr);
    void draw(VPainter*, int, int, int, int, int, int, int, int, VRegion&, const VColorGroup&,
              const VTextPaintOptions&) override
    {}
    bool endsLine() const override { return true; }
    int clear() const override { return m_clear; }

private:
    int m_clear = ClearNone;
};

class VTextTable;

/// One cell of a table: a nested document placed by the table's grid.
class VTextTableCell : public VLayoutItem {
public:
    /// Parses the cell's content from \a pos with \a style and \a format and adds the cell to \a table.
    VTextTableCell(VTextTable* table, int row, int column, const VTextAttributes& attr, const VStyleSheetItem* style,
                   const VTextFormat& format, const VString& context, const VMimeSourceFactory& factory,
                   const VStyleSheet* sheet, const VString& text, int& pos);
    ~VTextTableCell() override;

    VSize sizeHint() const override;
    VSize minimumSize() const override;
    VSize maximumSize() const override;
    int expanding() const override { return 3; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    void setGeometry(const VRect& r) override;
    VRect geometry() const override { return m_geometry; }

    VRichTextDocument* document() const { return m_document.get(); }
    const VBrush* background() const { return m_background.get(); }
    int row() const { return m_row; }
    int column() const { return m_column; }
    int rowSpan() const { return m_rowSpan; }
    int columnSpan() const { return m_columnSpan; }

private:
    friend class VTextTable;
    VRect m_geometry;
    VTextTable* m_table;
    std::unique_ptr<VRichTextDocument> m_document;
    std::unique_ptr<VBrush> m_background;
    int m_row;
    int m_column;
    int m_rowSpan = 1;
    int m_columnSpan = 1;
    int m_stretch = 0;
    int m_maxWidth = VSize::NoLimit;
    int m_minWidth = 0;
    bool m_fixedWidth = false;
    mutable std::map<int, int> m_heights;
};

/// A table; its cells are items of its grid layout, which owns them.
class VTextTable : public VTextCustomItem {
public:
    explicit VTextTable(const VTextAttributes& attr);
    ~VTextTable() override;
    void draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
              VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options) override;
    void realize(VPainter* p) override;
    int placement() const override { return m_placement; }
    bool isNested() const override { return true; }
    bool expandsHorizontally() const override { return true; }
    void resize(VPainter* p, int width) override;
    bool splitsOverPages() const override { return true; }
    /// Moves rows that would cross a page's end of \a flow to the next page, starting at \a y.
    void pageBreak(int y, VTextFlow* flow);

    /// Gives the cells their places for the width last resized to, if that was not done yet.
    void placeCells();
    /// Appends \a cell to the grid over its rows and columns; the grid owns it.
    void addCell(VTextTableCell* cell);
    /// Reads the rows and cells of a table whose open tag ended at \a pos, up to (not past) its close tag.
    void readRows(VTextParser& parser, const VString& text, int& pos, const VTextFormat& format, const VString& context,
                  const VMimeSourceFactory& factory, const VStyleSheet* sheet);

    const std::vector<VTextTableCell*>& cells() const { return m_cells; }
    VPainter* painter() const { return m_painter; }
    int cellSpacing() const { return m_cellSpacing; }
    int cellPadding() const { return m_cellPadding; }
    int border() const { return m_border; }
    int outerBorder() const { return m_outerBorder; }
    int fixedWidth() const { return m_fixedWidth; }
    int stretch() const { return m_stretch; }

private:
    VTextAttributes m_attributes;
    std::unique_ptr<VGridLayout> m_grid;
    std::vector<VTextTableCell*> m_cells;
    VPainter* m_painter = nullptr;
    int m_cachedWidth = 0;
    int m_fixedWidth = 0;
    int m_cellPadding = 1;
    int m_cellSpacing = 2;
    int m_border = 0;
    int m_outerBorder = 0;
    int m_stretch = 0;
    int m_innerBorder = 1;
    int m_placement = PlaceInline;
    VRect m_gridRect;
    bool m_placed = true;
    struct Measures {
        int cellSpacing;
        int border;
        int innerBorder;
        int outerBorder;
    } m_given = {};
};

#endif
