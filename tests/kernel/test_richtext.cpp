/*
 * Takes the rich text engine from markup to pixels: telling markup from plain text, parsing it
 * into a tree of paragraphs and items, laying the tree out and painting it on a surface whose
 * pixels are counted. Helpers flatten a parsed tree into one string, so that a parse can be
 * compared with a literal. Layout has to come before painting and before sizes are read, because
 * heights and positions are set by it. Parser complaints go to a style sheet that records them.
 * Mutated markup comes from seeded generators, so a build meets the same inputs on each run.
 */
#include <doctest.h>
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vimage.h>
#include <vmime.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vsimplerichtext.h>
#include <vstylesheet.h>
#include <vtest.h>

#include "paintsurface.h"
#include "richtext/vrichtext_p.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Colours are written as 0xRRGGBB with the top byte clear, the form in which they are compared
// with pixels and with VColor::rgb().
constexpr unsigned White = 0xffffff;
constexpr unsigned Red = 0xff0000;
constexpr unsigned Blue = 0x0000ff;
constexpr unsigned Yellow = 0xffff00;

// The static is built on the first call, so the font comes into being after the running test has
// set up its application, not at program start.
const VFont& baseFont()
{
    static const VFont font("Arial", 12);
    return font;
}

// A sheet that keeps the parser's warnings.
class RecordingSheet : public VStyleSheet {
public:
    void error(const VString& message) const override { errors.push_back(message.toUtf8().data()); }
    // Mutable because error() is const. Messages pile up over all documents that use the sheet, so
    // a test clears the list before it looks at the next parse.
    mutable std::vector<std::string> errors;
};

std::string show(const VString& text)
{
    std::string out;
    for (uint i = 0; i < text.length(); ++i) {
        const ushort c = text.at(i).code();
        // The two special codes are tested before the range: a line feed is below 0x80 and would
        // go out raw, and a non-breaking blank is above it and would end up as "?". "a", 0xa0,
        // "b", line feed thus reads as "a~b\n" with a written-out backslash.
        if (c == 0xa0)
            out += '~';
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x80)
            out += char(c);
        else
            out += '?';
    }
    return out;
}

// The leaves of a document, "|" between them, each item's text in order; custom items show as "[]".
std::string leaves(VRichTextDocument& doc)
{
    std::string out;
    for (VTextParagraph* p = doc.firstLeaf(); p; p = p->nextLeaf()) {
        // The separator goes ahead of each leaf but the first, so an empty leaf still shows as a
        // "|" with nothing beside it.
        if (p != doc.firstLeaf())
            out += "|";
        // Rules, pictures and tables are custom items. A table shows as a single "[]", since the
        // text of its cells is not among the leaves walked here.
        for (const VTextItem& item : p->items)
            out += item.format->customItem() ? std::string("[]") : show(item.text);
    }
    return out;
}

// An empty text has no last character to look at, so it is ruled out first. Only a plain blank
// counts, not the non-breaking one.
bool endsWithBlank(const VString& text) { return !text.isEmpty() && text.at(text.length() - 1) == ' '; }

VColorGroup testColors()
{
    // Text and foreground are fixed to black so that ink does not depend on the palette. The other
    // roles stay as the palette has them, which is why tests read highlight and dark back from
    // this group instead of naming a number.
    VColorGroup g = VApplication::palette().active();
    g.setColor(VColorGroup::Text, VColor(0, 0, 0));
    g.setColor(VColorGroup::Foreground, VColor(0, 0, 0));
    return g;
}

// Lays out \a doc \a width pixels wide and paints it, without paper, on a white surface just as high.
std::unique_ptr<PaintSurface> layOutAndDraw(VRichTextDocument& doc, int width)
{
    // The height is known only after layout, and the surface is made to fit it. The document comes
    // in by reference because callers read item widths and positions from it afterwards.
    doc.doLayout(nullptr, width);
    const int height = doc.textFlow()->height;
    auto surface = std::make_unique<PaintSurface>(width, height);
    // On return the surface is handed to the caller before this painter is destroyed, so the
    // painter still ends on a living surface.
    VPainter p(surface.get());
    VRegion unpainted(0, 0, width, height);
    doc.draw(&p, 0, 0, 0, 0, 0, 0, width, height, unpainted, testColors(), VTextPaintOptions());
    return surface;
}

// Lays out \a markup \a width pixels wide and paints it on a white surface.
struct Painted {
    Painted(const VString& markup, int width, int height, const VBrush* paper = nullptr)
        : text(markup, baseFont())
        , surface(width, height)
    {
        // The width is set before drawing because it decides where lines break. The painter ends
        // with the constructor body, so the pixels can be read as soon as the object exists. With
        // no paper given, the surface keeps its white wherever the text leaves no ink.
        text.setWidth(width);
        VPainter p(&surface);
        text.draw(&p, 0, 0, VRegion(0, 0, width, height), testColors(), paper);
    }
    VSimpleRichText text;
    PaintSurface surface;
};

} // namespace

TEST_CASE("texts are taken for markup by their first tag or entity")
{
    vtest::application();
    // A known tag name decides, with blanks inside the brackets allowed, so "< p >" counts and
    // "<foo>" does not. The search stops at the end of the first line, which makes "first line"
    // followed by "<b>" on the next one plain. Of the entities, "&lt;" counts as markup and
    // "&amp;" alone does not.
    const struct {
        const char* text;
        bool rich;
    } cases[] = {{"<!DOCTYPE html>", true},
                 {"Hello <b>world</b>", true},
                 {"<P>", true},
                 {"< p >", true},
                 {"&lt;tag", true},
                 {"&amp;", false},
                 {"first line\n<b>x</b>", false},
                 {"<br/>", false},
                 {"<!-- c -->", false},
                 {"<>", false},
                 {"<foo>", false},
                 {"5 < 6", false},
                 {"", false},
                 {"plain", false},
                 {"<velto>x</velto>", true}};
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CHECK(VStyleSheet::mightBeRichText(c.text) == c.rich);
    }
}

