// Character formats and their sharing within one document.

#include "vrichtext_p.h"

#include <vstylesheet.h>

#include <algorithm>
#include <cstdint>

VTextCustomItem::~VTextCustomItem() = default;
// Zero is enough to count as realized: layoutLine calls realize() only while the width is
// negative.
void VTextCustomItem::realize(VPainter*) { width = 0; }
int VTextCustomItem::placement() const { return PlaceInline; }
// The defaults form a chain: endsLine() follows ownLine(), which follows expandsHorizontally(). An
// item that overrides just expandsHorizontally() to return true thereby stands on a line of its
// own and also ends it.
bool VTextCustomItem::endsLine() const { return ownLine(); }
int VTextCustomItem::clear() const { return ClearNone; }
bool VTextCustomItem::isNested() const { return false; }
bool VTextCustomItem::expandsHorizontally() const { return false; }
bool VTextCustomItem::ownLine() const { return expandsHorizontally(); }
void VTextCustomItem::resize(VPainter*, int w) { width = w; }
bool VTextCustomItem::splitsOverPages() const { return false; }

// The point size of this first font is kept as m_standardSize, the base from which logical sizes
// are scaled in all formats copied from this one.
VTextFormat::VTextFormat(const VFont& font, const VColor& color)
    : m_font(font)
    , m_color(color)
    , m_standardSize(font.pointSize())
{
    computeKey();
}

// The collection and the use count are not carried over: a copy is a separate object, and
// registerFormat() sets m_collection on the copies it makes for itself.
VTextFormat::VTextFormat(const VTextFormat& other)
    : m_font(other.m_font)
    , m_color(other.m_color)
    , m_key(other.m_key)
    , m_logicalFontSize(other.m_logicalFontSize)
    , m_standardSize(other.m_standardSize)
    , m_anchorHref(other.m_anchorHref)
    , m_anchorName(other.m_anchorName)
    , m_customItem(other.m_customItem)
{
    // Both formats now point at one item, so each must hold a reference; setCustomItem() gives it
    // back.
    if (m_customItem)
        m_customItem->ref();
}

VTextFormat::~VTextFormat() { setCustomItem(nullptr); }

void VTextFormat::setCustomItem(VTextCustomItem* item)
{
    // Without this test, setting the same item again could drop its last reference and leave the
    // format with a deleted item.
    if (m_customItem == item)
        return;
    if (m_customItem && m_customItem->deref())
        delete m_customItem;
    // No ref() here: the format takes over the reference that the caller holds. The destructor
    // passes null to release the item.
    m_customItem = item;
}

void VTextFormat::computeKey()
{
    // An invalid colour has a key of its own, so that default-coloured text never shares a format with black.
    const VString colorPart = m_color.isValid() ? VString::number(ulong(m_color.pixel())) : VString("i");
    // Equal keys mean a shared format, so whatever must keep two formats apart belongs in here.
    // Size 12, weight 50, italic, no anchor, default colour, family "serif" and no item give
    // "12_50_01__iserif_0". The item's address at the end keeps formats of different items from
    // being shared.
    m_key = VString::number(m_font.pointSize()) + "_" + VString::number(m_font.weight()) + "_" +
            VString::number(int(m_font.underline())) + VString::number(int(m_font.italic())) + m_anchorHref + "_" +
            m_anchorName + "_" + colorPart + m_font.family() + "_" +
            VString::number(ulong(reinterpret_cast<uintptr_t>(m_customItem)));
}

