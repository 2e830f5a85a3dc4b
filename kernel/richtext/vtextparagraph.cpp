// Paragraphs: set-up, items, the tree, and the margins the layout reads from their styles.

#include "vrichtext_p.h"

#include <algorithm>

// Keeps the paragraph tree and answers the layout's questions about it. A paragraph owns its
// children and holds one format registration per item, both given back in clearContents(). Only
// leaves are laid out, so the margin and alignment methods gather what the ancestors contribute.
// Ids rise in order of creation, and painting compares them to place the selection.
int VTextParagraph::s_idCounter = 0;

namespace {

// -1 means that nothing was given, so alignment() looks further. An unknown value counts as given
// and aligns left.
int alignmentFrom(const VTextAttributes& attr)
{
    if (!attr.contains("align"))
        return -1;
    const VString value = attr.find("align").data().lower();
    if (value == "center")
        return AlignCenter;
    if (value == "right")
        return AlignRight;
    return AlignLeft;
}

} // namespace

int velto_rich_text_clear_mode(const VTextAttributes& attr)
{
    if (!attr.contains("clear"))
        return VTextCustomItem::ClearNone;
    const VString value = attr.find("clear").data().lower();
    if (value == "left")
        return VTextCustomItem::ClearLeft;
    if (value == "right")
        return VTextCustomItem::ClearRight;
    if (value == "both" || value == "all")
        return VTextCustomItem::ClearBoth;
    return VTextCustomItem::ClearNone;
}

// Sets the parent but does not link the paragraph in; that takes appendChild() or prependChild().
VTextParagraph::VTextParagraph(VTextParagraph* parent, VTextFormatCollection* formats, const VTextFormat& format,
                               const VStyleSheetItem* style, const VTextAttributes& attr)
    : parent(parent)
    , formats(formats)
    , format(format)
    , style(style)
    , attributes(attr)
    , id(s_idCounter++)
    , clearMode(velto_rich_text_clear_mode(attr))
    , align(alignmentFrom(attr))
    , flow(parent ? parent->flow : nullptr)
{}

VTextParagraph::~VTextParagraph() { clearContents(); }

// Leaves the paragraph empty, so a second call finds nothing to free and does not touch formats.
void VTextParagraph::clearContents()
{
    while (child) {
        VTextParagraph* doomed = child;
        child = doomed->next;
        delete doomed;
    }
    last = nullptr;
    for (VTextItem& item : items) {
        if (item.format)
            formats->unregisterFormat(item.format);
    }
    items.clear();
}

void VTextParagraph::append(const VString& text, VTextFormat* f)
{
    if (items.size() == items.capacity())
        items.reserve(std::max<size_t>(40, items.size() * 2));
    // The item keeps the pointer registerFormat() returns and not f, which the parser may destroy
    // right after the call.
    items.push_back({text, formats->registerFormat(f), -1});
}

void VTextParagraph::appendChild(VTextParagraph* newChild)
{
    newChild->next = nullptr;
    newChild->prev = last;
    if (last)
        last->next = newChild;
    else
        child = newChild;
    last = newChild;
}

void VTextParagraph::prependChild(VTextParagraph* newChild)
{
    newChild->prev = nullptr;
    newChild->next = child;
    if (child)
        child->prev = newChild;
    else
        last = newChild;
    child = newChild;
}

VTextParagraph* VTextParagraph::lastChild() const { return last; }

VTextParagraph* VTextParagraph::firstLeaf()
{
    VTextParagraph* p = this;
    while (p->child)
        p = p->child;
    return p;
}

// Climbs to the nearest ancestor with a next sibling and descends to its first leaf; null marks
// the end of the document.
VTextParagraph* VTextParagraph::nextLeaf()
{
    for (VTextParagraph* p = this; p; p = p->parent) {
        if (p->next)
            return p->next->firstLeaf();
    }
    return nullptr;
}

bool VTextParagraph::isListItem() const { return style && style->displayMode() == VStyleSheetItem::DisplayListItem; }

namespace {

int styleMargin(const VTextParagraph* p, int m)
{
    const int value = p->style ? p->style->margin(m) : -1;
    return value < 0 ? 0 : value;
}

} // namespace

// A first child also carries its parent's margin: with 4 on the items and 12 on the list, the
// first item gets 16 and the second 4.
int VTextParagraph::topMargin() const
{
    int m = styleMargin(this, VStyleSheetItem::MarginTop);
    if (!prev && parent)
        m += parent->topMargin();
    return m;
}

int VTextParagraph::bottomMargin() const
{
    int m = styleMargin(this, VStyleSheetItem::MarginBottom);
    if (!next && parent)
        m += parent->bottomMargin();
    return m;
}

// The 18 per list item is the label column and must match LabelColumnWidth in the painting code.
// Two nested lists with margins of 10 give 56.
int VTextParagraph::leftMargin() const
{
    int m = 0;
    for (const VTextParagraph* p = this; p; p = p->parent)
        m += styleMargin(p, VStyleSheetItem::MarginLeft) + (p->isListItem() ? 18 : 0);
    return m;
}

int VTextParagraph::rightMargin() const
{
    int m = 0;
    for (const VTextParagraph* p = this; p; p = p->parent)
        m += styleMargin(p, VStyleSheetItem::MarginRight);
    return m;
}

int VTextParagraph::listIndent() const
{
    int m = 0;
    for (const VTextParagraph* p = this; p; p = p->parent)
        m += p->isListItem() ? 18 : 0;
    return m;
}

// The nearest paragraph that says anything wins, and its own attribute goes before its style.
int VTextParagraph::alignment() const
{
    for (const VTextParagraph* p = this; p; p = p->parent) {
        if (p->align != -1)
            return p->align;
        if (p->style && p->style->alignment() != VStyleSheetItem::Undefined)
            return p->style->alignment();
    }
    return AlignLeft;
}
