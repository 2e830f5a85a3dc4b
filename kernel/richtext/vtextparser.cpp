// The markup parser: builds a document's paragraphs and items from text, applying the style sheet. It never
// gives up: misplaced tags close the open elements, and validity warnings go to the sheet's error().

#include "vtextparser_p.h"

#include <vmime.h>
#include <vpostroutine.h>

#include <algorithm>
#include <map>

namespace {

// Open tags nested deeper than this are dropped (their text is kept): each level costs stack in the parser,
// the layout and painting.
constexpr int MaxDepth = 200;
// Tables nested deeper than this are dropped as well: every level lays its cells out at several widths.
constexpr int MaxTableDepth = 8;
// An entity name is read up to this many characters after the '&'.
constexpr int MaxEntityLength = 6;
// Also replaces blanks that must survive: parseText() writes it for spaces in preformatted text
// and for runs of blanks in no-wrap text.
constexpr ushort NoBreakSpace = 0xa0;

// Built on first use and freed by a post routine, which resets the pointer so that a later lookup
// would build the table again.
std::map<VString, VChar>* entityTable = nullptr;

void deleteEntityTable()
{
    delete entityTable;
    entityTable = nullptr;
}

// Names are case-sensitive, as "ouml" and "Ouml" differ. A name longer than MaxEntityLength could
// not be found, since parseEntity() stops reading before its end.
const std::map<VString, VChar>& entities()
{
    if (!entityTable) {
        entityTable = new std::map<VString, VChar>{{"lt", VChar('<')},
                                                   {"gt", VChar('>')},
                                                   {"amp", VChar('&')},
                                                   {"nbsp", VChar(ushort(0xa0))},
                                                   {"aring", VChar(ushort(0xe5))},
                                                   {"oslash", VChar(ushort(0xf8))},
                                                   {"ouml", VChar(ushort(0xf6))},
                                                   {"auml", VChar(ushort(0xe4))},
                                                   {"uuml", VChar(ushort(0xfc))},
                                                   {"Ouml", VChar(ushort(0xd6))},
                                                   {"Auml", VChar(ushort(0xc4))},
                                                   {"Uuml", VChar(ushort(0xdc))},
                                                   {"szlig", VChar(ushort(0xdf))},
                                                   {"copy", VChar(ushort(0xa9))},
                                                   {"deg", VChar(ushort(0xb0))},
                                                   {"micro", VChar(ushort(0xb5))},
                                                   {"plusmn", VChar(ushort(0xb1))},
                                                   {"middot", VChar('*')},
                                                   {"quot", VChar('"')},
                                                   {"bull", VChar(ushort(0x2022))}};
        vAddPostRoutine(deleteEntityTable);
    }
    return *entityTable;
}

// White space of the markup; the no-break space is text, never skipped as a blank.
bool isBlank(VChar c) { return c.code() != NoBreakSpace && c.isSpace(); }

bool isBlockish(const VStyleSheetItem* style)
{
    return style->displayMode() == VStyleSheetItem::DisplayBlock ||
           style->displayMode() == VStyleSheetItem::DisplayListItem;
}

// A normal mode means "as outside", so an ordinary inline element inside preformatted text stays
// preformatted.
int modeFor(const VStyleSheetItem* style, int inherited)
{
    return style->whiteSpaceMode() != VStyleSheetItem::WhiteSpaceNormal ? style->whiteSpaceMode() : inherited;
}

} // namespace

// Static, so the parser started for a table cell continues the count of the parser around it
// instead of starting at zero.
int VTextParser::s_depth = 0;
// True while a blank read next would still show. After "a " it is false, so in "a <b> b</b>" the
// blank behind the tag is dropped and one space remains. It is static because the blank and the
// text after it may be read by different calls of parse().
bool VTextParser::s_spacePending = false;
int VTextParser::s_tableDepth = 0;

// ---- Reading ----

bool VTextParser::skipBlanks()
{
    const int start = m_pos;
    while (hasMore() && isBlank(at(m_pos)))
        ++m_pos;
    return m_pos != start;
}

void VTextParser::skipWhiteSpace(bool alsoNoBreak)
{
    while (hasMore() && (isBlank(at(m_pos)) || (alsoNoBreak && at(m_pos).code() == NoBreakSpace)))
        ++m_pos;
}