// Derives the format inside a tag from this one, which stays as it is. The result is a new object
// that belongs to no collection; the caller owns it until it deletes it, and registerFormat() does
// not take it over.
VTextFormat* VTextFormat::makeTextFormat(const VStyleSheetItem* style, const VTextAttributes& attr,
                                         VTextCustomItem* item) const
{
    VTextFormat* format = new VTextFormat(*this);
    const VFont oldFont = format->m_font;
    const VColor oldColor = format->m_color;
    const VStyleSheet* sheet = style->styleSheet();
    const auto scaleTo = [format, sheet](int logicalSize) {
        format->m_logicalFontSize = logicalSize;
        // Scaling starts from the standard size each time; starting from the current size would
        // compound the factors of nested tags.
        format->m_font.setPointSize(format->m_standardSize);
        if (sheet)
            sheet->scaleFont(format->m_font, logicalSize);
        else
            VStyleSheet::defaultSheet()->scaleFont(format->m_font, logicalSize);
    };

    if (style->name() == "font") {
        if (attr.contains("color"))
            format->m_color.setNamedColor(attr.find("color").data());
        if (attr.contains("size")) {
            const VString size = attr.find("size").data();
            const int n = size.toInt();
            // A sign makes the size relative to the inherited logical size: "+2" inside size 3
            // asks for 5, a plain "2" asks for 2.
            const bool relative = size.at(0) == '+' || size.at(0) == '-';
            // Huge values would only overflow: the scaling clamps to 1..7 anyway.
            scaleTo(std::clamp(relative ? format->m_logicalFontSize + n : n, -1000, 1000));
        }
        if (attr.contains("face")) {
            const VString face = attr.find("face").data();
            // Just the first family of a list is used: "serif,mono" gives "serif".
            const int comma = face.find(',');
            format->m_font.setFamily(comma == -1 ? face : face.left(uint(comma)));
        }
    } else {
        // An anchor replaces both values, so a nested anchor with just a name clears the inherited
        // href.
        if (style->isAnchor()) {
            format->m_anchorHref = attr.contains("href") ? attr.find("href").data() : VString();
            format->m_anchorName = attr.contains("name") ? attr.find("name").data() : VString();
        }
        if (style->fontWeight() != VStyleSheetItem::Undefined)
            format->m_font.setWeight(style->fontWeight());
        // The first size the style defines wins: a fixed point size, then a logical size, then a
        // step from the inherited logical size.
        if (style->fontSize() != VStyleSheetItem::Undefined)
            format->m_font.setPointSize(style->fontSize());
        else if (style->logicalFontSize() != VStyleSheetItem::Undefined)
            scaleTo(style->logicalFontSize());
        else if (style->logicalFontSizeStep() != 0)
            scaleTo(format->m_logicalFontSize + style->logicalFontSizeStep());
        if (!style->fontFamily().isEmpty())
            format->m_font.setFamily(style->fontFamily());
        if (style->color().isValid())
            format->m_color = style->color();
        if (style->definesFontItalic())
            format->m_font.setItalic(style->fontItalic());
        if (style->definesFontUnderline())
            format->m_font.setUnderline(style->fontUnderline());
    }
    if (item)
        format->setCustomItem(item);
    // The copy starts with the key of its source, which still fits if nothing that goes into it
    // was changed.
    if (item || format->m_font != oldFont || style->isAnchor() || format->m_color != oldColor)
        format->computeKey();
    return format;
}

// ---- The collection ----

VTextFormatCollection::VTextFormatCollection() : m_dict(199, true) {}

VTextFormatCollection::~VTextFormatCollection()
{
    // Every paragraph has given its formats back by now; whatever is left was leaked by a caller.
    VDictIterator<VTextFormat> it(m_dict);
    // The pointers are gathered first, so that the iterator and the dictionary are done with
    // before a format is deleted.
    std::vector<VTextFormat*> left;
    for (; it.current(); ++it)
        left.push_back(it.current());
    m_dict.clear();
    for (VTextFormat* f : left)
        delete f;
}

// Returns the shared format to use in place of f and counts one more user of it. Unless f already
// belongs to this collection it is only copied from, so the caller still has to delete it. Each
// call needs a matching unregisterFormat().
VTextFormat* VTextFormatCollection::registerFormat(VTextFormat* f)
{
    if (f->m_collection == this) {
        ++f->m_count;
        return f;
    }
    // Neighbouring pieces of text mostly have the same format, and this saves them the lookup. It
    // is also the way the pieces of one link come to share a format, as anchors are not in the
    // dictionary.
    if (m_last && m_last->m_key == f->m_key) {
        ++m_last->m_count;
        return m_last;
    }
    // Anchors stay out of the dictionary, so two links with equal keys keep separate formats when
    // another format was registered between them.
    if (f->isAnchor()) {
        m_last = new VTextFormat(*f);
        m_last->m_collection = this;
        return m_last;
    }
    VTextFormat* shared = m_dict.find(f->m_key);
    if (shared) {
        ++shared->m_count;
    } else {
        shared = new VTextFormat(*f);
        shared->m_collection = this;
        m_dict.insert(shared->m_key, shared);
    }
    m_last = shared;
    return shared;
}

void VTextFormatCollection::unregisterFormat(VTextFormat* f)
{
    VTextFormat* found = f;
    // A format from outside stands for the shared one with its key. Anchors cannot be found that
    // way and are taken by their pointer.
    if (!f->isAnchor() && f->m_collection != this)
        found = m_dict.find(f->m_key);
    if (!found)
        return;
    if (--found->m_count > 0)
        return;
    // The shortcut must not outlive the format, or the next registerFormat() would read a deleted
    // object.
    if (m_last == found)
        m_last = nullptr;
    // The entry goes before the format does, because its key is read from the format.
    if (!found->isAnchor() && m_dict.find(found->m_key) == found)
        m_dict.remove(found->m_key);
    delete found;
}