TEST_CASE("style sheet items keep their fields, and the sheet scales fonts to the logical sizes")
{
    vtest::application();
    VStyleSheet sheet;
    // The constructor enters the item into the sheet under its name in lower case, so "TD2" is
    // found as "td2".
    VStyleSheetItem* item = new VStyleSheetItem(&sheet, "TD2");
    CHECK(item->name() == "td2");
    CHECK(sheet.item("td2") == item);
    CHECK(sheet.item(VString()) == nullptr);
    CHECK(sheet.item("")->name() == "");
    // The vertical margin is a shorthand that writes top and bottom. The left margin stays at -1,
    // the value of a margin not set.
    item->setMargin(VStyleSheetItem::MarginVertical, 4);
    CHECK(item->margin(VStyleSheetItem::MarginTop) == 4);
    CHECK(item->margin(VStyleSheetItem::MarginBottom) == 4);
    CHECK(item->margin(VStyleSheetItem::MarginLeft) == -1);
    item->setNumberOfColumns(3);
    // A column count of 0 is ignored, so the 3 set before it stays.
    item->setNumberOfColumns(0);
    CHECK(item->numberOfColumns() == 3);
    CHECK_FALSE(item->definesFontItalic());
    // Setting italic to false still defines it. An item can thus switch italic off, which differs
    // from saying nothing about it.
    item->setFontItalic(false);
    CHECK(item->definesFontItalic());
    const VStyleSheetItem* li = sheet.item("li");
    CHECK(li->allowedInContext(sheet.item("ol")));
    CHECK(li->allowedInContext(sheet.item("ul")));
    CHECK_FALSE(li->allowedInContext(sheet.item("p")));
    CHECK(sheet.item("p")->allowedInContext(li));
    CHECK(sheet.item("h1")->logicalFontSize() == 6);
    CHECK(sheet.item("dd")->margin(VStyleSheetItem::MarginLeft) == 30);

    // Logical sizes run from 1 to 7, with 3 leaving the 12 points as they are. Values outside are
    // held to the nearest end: 0 and -3 give the 6 points of size 1, and 9 gives the 28 points of
    // size 7.
    const struct {
        int logical;
        int points;
    } sizes[] = {{1, 6}, {2, 9}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 28}, {0, 6}, {-3, 6}, {9, 28}};
    for (const auto& s : sizes) {
        CAPTURE(s.logical);
        // scaleFont writes into its argument, so each case starts from a new font and does not see
        // the size left by the one before.
        VFont font("Arial", 12);
        sheet.scaleFont(font, s.logical);
        CHECK(font.pointSize() == s.points);
    }
}

TEST_CASE("the integer square root is exact across the whole range")
{
    vtest::application();
    // The root is rounded down: 15 gives 3 and 16 gives 4. The last case is 2^30 - 1, one short of
    // 32768 squared, so it has to give 32767.
    const struct {
        unsigned n;
        unsigned root;
    } cases[] = {{0, 0}, {1, 1}, {15, 3}, {16, 4}, {1073741823u, 32767}};
    for (const auto& c : cases)
        CHECK(velto_int_sqrt(c.n) == c.root);
    // From 2^30 on it warns, and still answers.
    vtest::ExpectWarning warning("n < 1073741824U", 2);
    // 32768 squared is exactly 2^30. The largest unsigned value lies between 65535 squared and
    // 65536 squared, so it gives 65535. Each of the two calls warns once, which is the count of 2
    // expected above.
    CHECK(velto_int_sqrt(1073741824u) == 32768);
    CHECK(velto_int_sqrt(0xffffffffu) == 65535);
}

TEST_CASE("formats are shared by key; anchors and the default colour keep formats of their own")
{
    vtest::application();
    const VTextFormat plain(VFont("Arial", 12), VColor());
    // rfind with position 0 can match only at the very start, so this asks whether the key begins
    // with that text.
    CHECK(std::string(plain.key().toUtf8().data()).rfind("12_50_00__", 0) == 0);
    const VTextFormat black(VFont("Arial", 12), VColor(0, 0, 0));
    // A colour that was never set is not the same as black set by name, so the two keys have to
    // differ.
    CHECK(black.key() != plain.key());

    VTextFormatCollection formats;
    // Registering hands back the collection's object for the key and adds a reference to it. The
    // second call finds the same key, so a and b are one object with a count of 2, while the
    // collection itself counts one format.
    VTextFormat* a = formats.registerFormat(const_cast<VTextFormat*>(&plain));
    VTextFormat* b = formats.registerFormat(const_cast<VTextFormat*>(&plain));
    CHECK(a == b);
    CHECK(a->count() == 2);
    CHECK(formats.count() == 1);
    CHECK(formats.registerFormat(const_cast<VTextFormat*>(&black)) != a);
    // The caller's own format is passed here, not the pointer that registering returned: the entry
    // is found by its key.
    formats.unregisterFormat(const_cast<VTextFormat*>(&black));
    // One of two references goes, so the entry stays. It leaves the collection only with the
    // second call, made through b.
    formats.unregisterFormat(a);
    CHECK(formats.count() == 1);
    formats.unregisterFormat(b);
    CHECK(formats.count() == 0);

    VStyleSheet sheet;
    VTextAttributes attr;
    attr.insert("href", "#top");
    // makeTextFormat returns a new format that the caller has to delete, hence the unique_ptr.
    const std::unique_ptr<VTextFormat> link(plain.makeTextFormat(sheet.item("a"), attr, nullptr));
    // An anchor format stays out of the keyed entries, so the count is still 0 afterwards. Two
    // registrations in a row nevertheless give the same object.
    VTextFormat* l1 = formats.registerFormat(link.get());
    VTextFormat* l2 = formats.registerFormat(link.get());
    CHECK(l1 == l2);
    CHECK(formats.count() == 0);
    // Another format registered in between ends that run, so the next registration of the same
    // link yields a new object. This keeps two separate links with equal attributes apart.
    formats.registerFormat(const_cast<VTextFormat*>(&plain));
    VTextFormat* l3 = formats.registerFormat(link.get());
    CHECK(l3 != l1);
    // Each registration is paid back by one call. l1 and l2 are the same pointer, which held two
    // references, so it is given back twice.
    formats.unregisterFormat(l1);
    formats.unregisterFormat(l2);
    formats.unregisterFormat(l3);
    formats.unregisterFormat(const_cast<VTextFormat*>(&plain));
}

TEST_CASE("font elements set size, colour and face")
{
    vtest::application();
    VStyleSheet sheet;
    const VTextFormat plain(VFont("Arial", 12), VColor());
    // A sign makes the size relative to the current logical size 3: "+2" gives 5, which is 18
    // points, and "-1" gives 2, which is 9. A bare number is taken as it is. The logical size may
    // go past 7 and stops at 1000, while the points stay at the 28 of size 7.
    const struct {
        const char* size;
        int logical;
        int points;
    } cases[] = {{"+2", 5, 18}, {"9", 9, 28}, {"-1", 2, 9}, {"2147483647", 1000, 28}};
    for (const auto& c : cases) {
        CAPTURE(c.size);
        VTextAttributes attr;
        attr.insert("size", c.size);
        const std::unique_ptr<VTextFormat> f(plain.makeTextFormat(sheet.item("font"), attr, nullptr));
        CHECK(f->logicalFontSize() == c.logical);
        CHECK(f->font().pointSize() == c.points);
    }
    VTextAttributes attr;
    // Of the names in a face list the first one becomes the family.
    attr.insert("face", "courier, fixed");
    attr.insert("color", "red");
    const std::unique_ptr<VTextFormat> f(plain.makeTextFormat(sheet.item("font"), attr, nullptr));
    CHECK(f->font().family() == "courier");
    CHECK(f->color().rgb() == Red);
    CHECK(f->key() != plain.key());
}