// Expects m_pos on the '&' and moves it forward in each case, which the reading loops rely on to
// come to an end.
VChar VTextParser::parseEntity()
{
    const int amp = m_pos;
    int i = amp + 1;
    VString name;
    while (i < int(m_text.length()) && int(name.length()) < MaxEntityLength && at(i) != ';' && !isBlank(at(i)))
        name += at(i++);
    // Tested again after the loop because the length limit may have ended it: "&middot;" has six
    // letters, and its ';' must still be consumed. A blank that ends the name is consumed too.
    const bool stopped = i < int(m_text.length()) && (at(i) == ';' || isBlank(at(i)));
    const int after = stopped ? i + 1 : i;
    if (name.length() >= 2 && name.at(0) == '#') {
        bool ok = false;
        const VString digits = name.mid(1);
        // The first character must be a digit, so a sign as in "&#-5;" is refused before toInt()
        // sees it. "&#65;" gives 'A', while a code above 0xffff does not fit a character and is
        // left as text.
        const int code = digits.at(0).isDigit() ? digits.toInt(&ok, 10) : 0;
        if (ok && code >= 0 && code <= 0xffff) {
            m_pos = after;
            return VChar(ushort(code));
        }
    } else {
        const auto& table = entities();
        const auto found = table.find(name);
        if (found != table.end()) {
            m_pos = after;
            return found->second;
        }
    }
    // Not an entity: the '&' stands for itself and the name is read as text.
    m_pos = amp + 1;
    return VChar('&');
}

// Returns one word with its closing blank, so the caller gets one item per word. In normal mode
// "big   cat" comes as "big " and "cat"; in preformatted text each blank ends a piece of its own.
// Entities are decoded here, so "&lt;" yields a '<' that cannot open a tag.
VString VTextParser::parseText(int wsm)
{
    VString word;
    while (hasMore() && at(m_pos) != '<') {
        VChar c = at(m_pos);
        if (isBlank(c)) {
            if (wsm == VStyleSheetItem::WhiteSpacePre) {
                word += c == ' ' ? VChar(NoBreakSpace) : c;
                ++m_pos;
            } else {
                skipBlanks();
                word += wsm == VStyleSheetItem::WhiteSpaceNoWrap ? VChar(NoBreakSpace) : VChar(' ');
            }
            break;
        }
        if (c == '&') {
            c = parseEntity();
        } else {
            ++m_pos;
        }
        word += c;
    }
    return word;
}

// Quoted words are taken verbatim, with no entities decoded. Unquoted ones end at a blank, '<' or
// '=' without consuming it, so the result can be empty with m_pos unmoved; callers that loop must
// allow for that.
VString VTextParser::parseWord(bool insideTag)
{
    VString word;
    if (hasMore() && at(m_pos) == '"') {
        const int close = m_text.find('"', m_pos + 1);
        // An unclosed quote swallows the rest of the text and marks the document invalid, which
        // ends the parse.
        if (close == -1) {
            m_doc->valid = false;
            word = m_text.mid(uint(m_pos + 1));
            m_pos = int(m_text.length());
            return word;
        }
        word = m_text.mid(uint(m_pos + 1), uint(close - m_pos - 1));
        m_pos = close + 1;
        return word;
    }
    const int length = int(m_text.length());
    while (hasMore()) {
        VChar c = at(m_pos);
        if (c == '<' || c == '=' || isBlank(c))
            break;
        if (insideTag && (c == '>' || (c == '/' && at(m_pos + 1) == '>' && m_pos + 2 < length)))
            break;
        if (c == '&') {
            c = parseEntity();
        } else {
            ++m_pos;
        }
        word += c;
    }
    return word;
}

