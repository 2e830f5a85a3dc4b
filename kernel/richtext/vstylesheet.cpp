// The style sheet: the markup's tags and how each one shows, with the default tag set.

#include <vstylesheet.h>

#include <vfont.h>
#include <vpostroutine.h>

#include <algorithm>

#include "vrichtext_p.h"

// What one tag asks for. Undefined marks a property the tag leaves alone; italic and underline
// thus have three states, Undefined, 0 and 1, so that a tag can also switch them off.
struct VStyleSheetItemData {
    int displayMode = VStyleSheetItem::DisplayInline;
    int fontItalic = VStyleSheetItem::Undefined;
    int fontUnderline = VStyleSheetItem::Undefined;
    int fontWeight = VStyleSheetItem::Undefined;
    int fontSize = VStyleSheetItem::Undefined;
    int logicalFontSize = VStyleSheetItem::Undefined;
    int logicalFontSizeStep = 0;
    VString fontFamily;
    VString name;
    int numberOfColumns = VStyleSheetItem::Undefined;
    VColor color;
    bool anchor = false;
    int alignment = VStyleSheetItem::Undefined;
    // Indexed by MarginLeft to MarginBottom, which therefore have to be the values 0 to 3.
    int margins[4] = {VStyleSheetItem::Undefined, VStyleSheetItem::Undefined, VStyleSheetItem::Undefined,
                      VStyleSheetItem::Undefined};
    int listStyle = VStyleSheetItem::ListDisc;
    int whiteSpaceMode = VStyleSheetItem::WhiteSpaceNormal;
    VString contexts;
    bool selfNesting = true;
    // Not owned; null for an item made without a sheet.
    VStyleSheet* sheet = nullptr;
};

// With a parent, the sheet's dictionary owns the item and deletes it, so such an item must come
// from new. Without one it belongs to its maker. The name has to be set before insert, which files
// the item under it.
VStyleSheetItem::VStyleSheetItem(VStyleSheet* parent, const VString& name) : d(new VStyleSheetItemData)
{
    d->name = name.lower();
    d->sheet = parent;
    if (parent)
        parent->insert(this);
}

// The copy keeps the pointer to the sheet but is not inserted there, so lookups still find the
// original and the copy belongs to whoever made it.
VStyleSheetItem::VStyleSheetItem(const VStyleSheetItem& other) : d(new VStyleSheetItemData(*other.d)) {}

VStyleSheetItem::~VStyleSheetItem() = default;

VString VStyleSheetItem::name() const { return d->name; }
VStyleSheet* VStyleSheetItem::styleSheet() { return d->sheet; }
const VStyleSheet* VStyleSheetItem::styleSheet() const { return d->sheet; }
int VStyleSheetItem::displayMode() const { return d->displayMode; }
void VStyleSheetItem::setDisplayMode(int mode) { d->displayMode = mode; }
int VStyleSheetItem::alignment() const { return d->alignment; }
void VStyleSheetItem::setAlignment(int alignment) { d->alignment = alignment; }
int VStyleSheetItem::fontWeight() const { return d->fontWeight; }
void VStyleSheetItem::setFontWeight(int weight) { d->fontWeight = weight; }
int VStyleSheetItem::fontSize() const { return d->fontSize; }
void VStyleSheetItem::setFontSize(int size) { d->fontSize = size; }
int VStyleSheetItem::logicalFontSize() const { return d->logicalFontSize; }
void VStyleSheetItem::setLogicalFontSize(int size) { d->logicalFontSize = size; }
int VStyleSheetItem::logicalFontSizeStep() const { return d->logicalFontSizeStep; }
void VStyleSheetItem::setLogicalFontSizeStep(int step) { d->logicalFontSizeStep = step; }
VString VStyleSheetItem::fontFamily() const { return d->fontFamily; }
void VStyleSheetItem::setFontFamily(const VString& family) { d->fontFamily = family; }
bool VStyleSheetItem::fontItalic() const { return d->fontItalic > 0; }
bool VStyleSheetItem::definesFontItalic() const { return d->fontItalic != Undefined; }
void VStyleSheetItem::setFontItalic(bool italic) { d->fontItalic = italic ? 1 : 0; }
bool VStyleSheetItem::fontUnderline() const { return d->fontUnderline > 0; }
bool VStyleSheetItem::definesFontUnderline() const { return d->fontUnderline != Undefined; }
void VStyleSheetItem::setFontUnderline(bool underline) { d->fontUnderline = underline ? 1 : 0; }
int VStyleSheetItem::numberOfColumns() const { return d->numberOfColumns; }
VColor VStyleSheetItem::color() const { return d->color; }
void VStyleSheetItem::setColor(const VColor& color) { d->color = color; }
bool VStyleSheetItem::isAnchor() const { return d->anchor; }
void VStyleSheetItem::setAnchor(bool anchor) { d->anchor = anchor; }
int VStyleSheetItem::listStyle() const { return d->listStyle; }
void VStyleSheetItem::setListStyle(int style) { d->listStyle = style; }
int VStyleSheetItem::whiteSpaceMode() const { return d->whiteSpaceMode; }
void VStyleSheetItem::setWhiteSpaceMode(int mode) { d->whiteSpaceMode = mode; }
bool VStyleSheetItem::selfNesting() const { return d->selfNesting; }
void VStyleSheetItem::setSelfNesting(bool nesting) { d->selfNesting = nesting; }