TEST_CASE("paragraph alignment and clearing come from their attributes")
{
    vtest::application();
    const VTextFormat plain(VFont("Arial", 12), VColor());
    VTextFormatCollection formats;
    // Values are read without regard to case, so "CENTER" and "ALL" work. Without an align
    // attribute align stays at -1, which keeps "not given" apart from any real alignment, and
    // without clear, clearMode stays at 0.
    const struct {
        const char* name;
        const char* value;
        int align;
        int clear;
    } cases[] = {{"align", "CENTER", 36, 0}, {"align", "right", 2, 0}, {"align", "justify", 1, 0},
                 {"clear", "ALL", -1, 3},    {"clear", "left", -1, 1}, {"clear", "none", -1, 0},
                 {"id", "x", -1, 0}};
    for (const auto& c : cases) {
        CAPTURE(c.value);
        VTextAttributes attr;
        attr.insert(c.name, c.value);
        // The paragraph is given a pointer to formats, which is declared outside the loop and so
        // outlives each paragraph.
        const VTextParagraph p(nullptr, &formats, plain, nullptr, attr);
        CHECK(p.align == c.align);
        CHECK(p.clearMode == c.clear);
    }
}

TEST_CASE("the parser turns markup into paragraphs and items")
{
    vtest::application();
    const struct {
        // An entity ends at a semicolon or a blank, and the blank goes with it: "&amp b" becomes
        // "&b". Unknown and cut-off entities stay as typed. A numeric one takes at most five
        // digits, so "&#12345678;x" turns into the character 12345, shown as "?", followed by the
        // text "678;x". The hexadecimal form is not read as a number and stays literal.
        const char* markup;
        // The doubled backslash matches how show() spells the line feed that closes a paragraph. A
        // run of blanks shrinks to one; inside "nobr" that one becomes non-breaking, and inside
        // "pre" each blank is kept as a non-breaking one.
        const char* leaves;
    } cases[] = {
        {"a&amp;b", "a&b\\n"},
        {"&amp b", "&b\\n"},
        {"&zz;", "&zz;\\n"},
        {"&#65;&#x41;", "A&#x41;\\n"},
        {"&#12345678;x", "?678;x\\n"},
        {"&am", "&am\\n"},
        {"caf&eacute", "caf&eacute\\n"},
        {"&lt;&gt;&quot;&middot;&nbsp;", "<>\"*~\\n"},
        {"Hello   world", "Hello world\\n"},
        {"<pre>a  b\nc</pre>", "a~~b\\nc\\n"},
        {"<nobr>a   b</nobr>", "a~b\\n"},
        {"<p>one<p>two", "one\\n|two\\n"},
        {"<b>x<b>y</b></b>", "xy\\n"},
        {"<head><title>t</title></head>body", "body\\n"},
        {"<foo>x</foo> y", "x y\\n"},
        {"<foo/>x", "x\\n"},
        {"before<p>inside</p>after", "before\\n|inside\\n|after\\n"},
        // A stray close tag between blocks adds nothing that shows, and nothing ahead of what came before.
        {"<p>a</p></b><p>c</p>", "a\\n|c\\n"},
        {"<p>a</p></b><table><tr><td>c</table>", "a\\n|[]\\n"},
        {"<a name=top></a>x", "x\\n"},
        {"a<br>b", "a\\nb\\n"},
        {"<hr>x", "[]\\nx\\n"},
        {"<img src=none>x", "[]x\\n"},
        {"<ul><li>one<li>two</ul>", "one\\n|two\\n"},
        {"<!-- c -->x", "x\\n"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.markup);
        // The comparison turns into an expected count of 1 or 0, so a warning is awaited only from
        // the markup that holds a picture.
        vtest::ExpectWarning missing("no mimesource", std::string(c.markup).find("img") != std::string::npos);
        VRichTextDocument doc(c.markup, baseFont());
        CHECK(leaves(doc) == c.leaves);
    }
}

TEST_CASE("misplaced tags are reported to the style sheet and close the open elements")
{
    vtest::application();
    RecordingSheet sheet;
    {
        VRichTextDocument doc("<li>x", baseFont(), VString(), 0, nullptr, &sheet);
        // The count is required, not just checked, because the next line indexes the first
        // message.
        REQUIRE(sheet.errors.size() == 1);
        // The number is the position reached in the markup: "<li>" is four characters long, so the
        // complaint comes right behind the tag.
        CHECK(sheet.errors[0] == "VText Warning: Document not valid ( 'li' not allowed in '' #4)");
        // The rejected item adds a line feed instead of a paragraph, and its text is kept in the
        // same leaf.
        CHECK(leaves(doc) == "\\nx\\n");
    }
    sheet.errors.clear();
    {
        VRichTextDocument doc("<p><b>x</p>y", baseFont(), VString(), 0, nullptr, &sheet);
        REQUIRE(sheet.errors.size() == 1);
        CHECK(sheet.errors[0].find("'b' not closed before 'p'") != std::string::npos);
        // The close tag of the outer "p" also ends the open "b", and "y" starts a leaf of its own.
        // The paragraph cut short this way has no closing line feed.
        CHECK(leaves(doc) == "x|y\\n");
    }
    sheet.errors.clear();
    {
        // Elements still open when the text ends are reported, innermost first.
        VRichTextDocument doc("<p><b>x", baseFont(), VString(), 0, nullptr, &sheet);
        const std::vector<std::string> expected = {"VText Warning: Document not valid ( 'b' not closing #7)",
                                                   "VText Warning: Document not valid ( 'b' not closed before '' #7)",
                                                   "VText Warning: Document not valid ( 'p' not closing #7)",
                                                   "VText Warning: Document not valid ( 'p' not closed before '' #7)"};
        CHECK(sheet.errors == expected);
        // Elements left open are reported but do not make the document invalid. A tag without its
        // ">" does the opposite, as the loop below shows: isValid() is false and nothing is
        // reported, not even the open "p".
        CHECK(doc.isValid());
        CHECK(leaves(doc) == "x");
    }
    sheet.errors.clear();
    {
        // A tag without its '>' ends the parse; what was read stays.
        for (const char* markup : {"ab<b", "<p>ab<b", "<p>ab<!-- open"}) {
            CAPTURE(markup);
            VRichTextDocument doc(markup, baseFont(), VString(), 0, nullptr, &sheet);
            CHECK_FALSE(doc.isValid());
            CHECK(leaves(doc) == "ab\\n");
        }
        CHECK(sheet.errors.empty());
    }
}