// Starts on the '<' and stops behind the '>'. Comments and declarations give a null name. A
// comment also sets emptyTag, and that makes parse() pass over it.
VString VTextParser::parseOpenTag(VTextAttributes& attr, bool& emptyTag)
{
    emptyTag = false;
    ++m_pos; // '<'
    if (at(m_pos) == '!') {
        const bool comment = at(m_pos + 1) == '-' && at(m_pos + 2) == '-';
        // The search starts behind the opening dashes, so "<!-->" does not count as a complete
        // comment.
        const int end = comment ? m_text.find("-->", m_pos + 3) : m_text.find('>', m_pos);
        if (end == -1) {
            m_doc->valid = false;
            m_pos = int(m_text.length());
            return VString();
        }
        m_pos = end + (comment ? 3 : 1);
        skipWhiteSpace();
        emptyTag = comment;
        return VString();
    }
    const VString name = parseWord(true).lower();
    skipWhiteSpace();
    while (hasMore() && at(m_pos) != '>' && !(at(m_pos) == '/' && at(m_pos + 1) == '>')) {
        const VString key = parseWord(true).lower();
        // parseWord() does not move on a stray '=', as in <a ="x">, so the loop would never end
        // without this. Attributes read before it are kept.
        if (key.isEmpty()) {
            // An unexpected character: the rest of the tag means nothing.
            while (hasMore() && at(m_pos) != '>')
                ++m_pos;
            break;
        }
        skipWhiteSpace();
        // An attribute without a value counts as switched on: <td nowrap> stores "true" under
        // "nowrap".
        VString value("true");
        if (at(m_pos) == '=') {
            ++m_pos;
            skipWhiteSpace();
            value = parseWord(true);
            skipWhiteSpace();
        }
        attr.insert(key, value);
    }
    if (at(m_pos) == '/' && at(m_pos + 1) == '>') {
        emptyTag = true;
        ++m_pos;
    }
    if (at(m_pos) != '>') {
        m_doc->valid = false;
        return name;
    }
    ++m_pos;
    return name;
}

VString VTextParser::parseCloseTag()
{
    // matchCloseTag() also calls this at the end of the text, where a plain step of 2 would put
    // m_pos past the end.
    m_pos = std::min(m_pos + 2, int(m_text.length())); // "</"
    const VString name = parseWord(true).lower();
    skipWhiteSpace();
    if (at(m_pos) != '>') {
        m_doc->valid = false;
        return name;
    }
    ++m_pos;
    return name;
}

// ---- Building ----

VTextParagraph* VTextParser::textTarget(VTextParagraph* current, VTextParagraph*& dummy, const VTextFormat& format)
{
    // Picks where text goes: the open anonymous paragraph, current itself while it has no
    // children, or else a new anonymous paragraph behind the last child. The last is needed
    // because only leaves are shown. dummy is a reference, so the next word joins the same
    // paragraph.
    if (dummy)
        return dummy;
    if (!current->child)
        return current;
    dummy = new VTextParagraph(current, current->formats, format, m_doc->defaultItem, VTextAttributes());
    current->appendChild(dummy);
    return dummy;
}

void VTextParser::appendText(VTextParagraph* current, VTextParagraph*& dummy, VTextFormat& format, const VString& text)
{
    textTarget(current, dummy, format)->append(text, &format);
}

// The line feed that ends a block's text goes to the paragraph holding that text; a container keeps it among
// its own items, which are never shown.
void VTextParser::endBlock(VTextParagraph* current, VTextParagraph* dummy, const VStyleSheetItem* curstyle,
                           VTextFormat& format)
{
    if (isBlockish(curstyle))
        (dummy ? dummy : current)->append("\n", &format);
}

// Returns false when the tag belongs to another element and puts m_pos back on it. In
// "<b><i>x</b>" the level reading <i> warns and leaves "</b>" for the level reading <b>.
bool VTextParser::matchCloseTag(const VString& openName)
{
    // A lexical error inside the element has ended the parse: nothing more is read.
    if (!m_doc->valid)
        return true;
    // At the end of the text the read fails too: an element left open is reported as such.
    const int start = m_pos;
    const VString closeName = parseCloseTag();
    if (!m_doc->valid) {
        warn(VString().sprintf("VText Warning: Document not valid ( '%s' not closing #%d)", openName.toUtf8().data(),
                               m_pos));
        // A cut-off closing tag gets a warning but is not fatal; with the flag left false the
        // enclosing elements would stop without checking their own tags.
        m_doc->valid = true;
    }
    if (closeName != openName) {
        warn(VString().sprintf("VText Warning: Document not valid ( '%s' not closed before '%s' #%d)",
                               openName.toUtf8().data(), closeName.toUtf8().data(), m_pos));
        // The tag is read again by the enclosing level, which may be the one it closes.
        m_pos = start;
        return false;
    }
    return true;
}

