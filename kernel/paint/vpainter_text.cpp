// Formatted text: the layout routine that turns a string into line headers, characters and tab stops,
// measures it, and draws it line by line through the painter's single-line drawText.

#include "vpainter_p.h"

#include <vfontmetrics.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The top three bits of a code tell its kind and the low 29 carry its value: a line's width, a
// tab's target or a character's 16-bit code. An underlined F, for instance, is 0x20000046. A code
// of 0 ends the text.
constexpr uint LineHeader = 0x80000000;
constexpr uint TabStop = 0x40000000;
constexpr uint Mnemonic = 0x20000000;
constexpr uint ValueMask = 0x1fffffff;
constexpr uint KindMask = 0xe0000000;

constexpr char BlockTag[4] = {'v', 'p', 't', 'r'};

// The fixed part of an encoded block; the codes follow it.
struct BlockHeader {
    // The tag and the next four fields are the block's key: velto_format_text refuses a block
    // unless they all match the call. The fields after them are the results of the scan, so a
    // matching block is drawn without scanning again.
    char tag[4];
    int w;
    int h;
    int tf;
    int len;
    int maxwidth;
    short minleftbearing;
    short minrightbearing;
    int nlines;
    int ncodes;
};

// Keeps a width within the value bits: a negative one becomes 0, and a huge one cannot spill into
// the kind bits and change what the code means.
uint held(int value) { return value < 0 ? 0 : std::min(uint(value), ValueMask); }

// Characters with the Mnemonic bit pass too, so a caller masks the code with 0xffff to get the
// character itself.
bool isCharCode(uint code) { return code != 0 && (code & (LineHeader | TabStop)) == 0; }

// Codes grow from a buffer on the stack, doubling on the heap when they outgrow it.
class CodeBuffer {
public:
    explicit CodeBuffer(int initial)
    {
        if (initial > StackCodes) {
            m_heap = std::make_unique<uint[]>(std::size_t(initial));
            m_codes = m_heap.get();
            m_capacity = initial;
        }
    }
    uint& operator[](int i) { return m_codes[i]; }
    const uint* data() const { return m_codes; }
    /// Makes room for index \a i and the one after it.
    void reserveFor(int i)
    {
        // With 200 slots, index 198 still passes because 199 is free for the one after it; index
        // 199 doubles the buffer to 400.
        if (i < m_capacity - 1)
            return;
        int capacity = m_capacity;
        while (i >= capacity - 1)
            capacity *= 2;
        auto grown = std::make_unique<uint[]>(std::size_t(capacity));
        // The copy must come before m_heap takes the new array, since m_codes may point into the
        // old heap array, which that assignment frees.
        std::copy(m_codes, m_codes + m_capacity, grown.get());
        m_heap = std::move(grown);
        m_codes = m_heap.get();
        m_capacity = capacity;
    }

private:
    static constexpr int StackCodes = 200;
    uint m_stack[StackCodes];
    std::unique_ptr<uint[]> m_heap;
    // Points into this object while the codes fit the stack array and into m_heap afterwards, so a
    // pointer from data() does not survive a later growth.
    uint* m_codes = m_stack;
    int m_capacity = StackCodes;
};

// Both bearings start at 0 and are only ever lowered, so they are zero or negative, and
// subtracting them widens the text.
struct Layout {
    int maxwidth = 0;
    int minlb = 0;
    int minrb = 0;
    int nlines = 0;
    int ncodes = 0;
};