TEST_CASE("attributes are read unquoted, quoted and bare")
{
    vtest::application();
    // A bare value runs up to the next blank, an attribute without a value reads as "true", and
    // blanks around "=" are allowed. Double quotes are stripped, but single quotes are ordinary
    // characters and stay in the value, as do entities in their raw form.
    VRichTextDocument doc("<div bgcolor=red width=50% nowrap title=\"A &amp; B\" x = 'y'>t</div>", baseFont());
    VTextParagraph* div = doc.child;
    REQUIRE(div);
    CHECK(div->attributes["bgcolor"] == "red");
    CHECK(div->attributes["width"] == "50%");
    CHECK(div->attributes["nowrap"] == "true");
    CHECK(div->attributes["title"] == "A &amp; B");
    CHECK(div->attributes["x"] == "'y'");
}

TEST_CASE("hostile markup ends quickly and keeps its text")
{
    vtest::application();
    // One clock covers the nestings, the oversized table and the mutations together. The steady
    // clock is used because it does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    const struct {
        const char* open;
        const char* close;
    } nestings[] = {{"<b>", "</b>"}, {"<div>", "</div>"}, {"<table><tr><td>", "</td></tr></table>"},
                    {"<foo>", ""},   {"<ul><li>", ""},    {"<font size=+1>", ""}};
    for (const auto& n : nestings) {
        CAPTURE(n.open);
        std::string markup;
        // With 100000 open tags and at most 1000 close tags, nearly all elements are still open
        // when the text ends. Work or stack use that grew with the full depth in the parser, the
        // layout or the painter would show up here.
        for (int i = 0; i < 100000; ++i)
            markup += n.open;
        markup += "deep";
        for (int i = 0; i < 1000; ++i)
            markup += n.close;
        VSimpleRichText text(VString::fromLatin1(markup.c_str()), baseFont());
        text.setWidth(300);
        CHECK(text.height() > 0);
        PaintSurface surface(300, 200);
        VPainter p(&surface);
        text.draw(&p, 0, 0, VRegion(0, 0, 300, 200), testColors());
    }
    {
        // Huge spans, sizes and spacings, and entities cut off at the end.
        vtest::ExpectWarning missing("no mimesource", 2);
        // 2147483647 is the largest int, so adding a border or spacing to such a width would
        // overflow unless it is cut down first. Zero and negative spans and a negative picture
        // width test the other end, and the final "&#" stops before any digit.
        VSimpleRichText text("<table border=99999999 cellspacing=2000000000 width=99999999>"
                             "<tr><td colspan=2147483647 rowspan=-5 width=2147483647>a<td colspan=0>b"
                             "<tr><td rowspan=100000>c</table>"
                             "<img src=x width=2147483647 height=2147483647><img src=y width=-4>&#",
                             baseFont());
        text.setWidth(400);
        CHECK(text.height() > 0);
    }
    {
        // Thousands of seeded mutations of a document that uses most tags.
        const std::string good =
            "<h1>T</h1><p align=center>a <b>b</b> <i>c</i> &amp; <a href=x>l</a></p><ul><li>1<li>2</ul>"
            "<ol type=a><li>x</ol><table border width=50%><tr><td rowspan=2>a<td>b<tr><td>c</table>"
            "<pre>p  q</pre><br clear=all><hr><font size=+2 color=red>f</font><dl><dt>t<dd>d</dl>";
        const char alphabet[] = "<>/=\"&;# abtdrlip";
        // The standard fixes the numbers this engine yields for a seed. They are reduced with "%"
        // because the library's distributions may differ between implementations.
        std::mt19937 random(20261229);
        for (int round = 0; round < 3000; ++round) {
            std::string markup = good;
            const int edits = 1 + int(random() % 8);
            for (int e = 0; e < edits; ++e) {
                // The + 1 allows a position just behind the last character, so text can also be
                // added at the end.
                const size_t at = random() % (markup.size() + 1);
                switch (random() % 3) {
                case 0:
                    // The size of the array counts the closing null, which the - 1 keeps out of
                    // the choice.
                    markup.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
                    break;
                case 1:
                    if (at < markup.size())
                        markup.erase(at, 1 + random() % 6);
                    break;
                default:
                    // The divisor cannot be zero: eight edits remove at most 8 * 6 = 48
                    // characters, and the starting text is far longer than that. substr returns a
                    // copy, so inserting into the same string is no problem.
                    markup.insert(at, markup.substr(random() % markup.size(), random() % 20));
                    break;
                }
            }
            VSimpleRichText text(VString::fromLatin1(markup.c_str()), baseFont());
            // Widths run from 0 to 499. No result is checked here; a round passes when parsing and
            // layout come to an end.
            text.setWidth(int(random() % 500));
        }
    }
    CHECK(std::chrono::steady_clock::now() - start < std::chrono::seconds(60));
}

namespace {

// Pictures come from nowhere, so that mutated markup reads no file.
class NoSources : public VMimeSourceFactory {
public:
    // A null source makes each picture count as not found, which ends in the warning that the test
    // using this factory expects any number of times.
    const VMimeSource* data(const VString&) const override { return nullptr; }
};

struct ItemCounts {
    uint characters = 0; // in items other than a single line feed
    uint items = 0;
};

// Counts the items of \a paragraph, its siblings after it and all their descendants, table cells included.
void countItems(const VTextParagraph* paragraph, ItemCounts& counts)
{
    // Siblings are walked in a loop and only children recurse, so the stack grows with the nesting
    // and not with the number of paragraphs.
    for (const VTextParagraph* p = paragraph; p; p = p->next) {
        for (const VTextItem& item : p->items) {
            ++counts.items;
            // An item holding just a line feed is left out because the parser adds one to close a
            // paragraph, and the markup need not contain it.
            if (item.text != "\n")
                counts.characters += item.text.length();
            // An item without a custom item gives a null pointer here, and dynamic_cast turns null
            // into null, so plain text falls through. Cells need a visit of their own because
            // their documents are not children of the paragraph.
            if (const auto* table = dynamic_cast<const VTextTable*>(item.format->customItem())) {
                for (const VTextTableCell* cell : table->cells())
                    countItems(cell->document(), counts);
            }
        }
        countItems(p->child, counts);
    }
}

// \a text made literal inside a "pre" element: its '<' and '&' as entities.
VString preformatted(const VString& text)
{
    VString markup("<pre>");
    for (uint i = 0; i < text.length(); ++i) {
        const VChar c = text.at(i);
        // Only "<" and "&" can start something inside the element, so ">" may stay as it is. The
        // text a<b&c becomes a&lt;b&amp;c between the tags. The arms are all built as VString
        // because a conditional needs one common type.
        markup += c == '<' ? VString("&lt;") : c == '&' ? VString("&amp;") : VString(c);
    }
    return markup + "</pre>";
}

} // namespace