void VStyleSheetItem::setNumberOfColumns(int columns)
{
    if (columns < 1)
        return;
    d->numberOfColumns = columns;
}

int VStyleSheetItem::margin(int m) const
{
    if (m < MarginLeft || m > MarginBottom)
        return Undefined;
    return d->margins[m];
}

// Each call overwrites the sides it covers, so a single side that should differ is set after
// MarginAll, not before. An unknown selector changes nothing.
void VStyleSheetItem::setMargin(int m, int value)
{
    switch (m) {
    case MarginLeft:
    case MarginRight:
    case MarginTop:
    case MarginBottom:
        d->margins[m] = value;
        break;
    case MarginAll:
        for (int& margin : d->margins)
            margin = value;
        break;
    case MarginVertical:
        d->margins[MarginTop] = d->margins[MarginBottom] = value;
        break;
    case MarginHorizontal:
        d->margins[MarginLeft] = d->margins[MarginRight] = value;
        break;
    default:
        break;
    }
}

// The blanks at both ends let allowedInContext search for whole names: " ol ul " contains " ul "
// but not " u ".
void VStyleSheetItem::setContexts(const VString& contexts) { d->contexts = " " + contexts + " "; }

// An item without contexts is allowed everywhere, and parent is not looked at; with contexts,
// parent must not be null.
bool VStyleSheetItem::allowedInContext(const VStyleSheetItem* parent) const
{
    if (d->contexts.isEmpty())
        return true;
    return d->contexts.find(" " + parent->name() + " ", 0, true) != -1;
}

// ---- The sheet ----

struct VStyleSheet::Data {
    VDict<VStyleSheetItem> items{17, true};
    // Also filed in items, which deletes it.
    VStyleSheetItem* defaultItem = nullptr;
};

namespace {

VStyleSheet* defaultSheetInstance = nullptr;

// Clearing the pointer lets a later defaultSheet call build and register a new sheet instead of
// returning the deleted one.
void deleteDefaultSheet()
{
    delete defaultSheetInstance;
    defaultSheetInstance = nullptr;
}

} // namespace

VStyleSheet::VStyleSheet(VObject* parent, const char* name) : VObject(parent, name), d(new Data)
{
    d->items.setAutoDelete(true);
    initialize();
}

VStyleSheet::~VStyleSheet() = default;

VStyleSheet* VStyleSheet::defaultSheet()
{
    if (!defaultSheetInstance) {
        defaultSheetInstance = new VStyleSheet;
        vAddPostRoutine(deleteDefaultSheet);
    }
    return defaultSheetInstance;
}

void VStyleSheet::initialize()
{
    using Item = VStyleSheetItem;
    // Constructing the item already files it in the sheet, so the returned pointer serves only to
    // set more properties and may be dropped.
    const auto make = [this](const char* name) { return new Item(this, name); };
    const auto block = [&make](const char* name) {
        Item* item = make(name);
        item->setDisplayMode(Item::DisplayBlock);
        return item;
    };
    // The space below is half the space above: h1 gets 12 and 6, h3 gets 8 and 4.
    const auto heading = [&block](const char* name, int size, int top) {
        Item* item = block(name);
        item->setFontWeight(VFont::Bold);
        item->setLogicalFontSize(size);
        item->setMargin(Item::MarginTop, top);
        item->setMargin(Item::MarginBottom, top / 2);
    };
    const auto spaced = [](Item* item) {
        item->setMargin(Item::MarginTop, 4);
        item->setMargin(Item::MarginBottom, 4);
        return item;
    };

    d->defaultItem = make("");
    block("vtml");
    block("velto");
    make("a")->setAnchor(true);
    make("em")->setFontItalic(true);
    make("i")->setFontItalic(true);
    make("big")->setLogicalFontSizeStep(1);
    make("large")->setLogicalFontSizeStep(1);
    make("small")->setLogicalFontSizeStep(-1);
    make("strong")->setFontWeight(VFont::Bold);
    make("b")->setFontWeight(VFont::Bold);
    heading("h1", 6, 12);
    heading("h2", 5, 10);
    heading("h3", 4, 8);
    spaced(block("p"))->setSelfNesting(false);
    block("center")->setAlignment(AlignCenter);
    block("twocolumn")->setNumberOfColumns(2);
    block("multicol");
    make("font");
    spaced(block("ul"));
    spaced(block("ol"))->setListStyle(Item::ListDecimal);
    // Made with make, not block, because its display mode is that of a list item.
    Item* li = spaced(make("li"));
    li->setDisplayMode(Item::DisplayListItem);
    li->setSelfNesting(false);
    li->setContexts("ol ul");
    make("code")->setFontFamily("courier");
    make("tt")->setFontFamily("courier");
    // The bare entries set no style, but tag and mightBeRichText know only names that are filed:
    // without this one, tag would return null for img.
    make("img");
    make("br");
    make("hr");
    Item* pre = block("pre");
    pre->setFontFamily("courier");
    pre->setWhiteSpaceMode(Item::WhiteSpacePre);
    block("blockquote")->setMargin(Item::MarginAll, 8);
    make("head")->setDisplayMode(Item::DisplayNone);
    block("div");
    block("dl");
    block("dt")->setContexts("dl");
    Item* dd = block("dd");
    dd->setMargin(Item::MarginLeft, 30);
    dd->setContexts("dt dl");
    make("u")->setFontUnderline(true);
    make("nobr")->setWhiteSpaceMode(Item::WhiteSpaceNoWrap);
    make("table");
    // The table tags form a chain of contexts: a cell is allowed only in a row, and a row only in
    // a table.
    make("tr")->setContexts("table");
    make("td")->setContexts("tr");
    Item* th = make("th");
    th->setFontWeight(VFont::Bold);
    th->setAlignment(AlignCenter);
    th->setContexts("tr");
    make("html");
}