// The scan of the layout routine: fills \a codes and the line figures in \a out.
void scanText(const VFontMetrics& fm, int w, int tf, const VString& text, int len, int tabstops, const int* tabarray,
              int tabarraylen, CodeBuffer& codes, Layout& out)
{
    const int spacewidth = fm.width(VChar(' '));
    // A font whose 'x' has no width would give a tab distance of 0.
    const int tabdist = std::max(1, tabstops ? tabstops : 8 * fm.width(VChar('x')));
    const bool wordbreak = (tf & WordBreak) != 0;
    // The last entry of the array is not used as a stop: a length of 4 gives three stops.
    const int ntabs = tabarray ? std::max(0, tabarraylen - 1) : 0;

    int k = 0;
    int begline = 0;
    // A header takes its slot when its line starts and gets its width from closeLine when the line
    // ends. Until then the slot may hold 0 or the space the line was broken at.
    codes[k++] = LineHeader;
    int cw = 0;          // width of the current line
    int breakindex = -1; // code index of the line's last break opportunity
    int breakwidth = 0;  // line width up to and including it
    int tabindex = 0;
    bool charwise = false;
    bool breakPending = false;
    VString word;
    int wordStart = -1;    // string index of the word's first character
    int wordStartK = 0;    // code index of the word's first code
    int charwiseWord = -1; // the word already laid out character by character
    int runningWidth = 0;  // the word's width in character-wise mode

    auto closeLine = [&](int header, int width) {
        codes[header] = LineHeader | held(width);
        out.maxwidth = std::max(out.maxwidth, width);
        ++out.nlines;
    };

    int index = 0;
    // The extra pass at index == len acts as a control character, so the last word is measured and
    // wrapped by the same code as the others.
    while (index <= len) {
        codes.reserveFor(k);
        const VChar ch = index < len ? text.at(uint(index)) : VChar(ushort(0));
        const bool control = index == len || (ch.row() == 0 && ch.cell() < 33);

        if (!breakPending && !control) {
            // A character of a word.
            int next = index + 1;
            VChar shown = ch;
            uint code = ch.code();
            // "&&" gives one plain '&' and "&F" gives an F marked Mnemonic; both use up two
            // characters of the string. An '&' that ends the text stays an ordinary character.
            if ((tf & ShowPrefix) && ch == VChar('&') && index + 1 < len) {
                const VChar following = text.at(uint(index + 1));
                next = index + 2;
                if (following == VChar('&') || (following.row() == 0 && following.cell() < 33)) {
                    code = '&';
                } else {
                    shown = following;
                    code = Mnemonic | following.code();
                }
            }
            if (word.isEmpty()) {
                wordStart = index;
                wordStartK = k;
                runningWidth = 0;
            }
            if (charwise) {
                runningWidth += fm.width(shown);
                // The index is not advanced, so the next pass sees this character again and takes
                // the break. A line's first character is accepted however small w is; otherwise
                // the scan would never get past it.
                if (!word.isEmpty() && runningWidth > w) {
                    breakPending = true;
                    continue;
                }
            }
            word += shown;
            codes[k++] = code;
            index = next;
            continue;
        }

        // The current word ends here.
        const int v = word.isEmpty() ? 0 : fm.width(word);
        // With w at 100, 90 used up to the last space and a word of 30, 120 is too wide: the line
        // closes at 90, cw drops to 0 and the word brings the new line to 30.
        if (wordbreak && !breakPending && cw + v > w) {
            if (breakindex >= 0) {
                closeLine(begline, breakwidth);
                // The slot of the space or tab broken at becomes the new line's header, so that
                // code is no longer drawn, though its width is counted in breakwidth.
                begline = breakindex;
                // What follows the break (words that only control characters separate) moves along.
                cw -= breakwidth;
                breakindex = -1;
                tabindex = 0;
            }
            // The charwiseWord test stops the same word from being rewound twice: its characters
            // may fit w when added up singly while the whole word measures wider, and the scan
            // would then loop for ever. A word of one character cannot be split and may overrun w.
            if (cw + v > w && word.length() > 1 && wordStart != charwiseWord) {
                // Lay the word out again, one character at a time, from its own first code; text before it
                // on the line stays there and the word starts a line of its own.
                charwiseWord = wordStart;
                k = wordStartK;
                // A word right behind the header keeps that line; closing it here would leave an
                // empty line above the word.
                if (k != begline + 1) {
                    closeLine(begline, cw);
                    begline = k;
                    ++k;
                }
                cw = 0;
                breakindex = -1;
                tabindex = 0;
                index = wordStart;
                word = VString();
                charwise = true;
                continue;
            }
        }
        word = VString();

        bool lineBreak = false;
        bool store = true;
        bool opportunity = true;
        uint code = 0;
        const bool broken = breakPending;
        cw += v;
        // A break inside a word stores a 0 whose slot becomes the next header. The rest of the
        // word is then scanned as a new word, which may be split again in its turn.
        if (breakPending) {
            lineBreak = true;
            breakPending = false;
            opportunity = false;
        } else if (index == len) {
            code = 0;
        } else if (ch.cell() == ' ') {
            code = ' ';
            cw += spacewidth;
        } else if (ch.cell() == '\n') {
            if (tf & SingleLine) {
                code = ' ';
                cw += spacewidth;
            } else {
                lineBreak = true;
            }
        } else if (ch.cell() == '\t') {
            if (tf & ExpandTabs) {
                int target = -1;
                // Within a line the stops are only walked forward, so one already passed is not
                // tried again; each new line starts over at the first.
                while (tabindex < ntabs) {
                    const int t = tabarray[tabindex++];
                    if (t > cw) {
                        target = t;
                        break;
                    }
                }
                // Past the last stop, tabs fall on multiples of tabdist: with tabdist 40, a cw of
                // 50 goes to 80 and a cw of 80 goes to 120, so a tab always moves on.
                if (target < 0)
                    target = cw + (tabdist - cw % tabdist);
                code = TabStop | held(target);
                cw = target;
            } else {
                code = ' ';
                cw += spacewidth;
            }
        } else {
            // Other control characters, such as '\r', end the word but leave no code and no place
            // to break the line.
            store = false;
            opportunity = false;
        }

        if (store) {
            codes[k] = code;
            if (lineBreak) {
                closeLine(begline, cw);
                begline = k;
                cw = 0;
                breakindex = -1;
                tabindex = 0;
                charwise = false;
            } else if (opportunity) {
                breakindex = k;
                breakwidth = cw;
            }
            ++k;
        }
        // A broken word's next character is looked at again, on the new line.
        if (!broken)
            ++index;
    }
    // The end of text stored its 0 code as the last line's end.
    closeLine(begline, cw);
    codes.reserveFor(k);
    codes[k++] = 0;
    out.ncodes = k;

    // The smallest bearings over the lines' first and last characters.
    int i = 0;
    while (i < k && (codes[i] & LineHeader)) {
        int j = i + 1;
        while (j < k && codes[j] != 0 && !(codes[j] & LineHeader))
            ++j;
        // An empty line has no characters to measure, and tabs and the end code have no bearing.
        if (j > i + 1) {
            if (isCharCode(codes[i + 1]))
                out.minlb = std::min(out.minlb, fm.leftBearing(VChar(ushort(codes[i + 1] & 0xffff))));
            if (isCharCode(codes[j - 1]))
                out.minrb = std::min(out.minrb, fm.rightBearing(VChar(ushort(codes[j - 1] & 0xffff))));
        }
        if (j >= k || codes[j] == 0)
            break;
        i = j;
    }
}