TEST_CASE("mutated markup parses into no more text than it holds, and comes back whole from inside pre")
{
    vtest::application();
    const NoSources sources;
    // The sheet is const, yet its list can be cleared after each parse because that member is
    // mutable.
    const RecordingSheet sheet;
    vtest::ExpectWarning missing("VTextImage: no mimesource", vtest::ExpectMessage::AnyNumber);
    const char* const seeds[] = {
        "<p>one &amp; two<br>three &#65;&zz; &nbsp;<b>bold <i>both</b> end</i></p>",
        "<table border=1 cellpadding=\"4\"><tr><td colspan=2 bgcolor=red>a<td>b</tr><tr><td>c</td></table>",
        "<ul><li>x<li><ol type=A><li>y</ol></ul><dl><dt>t<dd>d</dl><!-- note --><!doc>",
        "<pre>  a\tb\n c</pre><nobr>k  l</nobr><img src=p.png align=right width=9><hr><a name=top></a>",
        "<center><font size=-1 color=#00ff00 face=x>f</font></center><h2>h</h2><foo bar>baz</foo><foo/>",
    };
    // Markup's own characters, tag and entity names, blanks, and characters past Latin-1.
    const char* const pieces[] = {"<",  ">", "/", "=",  "\"", "&",     ";",  "#",   " ",  "\n",  "\t",  "!--", "-->",
                                  "/>", "p", "b", "td", "tr", "table", "li", "pre", "br", "img", "amp", "lt",  "1"};
    constexpr int Rounds = 1500;
    for (int round = 0; round < Rounds; ++round) {
        // Each round has a seed of its own, so a failing round can be repeated from the captured
        // number without running those before it.
        const std::uint32_t seed = 20261229u + std::uint32_t(round);
        CAPTURE(seed);
        std::mt19937 random(seed);
        VString markup = VString::fromLatin1(seeds[random() % std::size(seeds)]);
        const int edits = 1 + int(random() % 10);
        for (int e = 0; e < edits; ++e) {
            // The + 1 lets an edit land at the end, and it keeps the divisor above zero even when
            // removals have emptied the markup.
            const uint at = uint(random() % (markup.length() + 1));
            switch (random() % 4) {
            case 0:
                markup.insert(at, VString::fromLatin1(pieces[random() % std::size(pieces)]));
                break;
            case 1:
                markup.remove(at, 1 + uint(random() % 8));
                break;
            case 2:
                markup.insert(at, markup.mid(uint(random() % (markup.length() + 1)), uint(random() % 24)));
                break;
            default:
                // Any 16-bit code may turn up, including zero and single halves of surrogate
                // pairs.
                markup.insert(at, VString(VChar(ushort(random() % 0x10000))));
                break;
            }
        }

        {
            VRichTextDocument doc(markup, baseFont(), VString(), 0, &sources, &sheet);
            ItemCounts counts;
            countItems(&doc, counts);
            // Entities and runs of blanks only shrink when read, so the text can never be longer
            // than its markup.
            CHECK(counts.characters <= markup.length());
            // Items are bounded by the length as well, which catches a parser that makes items out
            // of nothing. The + 4 leaves room for the few items that even empty markup may yield.
            CHECK(counts.items <= 4 * markup.length() + 4);
            doc.doLayout(nullptr, int(random() % 600));
            CHECK(doc.textFlow()->height >= 0);
        }
        for (const std::string& error : sheet.errors)
            CHECK(error.rfind("VText Warning: Document not valid ( '", 0) == 0);
        // Cleared before the second parse, so that the check at the end of the round sees messages
        // from the "pre" document alone.
        sheet.errors.clear();

        VRichTextDocument pre(preformatted(markup), baseFont(), VString(), 0, &sources, &sheet);
        VString expected = markup;
        for (uint i = 0; i < expected.length(); ++i) {
            // Inside "pre" a plain blank comes back as a non-breaking one, and that is the only
            // change expected. The markup "a b" returns as "a", 0xa0, "b" and then the line feed
            // that closes the paragraph.
            if (expected.at(i) == ' ')
                expected[int(i)] = VChar(ushort(0xa0));
        }
        CHECK(pre.isValid());
        VString text;
        for (VTextParagraph* p = pre.firstLeaf(); p; p = p->nextLeaf()) {
            for (const VTextItem& item : p->items)
                text += item.text;
        }
        CHECK(text == expected + "\n");
        CHECK(sheet.errors.empty());
    }
}

TEST_CASE("open tags nested past the limit are dropped and their text kept")
{
    vtest::application();
    std::string markup;
    for (int i = 0; i < 300; ++i)
        markup += "<div>";
    markup += "deep<p>x</p>";
    for (int i = 0; i < 300; ++i)
        markup += "</div>";
    markup += "after";
    VRichTextDocument doc(markup.c_str(), baseFont());
    // The "p" also lies past the limit and is dropped like the inner divs, so its "x" runs on from
    // "deep". The surplus close tags use up the dropped open ones, so "after" lands outside and
    // begins a new leaf.
    CHECK(leaves(doc) == "deepx\\n|after\\n");
    int depth = 0;
    // Counts the leaf itself and then each parent up to the root.
    for (const VTextParagraph* p = doc.firstLeaf(); p; p = p->parent)
        ++depth;
    CHECK(depth <= 201);
}