void VStyleSheet::insert(VStyleSheetItem* item) { d->items.insert(item->name(), item); }

// Names are filed in lower case, so a name taken from markup is lowered before the lookup, as
// mightBeRichText does.
VStyleSheetItem* VStyleSheet::item(const VString& name)
{
    if (name.isNull())
        return nullptr;
    return d->items.find(name);
}

const VStyleSheetItem* VStyleSheet::item(const VString& name) const
{
    if (name.isNull())
        return nullptr;
    return d->items.find(name);
}

// Only img and hr get a custom item here, a new object that the caller takes over. Null means
// either an unknown tag or one that needs no such item; item tells the two apart.
VTextCustomItem* VStyleSheet::tag(const VString& name, const VMap<VString, VString>& attr, const VString& context,
                                  const VMimeSourceFactory& factory, bool /*emptyTag*/) const
{
    const VStyleSheetItem* style = item(name);
    if (!style)
        return nullptr;
    if (style->name() == "img")
        return new VTextImage(attr, context, factory);
    if (style->name() == "hr")
        return new VTextHorizontalLine;
    return nullptr;
}

void VStyleSheet::scaleFont(VFont& font, int logicalSize) const
{
    // Tenths of the size that logical size 3 stands for.
    static constexpr int Factors[7] = {5, 8, 10, 12, 15, 20, 24};
    // Keeps the index into Factors in range: 0 counts as 1, and 9 as 7.
    logicalSize = std::clamp(logicalSize, 1, 7);
    // Multiplying before the division keeps the precision until the end, where the rest is cut
    // off: 12 points become 18 at size 5, and 14 (from 14.4) at size 4. The font must come in with
    // its unscaled size, as repeated calls compound.
    font.setPointSize(font.pointSize() * Factors[logicalSize - 1] / 10);
}

void VStyleSheet::error(const VString& /*message*/) const {}

// The first '<', '&' or line feed decides, and nothing after that first mark's own tag or entity
// is examined. The entity for '<' counts as rich text, other entities do not, and "a < b" is plain
// because no '>' follows.
bool VStyleSheet::mightBeRichText(const VString& text)
{
    if (text.isEmpty())
        return false;
    // The loop below would read the name DOCTYPE here, which initialize does not file, so this
    // case is decided first.
    if (text.left(5) == "<!DOC")
        return true;
    const uint length = text.length();
    uint i = 0;
    while (i < length && text.at(i) != '<' && text.at(i) != '&' && text.at(i) != '\n')
        ++i;
    if (i == length)
        return false;
    if (text.at(i) == '&')
        return text.mid(i + 1, 3) == "lt;";
    if (text.at(i) == '\n')
        return false;
    const int close = text.find('>', int(i));
    if (close == -1)
        return false;
    VString tag;
    // Gathers the tag name and stops at the blank after it, so attributes are not read. Blanks
    // before the name are skipped, which makes "a < b > c" rich text, since b is a tag. Other
    // characters, such as the slash that starts a closing tag, mean plain text.
    for (uint j = i + 1; j < uint(close); ++j) {
        const VChar c = text.at(j);
        if (c.isLetter() || c.isDigit()) {
            tag += c;
        } else if (tag.isEmpty() && (c.isSpace() || c == '!')) {
            continue;
        } else if (!tag.isEmpty() && c.isSpace()) {
            break;
        } else {
            return false;
        }
    }
    if (tag.isEmpty())
        return false;
    // Asks the default sheet, creating it if needed, whichever sheet the text will later be shown
    // with.
    return defaultSheet()->item(tag.lower()) != nullptr;
}

V_META_OBJECT(VStyleSheet)