// Draws the laid-out lines through the painter's single-line drawText.
void drawLines(const VFontMetrics& fm, VPainter* p, int x, int y, int w, int tf, const uint* codes, const Layout& l,
               int yoff)
{
    const int lineheight = fm.height();
    int baseline = y + yoff + fm.ascent();
    int i = 0;
    while (codes[i] & LineHeader) {
        const int linewidth = int(codes[i] & ValueMask);
        int j = i + 1;
        if (linewidth != 0) {
            // The bearings keep overhanging glyphs inside the rectangle. With w 100, a line of 60
            // and both bearings -2, the line starts at 2 when left-aligned, at 50 - 32 + 2 = 20
            // when centred and at 38 when right-aligned.
            int linestart;
            if (tf & AlignRight)
                linestart = l.minrb + w - linewidth;
            else if (tf & AlignHCenter)
                linestart = w / 2 - (linewidth - l.minrb - l.minlb) / 2 - l.minlb;
            else
                linestart = -l.minlb;
            int segstart = linestart;
            // Characters are gathered and drawn in one call. A tab draws what has been gathered
            // and starts the next segment at its target, which counts from linestart.
            VString segment;
            for (;; ++j) {
                const uint code = codes[j];
                if (code == 0 || (code & (LineHeader | TabStop))) {
                    if (!segment.isEmpty())
                        p->drawText(x + segstart, baseline, segment);
                    segment = VString();
                    if (code & TabStop && !(code & LineHeader)) {
                        segstart = linestart + int(code & ValueMask);
                        continue;
                    }
                    break;
                }
                const VChar c(ushort(code & 0xffff));
                // This has to run before c joins the segment, while the segment's width is still
                // the character's left edge.
                if ((code & KindMask) == Mnemonic)
                    p->fillRect(x + segstart + fm.width(segment), baseline + fm.underlinePos(), fm.width(c),
                                fm.lineWidth(), VBrush(p->pen().color()));
                segment += c;
            }
        } else {
            while (codes[j] != 0 && !(codes[j] & LineHeader))
                ++j;
        }
        baseline += lineheight;
        if (codes[j] == 0)
            break;
        i = j;
    }
}

} // namespace