TEST_CASE("lines break at blanks; margins collapse; lists indent; floats push the text aside")
{
    vtest::application();
    const VFontMetrics fm(baseFont());
    VRichTextDocument single("a", baseFont());
    single.doLayout(nullptr, 300);
    // A paragraph is one pixel higher than its line, so the bare line height is taken from a
    // document without margins and serves as the unit for the sums below.
    const int line = single.height - 1;
    CHECK(line >= fm.height());
    {
        VRichTextDocument doc("<p>a</p><p>b</p>", baseFont());
        doc.doLayout(nullptr, 300);
        VTextParagraph* first = doc.firstLeaf();
        VTextParagraph* second = first->nextLeaf();
        REQUIRE(second);
        // Top margin 4, the line and its pixel; then the larger of the margins 4 and 4 before the second line.
        CHECK(first->y == 0);
        CHECK(first->height == 4 + line + 1);
        CHECK(second->y == first->height);
        // The first 4 is the collapsed margin between the paragraphs, counted once and not as 8.
        // The last 4 is the second paragraph's own bottom margin, which no later paragraph shares.
        CHECK(second->height == 4 + line + 1 + 4);
        CHECK(doc.textFlow()->height == first->height + second->height);
    }
    {
        // A word wider than the flow stays alone on its line.
        VSimpleRichText text("supercalifragilistic word", baseFont());
        text.setWidth(20);
        // The used width may exceed the width asked for, and this is how a caller learns that
        // something did not fit.
        CHECK(text.widthUsed() > 20);
        const int oneLine = fm.lineSpacing();
        CHECK(text.height() >= 2 * oneLine);
    }
    {
        // List text begins 36 pixels in; a right margin is given up by the right floats.
        VRichTextDocument doc("<ul><li>x</li></ul>", baseFont());
        doc.doLayout(nullptr, 300);
        CHECK(doc.textFlow()->widthUsed == 36 + fm.width('x'));
    }
    {
        // The default factory is shared by the whole process, so each test stores its picture
        // under a name of its own.
        VMimeSourceFactory::defaultFactory()->setImage("float-40x60", VImage(40, 60, 32));
        VRichTextDocument beside("<img src=float-40x60 align=left>one<br>two<br>three", baseFont());
        beside.doLayout(nullptr, 300);
        const VTextFlow* flow = beside.textFlow();
        REQUIRE(flow->leftItems.size() == 1);
        const VTextCustomItem* image = flow->leftItems[0];
        CHECK(image->x == 0);
        // The picture stands at the start of the first line but is placed under it, so only the
        // second and third lines have to make room.
        CHECK(image->y == line + 1);
        CHECK(image->width == 40);
        // The lines beside the image start right of it, with the gap of 4.
        CHECK(flow->widthUsed >= 44 + fm.width("three"));
        // The picture reaches further down than the text beside it, and the flow has to be high
        // enough for both.
        CHECK(flow->height == image->y + 60);
        // A clearing break moves the next line below the image.
        VRichTextDocument cleared("<img src=float-40x60 align=left>one<br>two<br clear=all>three", baseFont());
        cleared.doLayout(nullptr, 300);
        CHECK(cleared.textFlow()->height >= image->y + 60 + line);
        // So does one in the image's own line, whose float is placed only below that line.
        VRichTextDocument sameLine("<img src=float-40x60 align=left>one<br clear=all>two", baseFont());
        sameLine.doLayout(nullptr, 300);
        REQUIRE(sameLine.textFlow()->leftItems.size() == 1);
        const VTextCustomItem* own = sameLine.textFlow()->leftItems[0];
        CHECK(sameLine.textFlow()->height >= own->y + 60 + line);
        VRichTextDocument unclear("<img src=float-40x60 align=left>one<br>two", baseFont());
        unclear.doLayout(nullptr, 300);
        // Without the clearing break "two" fits beside the picture and adds nothing to the height.
        // This shows that the extra line above comes from clearing alone.
        CHECK(unclear.textFlow()->height == own->y + 60);
    }
    {
        VTextFlow flow;
        flow.pageHeight = 100;
        // A box 20 high placed at 90 would cross the page end at 100, so it moves to the next
        // page, two pixels down: 102. At 201 it fits the page but is too close to its top, so it
        // moves to 202.
        int y = 90;
        flow.adjustFlow(y, 10, 20);
        CHECK(y == 102);
        y = 201;
        flow.adjustFlow(y, 10, 20);
        CHECK(y == 202);
    }
}

TEST_CASE("tables read their attributes, spans and cell colours")
{
    vtest::application();
    {
        VRichTextDocument doc("<table border><tr><td>x</table>", baseFont());
        const VTextTable* table = nullptr;
        for (VTextParagraph* p = doc.firstLeaf(); p && !table; p = p->nextLeaf())
            for (const VTextItem& item : p->items)
                if (item.format->customItem())
                    table = static_cast<VTextTable*>(item.format->customItem());
        REQUIRE(table);
        // A border without a value counts as 1. The outer border is the border and the cell
        // spacing together: 1 + 4 = 5.
        CHECK(table->border() == 1);
        CHECK(table->cellSpacing() == 4);
        CHECK(table->outerBorder() == 5);
    }
    // Finds the first nested custom item, which is what sets a table apart from pictures and rules
    // and makes the cast valid. The result belongs to the document and lives no longer than it
    // does; null means there is no table.
    const auto tableOf = [](VRichTextDocument& doc) -> VTextTable* {
        for (VTextParagraph* p = doc.firstLeaf(); p; p = p->nextLeaf())
            for (const VTextItem& item : p->items)
                if (item.format->customItem() && item.format->customItem()->isNested())
                    return static_cast<VTextTable*>(item.format->customItem());
        return nullptr;
    };
    {
        VRichTextDocument doc("<table><tr><td rowspan=2>a<td>b<tr><td>c</table>", baseFont());
        VTextTable* table = tableOf(doc);
        REQUIRE(table);
        REQUIRE(table->cells().size() == 3);
        // "c" opens the second row, but column 0 is still covered by "a", which spans two rows, so
        // the cell moves on to column 1.
        CHECK(table->cells()[2]->row() == 1);
        CHECK(table->cells()[2]->column() == 1);
    }
    {
        VRichTextDocument doc("<table><tr><td colspan=0 rowspan=-3>a<td colspan=5000>b</table>", baseFont());
        VTextTable* table = tableOf(doc);
        REQUIRE(table);
        // Spans below 1 are raised to 1 and a colspan above 1000 is cut to 1000. "b" therefore
        // starts right behind "a" in column 1.
        CHECK(table->cells()[0]->columnSpan() == 1);
        CHECK(table->cells()[0]->rowSpan() == 1);
        CHECK(table->cells()[1]->column() == 1);
        CHECK(table->cells()[1]->columnSpan() == 1000);
    }
    {
        VRichTextDocument doc("<table width=50%><tr><td>a</table>", baseFont());
        doc.doLayout(nullptr, 400);
        VTextTable* table = tableOf(doc);
        REQUIRE(table);
        // Half of the room the line gives it: the flow less a blank.
        CHECK(table->width == (400 - VFontMetrics(baseFont()).width(' ')) / 2);
    }
    {
        const VBrush white(VColor(255, 255, 255));
        // The row colours its cells yellow and the second cell overrides that with red, so both
        // colours have to show. Padding leaves enough of each cell free of ink to be counted.
        Painted painted("<table cellspacing=0 cellpadding=8><tr bgcolor=yellow><td>x<td bgcolor=red>y</table>", 200, 60,
                        &white);
        CHECK(painted.surface.count(Yellow) > 50);
        CHECK(painted.surface.count(Red) > 50);
    }
}