// Reads the content of one element into current and calls itself for the elements inside. True
// means that a closing tag or the end was reached, and the caller still has to match it. False
// means that an opening tag ended the element early; m_pos is back on that tag and the caller must
// not look for a closing one. dummy is passed by value, so callers have to work out theirs again.
bool VTextParser::parse(VTextParagraph* current, const VStyleSheetItem* curstyle, VTextParagraph* dummy,
                        VTextFormat& format, int wsm)
{
    const DepthGuard depth;
    const bool pre = wsm == VStyleSheetItem::WhiteSpacePre;
    if (!pre && !s_spacePending)
        s_spacePending = !skipBlanks();

    while (m_doc->valid && hasMore()) {
        if (at(m_pos) != '<') {
            const VString word = parseText(wsm);
            appendText(current, dummy, format, word);
            s_spacePending = !word.isEmpty() && word.at(word.length() - 1) != ' ';
            continue;
        }
        if (at(m_pos + 1) == '/') {
            endBlock(current, dummy, curstyle, format);
            // Adds an empty item in the anchor's format, so an anchor without text still leaves
            // something in the paragraph.
            if (curstyle->isAnchor())
                appendText(current, dummy, format, VString(""));
            return true;
        }

        // Kept so that a tag which cannot stand here can be handed back whole to the enclosing
        // level.
        const int tagStart = m_pos;
        VTextAttributes attr;
        bool emptyTag = false;
        const VString name = parseOpenTag(attr, emptyTag);
        if (!m_doc->valid)
            break;
        const VStyleSheetItem* style = name.isNull() ? nullptr : m_doc->sheet->item(name);
        // In "<p>one<p>two", with a style that may not nest in itself, the second tag ends the
        // first paragraph and is then read again as its sibling.
        if (style && (!style->selfNesting() && style->name() == curstyle->name())) {
            m_pos = tagStart;
            endBlock(current, dummy, curstyle, format);
            return false;
        }
        if (style && !style->allowedInContext(curstyle)) {
            warn(VString().sprintf("VText Warning: Document not valid ( '%s' not allowed in '%s' #%d)",
                                   name.toUtf8().data(), current->style->name().toUtf8().data(), m_pos));
            m_pos = tagStart;
            endBlock(current, dummy, curstyle, format);
            return false;
        }
        // An unknown element is read with the default style, so its content is kept; an unknown
        // empty tag or a comment leaves no trace.
        if (!style) {
            if (emptyTag)
                continue;
            style = m_doc->defaultItem;
        }

        // Line breaks and custom items.
        if (style != m_doc->defaultItem) {
            VTextCustomItem* item = nullptr;
            // A plain break is just a line feed in the text. With attributes, such as "clear", it
            // needs a custom item to carry them.
            if (name == "br" && attr.isEmpty()) {
                appendText(current, dummy, format, "\n");
                if (!pre)
                    skipBlanks();
                s_spacePending = false;
                continue;
            }
            if (name == "br")
                item = new VTextLineBreak(attr);
            else
                item = m_doc->sheet->tag(name, attr, m_doc->context, *m_doc->factory, emptyTag);
            if (item) {
                // The custom item travels in a format, and an empty text item with that format
                // marks its place in the line.
                const std::unique_ptr<VTextFormat> itemFormat(format.makeTextFormat(style, attr, item));
                appendText(current, dummy, *itemFormat, VString(""));
                if (item->ownLine() && !item->isFloating()) {
                    appendText(current, dummy, format, "\n");
                    if (!pre)
                        skipBlanks();
                    s_spacePending = false;
                }
                continue;
            }
        }

        // Elements with content. Past the depth limit the tag is dropped and its content read as if it were
        // not there.
        if (s_depth >= MaxDepth)
            continue;
        if (name == "table") {
            if (s_tableDepth >= MaxTableDepth)
                continue;
            // Counted around the call because reading the rows can bring parse() back here for
            // tables inside the cells.
            ++s_tableDepth;
            parseTable(current, dummy, style, attr, format);
            --s_tableDepth;
            if (!m_doc->valid)
                break;
            if (hasMore() && at(m_pos) == '<' && at(m_pos + 1) == '/') {
                const int start = m_pos;
                // A closing tag other than the table's own belongs to an enclosing element, so it
                // is put back and this level ends.
                if (parseCloseTag() != "table") {
                    m_pos = start;
                    return true;
                }
            }
            continue;
        }
        if (style->displayMode() == VStyleSheetItem::DisplayInline) {
            const std::unique_ptr<VTextFormat> inner(format.makeTextFormat(style, attr, nullptr));
            // The same current is passed on, so inline content joins the surrounding paragraph and
            // only the format changes.
            if (parse(current, style, dummy, *inner, modeFor(style, wsm))) {
                skipBlanks();
                if (!matchCloseTag(name))
                    return true;
            }
            // The inner call may have added blocks or its own anonymous paragraph. In
            // "<b>x<p>y</p>z</b>w" the "z" sits in a new anonymous paragraph, which is the last
            // leaf, and "w" has to continue there. After a styled block dummy becomes null and
            // later text opens a new paragraph.
            VTextParagraph* last = current;
            while (last->child)
                last = last->lastChild();
            dummy = last != current && last->style == m_doc->defaultItem ? last : nullptr;
            if (!pre && !s_spacePending)
                s_spacePending = !skipBlanks();
            continue;
        }

        // Block, list item or hidden element.
        if (!current->child && !current->items.empty()) {
            VTextParagraph* anonymous =
                new VTextParagraph(current, current->formats, current->format, m_doc->defaultItem, VTextAttributes());
            // The items move with their format registrations, so nothing is registered anew. The
            // clear() makes sure current no longer holds any that clearContents() would give back
            // twice.
            anonymous->items = std::move(current->items);
            current->items.clear();
            anonymous->append("\n", &format);
            current->appendChild(anonymous);
        }
        const std::unique_ptr<VTextFormat> blockFormat(format.makeTextFormat(style, attr, nullptr));
        VTextParagraph* paragraph = new VTextParagraph(current, current->formats, *blockFormat, style, attr);
        // The first element of an otherwise empty document passes its attributes to the document
        // itself.
        if (current == m_doc && !m_doc->child && m_doc->items.empty())
            m_doc->attributes = attr;
        bool closed = true;
        if (parse(paragraph, style, nullptr, paragraph->format, modeFor(style, wsm))) {
            skipBlanks();
            closed = matchCloseTag(name);
        }
        // Hidden content is still parsed in full, so that m_pos ends up behind it. The paragraph
        // was never linked in and can simply be deleted.
        if (style->displayMode() == VStyleSheetItem::DisplayNone) {
            delete paragraph;
        } else {
            current->appendChild(paragraph);
            dummy = nullptr;
        }
        if (!closed) {
            // The closing tag belongs further out, so this block ends as well and the caller gets
            // to match the tag.
            endBlock(current, dummy, curstyle, format);
            return true;
        }
        skipBlanks();
        s_spacePending = false;
    }
    if (isBlockish(curstyle))
        endBlock(current, dummy, curstyle, format);
    return true;
}