// A null internal means a plain layout. If *internal is null, the layout is stored there in a
// block from new char[], which the caller then owns; otherwise that block replaces the scan. Text,
// font and tab settings are not compared, so they must be the same as when the block was made. A
// null painter only measures.
void velto_format_text(const VFontMetrics& fm, int x, int y, int w, int h, int tf, const VString& text, int len,
                       VRect* brect, int tabstops, int* tabarray, int tabarraylen, char** internal, VPainter* painter)
{
    if (w < 0) {
        // A negative width extends to the left and keeps x as the last column: x 10 and w -5
        // become x 6 and w 5, columns 6 to 10. Blocks are stored and compared with these corrected
        // values.
        x += w + 1;
        w = -w;
    }
    if (h < 0) {
        y += h + 1;
        h = -h;
    }
    if (len < 0 || len > int(text.length()))
        len = int(text.length());

    const bool decode = internal && *internal;
    const bool encode = internal && !*internal;

    Layout l;
    // Headers need slots besides the characters, so a long text starts with half as many again:
    // 200 characters get 300 codes. Up to 150 characters begin in the stack array.
    CodeBuffer codes(!decode && len > 150 ? len + len / 2 : 0);
    const uint* codeData = nullptr;
    if (decode) {
        BlockHeader header;
        std::memcpy(&header, *internal, sizeof header);
        if (std::memcmp(header.tag, BlockTag, sizeof BlockTag) != 0 || header.w != w || header.h != h ||
            header.tf != tf || header.len != len) {
            vWarning("VPainter::drawText: Internal text info is invalid");
            return;
        }
        l.maxwidth = header.maxwidth;
        l.minlb = header.minleftbearing;
        l.minrb = header.minrightbearing;
        l.nlines = header.nlines;
        l.ncodes = header.ncodes;
        // The header's size is a multiple of four bytes, so the codes behind it are aligned for
        // uint.
        codeData = reinterpret_cast<const uint*>(*internal + sizeof header);
    } else {
        scanText(fm, w, tf, text, len, tabstops, tabarray, tabarraylen, codes, l);
        codeData = codes.data();
    }

    if (encode) {
        BlockHeader header;
        std::memcpy(header.tag, BlockTag, sizeof BlockTag);
        header.w = w;
        header.h = h;
        header.tf = tf;
        header.len = len;
        header.maxwidth = l.maxwidth;
        header.minleftbearing = short(l.minlb);
        header.minrightbearing = short(l.minrb);
        header.nlines = l.nlines;
        header.ncodes = l.ncodes;
        const std::size_t size = sizeof header + std::size_t(l.ncodes) * sizeof(uint);
        char* block = new char[size];
        V_CHECK_PTR(block);
        std::memcpy(block, &header, sizeof header);
        std::memcpy(block + sizeof header, codeData, std::size_t(l.ncodes) * sizeof(uint));
        *internal = block;
    }

    // With a widest line of 60 and both bearings -2, the bounding width is 64.
    const int maxwidth = l.maxwidth - (l.minlb + l.minrb);
    const int lineheight = fm.height();
    int yoff = 0;
    if (tf & AlignVCenter)
        yoff = h / 2 - lineheight * l.nlines / 2;
    else if (tf & AlignBottom)
        yoff = h - lineheight * l.nlines;
    int xoff = 0;
    if (tf & AlignRight)
        xoff = w - maxwidth;
    else if (tf & AlignHCenter)
        xoff = w / 2 - maxwidth / 2;
    // Clearing the lowest set bit leaves something only if several flags are set. That merely
    // warns; AlignRight then wins over AlignHCenter, here and in drawLines alike.
    const int horizontal = tf & (AlignRight | AlignLeft | AlignHCenter);
    if (horizontal & (horizontal - 1))
        vWarning("VPainter::drawText: More than one of AlignRight, AlignLeft\n\t\t    and AlignHCenter set in the "
                 "tf parameter.");
    const int vertical = tf & (AlignTop | AlignBottom | AlignVCenter);
    if (vertical & (vertical - 1))
        vWarning("VPainter::drawText: More than one of AlignTop, AlignBottom\n\t\t    and AlignVCenter set in the "
                 "tf parameter.");
    const VRect br(x + xoff, y + yoff, maxwidth, lineheight * l.nlines);
    if (brect)
        *brect = br;

    if (!painter || (tf & DontPrint))
        return;

    const VRegion savedRegion = painter->clipRegion();
    const bool savedClipping = painter->hasClipping();
    // The comparison is strict, so text exactly as wide or as high as the rectangle is clipped
    // too.
    const bool fits = br.left() >= x && br.top() >= y && br.width() < w && br.height() < h;
    const bool clip = !(tf & DontClip) && !fits;
    if (clip) {
        const VRect r(x, y, w, h);
        VRegion region;
        // The clip region is in the context's coordinates, so the rectangle is mapped first. When
        // turned or sheared it is no longer an upright rectangle and has to go through a polygon.
        if (VPainterAccess::rotatesOrShears(painter))
            region = VRegion(VPainterAccess::combinedMatrix(painter).map(VPointArray(r)));
        else
            region = VRegion(VPainterAccess::mapRect(painter, r));
        if (savedClipping)
            region = region.intersect(savedRegion);
        painter->setClipRegion(region);
    }

    drawLines(fm, painter, x, y, w, tf, codeData, l, yoff);

    if (clip) {
        if (savedClipping) {
            painter->setClipRegion(savedRegion);
        } else {
            // VPainter::setClipRegion switches clipping on, so it cannot restore a region that was
            // set but not in use.
            VPainterAccess::setClipRegionQuietly(painter, savedRegion);
            painter->setClipping(false);
        }
    }
}

void VPainter::drawText(int x, int y, int w, int h, int tf, const VString& text, int len, VRect* brect, char** internal)
{
    if (!isActive())
        return;
    if (len < 0 || len > int(text.length()))
        len = int(text.length());
    if (len == 0)
        return;
    // The font has to be current before the text goes out: on an external device updateFont sends
    // it as a command of its own, ahead of the text command.
    if (testFlags(DirtyFont))
        updateFont();
    // Such a device gets the whole text, cut to len, as one command and does its own layout.
    // Layout here follows only if the command succeeds and there is also a context to draw on.
    // With DontPrint nothing is sent and the text is just measured.
    if (testFlags(ExternalDevice) && m_device->devType() != VPaintDevice::Printer && !(tf & DontPrint)) {
        const VRect r(x, y, w, h);
        const VString part = text.left(uint(len));
        VPaintCommandParam param[3];
        param[0].rect = &r;
        param[1].ival = tf;
        param[2].str = &part;
        if (!sendCommand(VPaintDevice::CmdDrawTextFormatted, param) || !m_dc)
            return;
    }
    velto_format_text(fontMetrics(), x, y, w, h, tf, text, len, brect, m_tabStops, m_tabArray, m_tabArrayLength,
                      internal, this);
}