TEST_CASE("images are scaled to their attributes, and a missing one takes its place in dark grey")
{
    vtest::application();
    VMimeSourceFactory::defaultFactory()->setImage("pic-40x20", VImage(40, 20, 32));
    // One given side sets the other in proportion: width 80 doubles 40 by 20 to 80 by 40, and
    // height 10 halves it to 20 by 10. A negative width is ignored, a huge one is cut to 32767,
    // and one that is no number gives 50 by 50.
    const struct {
        const char* markup;
        int width;
        int height;
    } cases[] = {{"<img src=pic-40x20 width=80>", 80, 40},
                 {"<img src=pic-40x20 height=10>", 20, 10},
                 {"<img src=pic-40x20 width=-10>", 40, 20},
                 {"<img src=pic-40x20 width=99999999 height=99999999>", 32767, 32767},
                 {"<img src=pic-40x20 width=abc>", 50, 50}};
    for (const auto& c : cases) {
        CAPTURE(c.markup);
        VTextAttributes attr;
        VRichTextDocument doc(c.markup, baseFont());
        const VTextCustomItem* image = doc.items[0].format->customItem();
        REQUIRE(image);
        // The size is read only after realize(), which works without a painter. The cast is needed
        // because the pointer above is const.
        const_cast<VTextCustomItem*>(image)->realize(nullptr);
        CHECK(image->width == c.width);
        CHECK(image->height == c.height);
    }
    {
        vtest::ExpectWarning missing("VTextImage: no mimesource for missing");
        Painted painted("<img src=missing>", 100, 60);
        // An exact count: the placeholder is a filled square of 50 by 50, and nothing else on the
        // surface may use this colour.
        CHECK(painted.surface.count(testColors().dark().rgb()) == 50 * 50);
    }
    // A name longer than any warning is cut to fit.
    const std::string longName(5000, 'n');
    vtest::ExpectWarning cut("VTextImage: no mimesource for nnnn");
    VRichTextDocument doc(VString::fromLatin1(("<img src=" + longName + ">").c_str()), baseFont());
    CHECK(doc.items[0].format->customItem() != nullptr);
}

TEST_CASE("painting draws links in the link colour, the last letter of a line, bullets and the paper")
{
    vtest::application();
    {
        Painted painted("<font color=red>x <a href=y>link</a> q</font>", 300, 40);
        CHECK(painted.surface.count(Blue) > 5);
        CHECK(painted.surface.count(Red) > 5);
        // The closing one-letter word "q" is painted: red ink right of the link.
        const VFontMetrics fm(baseFont());
        // The link ends after "x " and "link ", measured with the blanks, so columns from here on
        // can hold only the last word.
        const int linkEnd = fm.width("x ") + fm.width("link ");
        int redRight = 0;
        for (int x = linkEnd; x < 300; ++x)
            for (int y = 0; y < 40; ++y)
                redRight += painted.surface.pixel(x, y) == Red;
        CHECK(redRight > 0);
    }
    {
        Painted painted("<ul><li>x</li></ul>", 200, 40);
        // The bullet lies in the 18-pixel column left of the text at 36.
        const VRect ink = painted.surface.inked();
        CHECK(ink.left() >= 18);
        CHECK(ink.left() < 36);
    }
    {
        const VBrush paper(VColor(255, 255, 0));
        Painted painted("short", 200, 100, &paper);
        CHECK(painted.surface.count(White) == 0);
        // Of the 20000 pixels fewer than 600 may differ from the paper, which is the room left for
        // the letters. The surface is higher than the line, so the paper has to fill the area
        // below the text too.
        CHECK(painted.surface.count(Yellow) > 200 * 100 - 600);
    }
    {
        // Without paper nothing but the text is painted, yet the lines leave the unpainted region.
        VRichTextDocument doc("one<br>two", baseFont());
        doc.doLayout(nullptr, 200);
        PaintSurface surface(200, 100);
        VPainter p(&surface);
        VRegion unpainted(0, 0, 200, 100);
        VTextPaintOptions options;
        doc.draw(&p, 0, 0, 0, 0, 0, 0, 200, 100, unpainted, testColors(), options);
        // The painter is still in scope when the pixels are read, so it is ended by hand first.
        p.end();
        const int height = doc.textFlow()->height;
        // Rows 2 to 9 lie within the first line and must be gone from the region. Everything under
        // the text must still be there in full, so that a caller can fill the rest without
        // touching the lines.
        CHECK(unpainted.intersect(VRegion(0, 2, 200, 8)).isEmpty());
        CHECK(unpainted.intersect(VRegion(0, height, 200, 100 - height)) == VRegion(0, height, 200, 100 - height));
        CHECK(surface.inked().bottom() < height);
        CHECK(surface.inked().isValid());
    }
}

TEST_CASE("lettered lists run out of letters after z, and a selection is highlighted")
{
    vtest::application();
    std::string markup = "<ol type=a>";
    for (int i = 0; i < 30; ++i)
        markup += "<li>x";
    VRichTextDocument doc(VString::fromLatin1(markup.c_str()), baseFont());
    const std::unique_ptr<PaintSurface> drawn = layOutAndDraw(doc, 200);
    const PaintSurface& surface = *drawn;
    // The label column of each item: "z. " for the 26th, ". " alone for the 27th and on.
    std::vector<int> ink;
    // Each item is one leaf, and text starts at column 36, so ink further left belongs to the
    // label.
    for (VTextParagraph* item = doc.firstLeaf(); item; item = item->nextLeaf()) {
        int n = 0;
        for (int y = item->y; y < item->y + item->height; ++y)
            for (int x = 0; x < 36; ++x)
                n += surface.pixel(x, y) != White;
        ink.push_back(n);
    }
    REQUIRE(ink.size() == 30);
    // Index 25 is the last lettered item. From index 26 on the label has lost its letter, so it
    // holds less ink, looks alike in the later items and still shows its dot.
    CHECK(ink[26] < ink[25]);
    CHECK(ink[26] == ink[29]);
    CHECK(ink[26] > 0);

    VRichTextDocument text("one two three", baseFont());
    text.doLayout(nullptr, 300);
    const VColorGroup cg = testColors();
    // Each call paints a new surface, so counts do not add up between selections. The layout made
    // above is reused, since a selection does not change it.
    const auto highlighted = [&](const VTextPaintOptions& options) {
        PaintSurface s(300, 40);
        VPainter p(&s);
        VRegion unpainted(0, 0, 300, 40);
        text.draw(&p, 0, 0, 0, 0, 0, 0, 300, 40, unpainted, cg, options);
        p.end();
        return s.count(cg.highlight().rgb());
    };
    CHECK(highlighted(VTextPaintOptions()) == 0);
    VTextPaintOptions word;
    // The markup has no block element, so the document itself is the paragraph that holds the
    // words, and both ends of the selection name its id.
    word.selStartParagraph = word.selEndParagraph = text.id;
    word.selStartIndex = 1;
    word.selEndIndex = 2;
    CHECK(highlighted(word) > 0);
}