void VTextParser::parseTable(VTextParagraph* current, VTextParagraph*& dummy, const VStyleSheetItem* style,
                             const VTextAttributes& attr, VTextFormat& format)
{
    // Taken before the cells are read, since their paragraphs draw ids from the same counter. If
    // the text around the table moves to a new paragraph below, that paragraph still sorts before
    // the cells.
    const int reservedId = VTextParagraph::s_idCounter++;
    VTextTable* table = new VTextTable(attr);
    const std::unique_ptr<VTextFormat> tableFormat(format.makeTextFormat(style, attr, table));
    // The cells start from the text's format: the table's own holds the table.
    table->readRows(*this, m_text, m_pos, format, m_doc->context, *m_doc->factory, m_doc->sheet);
    appendText(current, dummy, *tableFormat, VString(""));
    appendText(current, dummy, format, "\n");
    // Text after a table in the flow starts a new paragraph, while text after a floating one
    // continues in the same paragraph beside it.
    if (!table->isFloating()) {
        dummy = nullptr;
        // As for a block: once current has children, its own items are only the hidden line feeds of blocks
        // closed early, which must not come ahead of those children.
        if (!current->child && !current->items.empty()) {
            VTextParagraph* first =
                new VTextParagraph(current, current->formats, current->format, m_doc->defaultItem, VTextAttributes());
            first->id = reservedId;
            first->items = std::move(current->items);
            current->items.clear();
            current->prependChild(first);
        }
    }
    skipBlanks();
    s_spacePending = false;
}