TEST_CASE("simple rich text chooses a pleasant width by itself")
{
    vtest::application();
    VSimpleRichText none("", baseFont());
    CHECK(none.height() == 0);
    none.adjustSize();
    CHECK(none.width() == 0);

    VSimpleRichText text("<p>one two three four five six seven eight nine ten</p>", baseFont());
    text.adjustSize();
    // At width 0 no two words share a line, so the used width is that of the widest word and the
    // height is that of all lines stacked. Text of this area set at the square root of twice the
    // area comes out about twice as wide as high: 200 high and 50 wide gives the root of 20000,
    // which is 141.
    VSimpleRichText atZero("<p>one two three four five six seven eight nine ten</p>", baseFont());
    atZero.setWidth(0);
    const unsigned expected = velto_int_sqrt(unsigned(2 * atZero.height() * atZero.widthUsed()));
    CHECK(text.width() == int(expected));
}

TEST_CASE("a document with every tag, drawn")
{
    vtest::application();
    VMimeSourceFactory::defaultFactory()->setImage("every-tag-picture", VImage(32, 24, 32));
    const VString markup =
        "<html><head><title>hidden</title></head><velto><h1>Heading one</h1><h2>Heading two</h2><h3>Three</h3>"
        "<p>Plain, <b>bold</b>, <strong>strong</strong>, <i>italic</i>, <em>em</em>, <u>under</u>, <big>big</big>, "
        "<large>large</large>, <small>small</small>, <code>code</code>, <tt>tt</tt>, <a href=x>a link</a>, "
        "<font color=red size=+1 face=courier>font</font> &amp; &lt;entities&gt; &copy; &deg;</p>"
        "<center>centred</center><blockquote>quoted text</blockquote><div align=right>right</div>"
        "<ul><li>disc<li>two</ul><ol><li>first<li>second</ol><ol type=a><li>letter</ol>"
        "<ul type=square><li>square</ul><ul type=circle><li>circle</ul>"
        "<dl><dt>term<dd>definition</dl><pre>pre   formatted</pre><nobr>no break here</nobr><br>"
        "<img src=every-tag-picture align=left> beside the picture<br clear=all><hr>"
        "<table border=1 cellpadding=3><tr><th>head</th><th>er</th><tr bgcolor=yellow><td>cell</td>"
        "<td bgcolor=#80c0ff>blue</td></tr></table><twocolumn>two</twocolumn><multicol>m</multicol>"
        "<vtml>v</vtml></velto></html>";
    VSimpleRichText text(markup, baseFont());
    text.setWidth(480);
    const int height = text.height();
    CHECK(height > 300);
    PaintSurface surface(480, height);
    {
        VPainter p(&surface);
        const VBrush white(VColor(255, 255, 255));
        // This draws with the application's own palette, so the checks below count only colours
        // that the markup names itself: the red font and the yellow table row.
        text.draw(&p, 0, 0, VRegion(0, 0, 480, height), VApplication::palette().active(), &white);
    }
    CHECK(surface.count(Red) > 10);
    CHECK(surface.count(Yellow) > 50);
    // With the variable set, the picture is also saved to the path it holds, to be looked at by
    // eye. Unset, the test ends here.
    if (const char* path = std::getenv("VELTO_RICHTEXT_PPM")) {
        vtest::Grab grab;
        grab.width = 480;
        grab.height = height;
        // Rows form the outer loop because the pixels are pushed line by line, and their number
        // has to match the width and height set above.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 480; ++x)
                grab.pixels.push_back(surface.pixel(x, y));
        CHECK(grab.savePpm(path));
    }
}

TEST_CASE("words drawn one by one keep the blanks between them")
{
    PaintSystem system;
    // Glyphs such as 'w', 'W' and 'V' reach left of their cells; the blank after them must stay clear all the same.
    const char* const texts[] = {"windows, controls, dialogs", "It runs on Windows 95, 98, NT and 2000.",
                                 "makes Velto. It was wow"};
    for (const VFont& font : {VFont("MS Shell Dlg", 8), baseFont()}) {
        for (const char* text : texts) {
            const std::string shown = text;
            CAPTURE(shown);
            VRichTextDocument doc(text, font);
            // The width of 1000 keeps the text on one line. Only then is the sum of the item
            // widths below the true position of each word.
            const std::unique_ptr<PaintSurface> drawn = layOutAndDraw(doc, 1000);
            const PaintSurface& surface = *drawn;
            const int height = doc.textFlow()->height;
            // Between the ink of a word and that of the next one, the blank's columns hold none, bearings aside.
            const VFontMetrics fm(font);
            const std::vector<VTextItem>& items = doc.firstLeaf()->items;
            int x = 0;
            for (std::size_t i = 0; i + 1 < items.size(); ++i) {
                const VString& word = items[i].text;
                const VString& next = items[i + 1].text;
                // Added before the test that may skip the word, so skipped items still move the
                // position on. From here x is the left edge of the next item.
                x += items[i].width;
                // Skipped are items without a blank at the end, those with no letter before the
                // blank, and those followed by nothing that leaves ink.
                if (!endsWithBlank(word) || word.length() < 2 || next.isEmpty() || next.at(0) == '\n')
                    continue;
                // A negative bearing means that a glyph reaches out of its cell, so the checked
                // columns shrink by that much on either side. With x at 50, a blank of 4 and both
                // bearings at -1, from is 47 and to is 49, leaving columns 47 and 48. If the
                // bearings take up the whole blank, no column is checked.
                const int from = x - fm.width(' ') + std::max(0, -fm.rightBearing(word.at(word.length() - 2)));
                const int to = x + std::min(0, fm.leftBearing(next.at(0)));
                CAPTURE(show(word));
                int ink = 0;
                for (int column = from; column < to; ++column)
                    for (int y = 0; y < height; ++y)
                        ink += surface.pixel(column, y) != White;
                CHECK(ink == 0);
            }
        }
    }
}