void VTextParser::parseTopLevel()
{
    s_spacePending = false;
    VTextFormat format(m_doc->format);
    parse(m_doc, m_doc->ownStyle.get(), nullptr, format, VStyleSheetItem::WhiteSpaceNormal);
    // parse() returns early at a closing tag that nothing opened or at a tag the top level
    // refuses. The tag is read and dropped here, and parsing goes on behind it.
    while (m_doc->valid && m_pos + 2 <= int(m_text.length())) {
        const int start = m_pos;
        if (at(m_pos) == '<' && at(m_pos + 1) == '/') {
            parseCloseTag();
        } else if (at(m_pos) == '<') {
            VTextAttributes attr;
            bool emptyTag = false;
            parseOpenTag(attr, emptyTag);
        }
        // Ensures progress when neither branch above consumed anything.
        if (m_pos == start)
            ++m_pos;
        parse(m_doc, m_doc->ownStyle.get(), nullptr, format, VStyleSheetItem::WhiteSpaceNormal);
    }
}

// A single pass, unlike parseTopLevel(): the tag that ends the cell is not skipped but left for
// the table's own reading.
void VTextParser::parseNested()
{
    VTextFormat format(m_doc->format);
    parse(m_doc, m_doc->ownStyle.get(), nullptr, format, modeFor(m_doc->ownStyle.get(), 0));
}

// ---- Documents ----

VRichTextDocument::VRichTextDocument(const VString& text, const VFont& font, const VString& context, int margin,
                                     const VMimeSourceFactory* factory, const VStyleSheet* sheet)
    : VTextParagraph(nullptr, nullptr, VTextFormat(font, VColor()), nullptr, VTextAttributes())
    , context(context)
    , ownStyle(new VStyleSheetItem(nullptr, ""))
    , m_formats(new VTextFormatCollection)
{
    // The base class was constructed with null for these, as the members did not exist yet. They
    // have to be in place before the parser runs, because append() registers formats through them.
    formats = m_formats.get();
    style = ownStyle.get();
    this->factory = factory ? factory : VMimeSourceFactory::defaultFactory();
    this->sheet = sheet ? sheet : VStyleSheet::defaultSheet();
    defaultItem = this->sheet->item("");
    ownStyle->setDisplayMode(VStyleSheetItem::DisplayBlock);
    ownStyle->setFontFamily(font.family());
    ownStyle->setFontItalic(font.italic());
    ownStyle->setFontUnderline(font.underline());
    ownStyle->setFontWeight(font.weight());
    ownStyle->setFontSize(font.pointSize());
    ownStyle->setLogicalFontSize(3);
    ownStyle->setMargin(VStyleSheetItem::MarginAll, margin);
    topLevel = true;
    m_flow.reset(new VTextFlow);
    // Must be set before parsing, since a paragraph copies its parent's flow when it is
    // constructed.
    flow = m_flow.get();
    int pos = 0;
    VTextParser(this, text, pos).parseTopLevel();
    // Both serve only the parse. The paragraphs still point to styles obtained from the sheet, so
    // the sheet has to outlive the document.
    this->sheet = nullptr;
    this->factory = nullptr;
}

// Builds a table cell as a document of its own, with its own formats and flow, reading from pos in
// the text of the enclosing document.
VRichTextDocument::VRichTextDocument(const VTextAttributes& attr, const VString& text, int& pos,
                                     const VStyleSheetItem& cellStyle, const VTextFormat& cellFormat,
                                     const VString& context, int margin, const VMimeSourceFactory* factory,
                                     const VStyleSheet* sheet)
    : VTextParagraph(nullptr, nullptr, cellFormat, nullptr, attr)
    , context(context)
    , ownStyle(new VStyleSheetItem(cellStyle))
    , m_formats(new VTextFormatCollection)
{
    formats = m_formats.get();
    style = ownStyle.get();
    this->factory = factory ? factory : VMimeSourceFactory::defaultFactory();
    this->sheet = sheet ? sheet : VStyleSheet::defaultSheet();
    defaultItem = this->sheet->item("");
    // ownStyle is a copy of the cell's style, so forcing block display and the margin leaves the
    // original as it was.
    ownStyle->setDisplayMode(VStyleSheetItem::DisplayBlock);
    ownStyle->setMargin(VStyleSheetItem::MarginAll, margin);
    topLevel = false;
    m_flow.reset(new VTextFlow);
    flow = m_flow.get();
    VTextParser(this, text, pos).parseNested();
    this->sheet = nullptr;
    this->factory = nullptr;
}

// The base destructor clears too, but only after m_formats is gone; by then it finds no items
// left.
VRichTextDocument::~VRichTextDocument()
{
    // The paragraphs give their formats back to the collection, which must outlive them.
    clearContents();
}
