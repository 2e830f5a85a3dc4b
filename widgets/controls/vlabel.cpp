/*
 * Shows one of four contents inside a frame: plain text, rich text, a pixmap or a movie. Each
 * content setter notes the old size hint, empties the label through clearContents and stores the
 * new content, so one kind is held at a time. updateLabel then compares hints, unless a running
 * movie is going to report its own size. sizeForWidth measures the content for both sizeHint and
 * heightForWidth, while drawContents and drawContentsMask place it in the same indented rectangle.
 * An accelerator taken from the text passes the focus to the buddy widget, if there is one.
 */
#include <vaccel.h>
#include <vbitmap.h>
#include <vevent.h>
#include <vfontmetrics.h>
#include <vlabel.h>
#include <vlineedit.h>
#include <vmovie.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vregion.h>
#include <vsimplerichtext.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vstylesheet.h>

#include "../../kernel/paint/vpalette_p.h"

namespace {

constexpr int DefaultAlignment = AlignLeft | AlignVCenter | ExpandTabs;
// A word-wrapped label without a width asks for at most this many 'x' widths.
constexpr int TryWidthInX = 80;
constexpr int UnboundedWidth = 2000;
constexpr int UnboundedHeight = 2000;
// The width rich text is laid out at to find the width it cannot do without.
constexpr int NarrowRichWidth = 10;

} // namespace

VLabel::VLabel(VWidget* parent, const char* name, uint flags)
    : VFrame(parent, name, flags | FlagPressToChild)
    , m_alignment(DefaultAlignment)
{}

VLabel::VLabel(const VString& text, VWidget* parent, const char* name, uint flags) : VLabel(parent, name, flags)
{
    setText(text);
}

VLabel::VLabel(VWidget* buddy, const VString& text, VWidget* parent, const char* name, uint flags)
    : VLabel(parent, name, flags)
{
    // The buddy goes first, so ShowPrefix is already set when setText measures the text.
    setBuddy(buddy);
    setText(text);
}

VLabel::~VLabel() { clearContents(); }

void VLabel::clearContents()
{
    m_richText.reset();
    m_pixmap.reset();
    m_text = VString();
    // The VAccel object stays and loses just its items; insertAccelerator fills it again.
    if (m_accel)
        m_accel->clear();
    if (m_movie) {
        // Both connections made by setMovie are cut before the copy is dropped, so a movie that is
        // no longer shown cannot reach the slots.
        m_movie->disconnectSizeChanged(this, SLOT(movieResized(const VSize&)));
        m_movie->disconnectAreaChanged(this, SLOT(movieUpdated(const VRect&)));
        m_movie.reset();
    }
}

void VLabel::insertAccelerator()
{
    // Zero means the text marks no key, and then no VAccel is created.
    const int key = VAccel::shortcutKey(m_text);
    if (!key)
        return;
    if (!m_accel)
        m_accel = new VAccel(this, "accel label accel");
    m_accel->connectItem(m_accel->insertItem(key), this, SLOT(acceleratorSlot()));
}

void VLabel::setText(const VString& text)
{
    if (m_text == text)
        return;
    // Must be taken before clearContents, because the hint is computed from the content held now.
    const VSize oldHint = sizeHint();
    clearContents();
    m_text = text;
    // Reads m_text, so it has to follow the assignment.
    insertAccelerator();
    if (m_textFormat == RichText || (m_textFormat == AutoText && VStyleSheet::mightBeRichText(text))) {
        m_richText = std::make_unique<VSimpleRichText>(text, font());
        // At this width the text breaks wherever it can, so the width it still uses is that of its
        // widest unbreakable piece. minimumSizeHint hands that out; sizeForWidth and drawRichText
        // lay the text out afresh for their own needs.
        m_richText->setWidth(NarrowRichWidth);
        m_minimumRichWidth = m_richText->widthUsed();
    }
    updateLabel(oldHint);
}

void VLabel::clear() { setText(VString("")); }

void VLabel::setNum(int number) { setText(VString::number(number)); }

void VLabel::setNum(double number)
{
    VString text;
    // Six significant digits: 3.14159265 becomes "3.14159" and 1234567.0 becomes "1.23457e+06".
    text.setNum(number, 'g', 6);
    setText(text);
}

void VLabel::setPixmap(const VPixmap& pixmap)
{
    const VSize oldHint = sizeHint();
    // Copy first: \a pixmap may be the one this label holds.
    auto copy = std::make_unique<VPixmap>(pixmap);
    clearContents();
    // A one-bit picture without a mask becomes its own mask, so its set pixels are drawn and the
    // others let the background through.
    if (copy->depth() == 1 && !copy->mask()) {
        VBitmap self;
        self = *copy;
        copy->setMask(self);
    }
    m_pixmap = std::move(copy);
    updateLabel(oldHint);
}

void VLabel::setMovie(const VMovie& movie)
{
    const VSize oldHint = sizeHint();
    // Copy first: \a movie may be the one this label holds.
    auto copy = std::make_unique<VMovie>(movie);
    clearContents();
    m_movie = std::move(copy);
    m_movie->connectSizeChanged(this, SLOT(movieResized(const VSize&)));
    m_movie->connectAreaChanged(this, SLOT(movieUpdated(const VRect&)));
    // A running movie reports its size through its signal.
    if (!m_movie->isRunning())
        updateLabel(oldHint);
}

void VLabel::movieUpdated(const VRect& area)
{
    if (!m_movie || m_movie->isNull())
        return;
    const VPixmap& frame = m_movie->framePixmap();
    const VRect cr = contentsRect();
    // The changed area is given relative to the frame picture, so it is shifted by the place the
    // style gives that picture. With a 40 by 40 frame centred at (30, 30), the area (5, 5, 10, 10)
    // repaints (35, 35, 10, 10).
    VRect place =
        style().itemRect(nullptr, cr.x(), cr.y(), cr.width(), cr.height(), m_alignment, isEnabled(), &frame, VString());
    place = VRect(place.x() + area.x(), place.y() + area.y(), area.width(), area.height());
    repaint(place, frame.mask() != nullptr);
    if (autoMask())
        updateMask();
}

void VLabel::movieResized(const VSize& size)
{
    // Resizing comes first, because movieUpdated works out the frame's place from the current
    // contents rectangle.
    if (m_autoResize)
        adjustSize();
    movieUpdated(VRect(0, 0, size.width(), size.height()));
    updateGeometry();
}

void VLabel::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    const VSize oldHint = sizeHint();
    // While there is a buddy, ShowPrefix stays on whatever the caller asks for.
    m_alignment = m_buddy ? (alignment | ShowPrefix) : alignment;
    updateLabel(oldHint);
}

void VLabel::setIndent(int indent) { m_indent = indent; }

void VLabel::setAutoResize(bool on)
{
    if (m_autoResize == on)
        return;
    m_autoResize = on;
    if (on)
        adjustSize();
}

void VLabel::setTextFormat(TextFormat format)
{
    if (m_textFormat == format)
        return;
    m_textFormat = format;
    if (!m_text.isEmpty())
        updateLabel(VSize(-1, -1));
}

void VLabel::setBuddy(VWidget* buddy)
{
    // Without this, the death of a former buddy would make buddyDied forget the new one.
    if (m_buddy)
        disconnect(m_buddy, SIGNAL(destroyed()), this, SLOT(buddyDied()));
    // The buddy is stored first, so that setAlignment sees whether the '&' letter is to be underlined.
    m_buddy = buddy;
    setAlignment(buddy ? (m_alignment | ShowPrefix) : (m_alignment & ~ShowPrefix));
    // setText may have entered the key already; clearing first keeps it from being entered twice.
    if (m_accel)
        m_accel->clear();
    insertAccelerator();
    if (buddy)
        connect(buddy, SIGNAL(destroyed()), this, SLOT(buddyDied()));
}

void VLabel::acceleratorSlot()
{
    if (!m_buddy)
        return;
    VWidget* target = m_buddy;
    // Follows the chain of focus proxies to its end, so the checks below apply to the widget that
    // really takes the focus.
    while (VWidget* proxy = target->focusProxy())
        target = proxy;
    if (target->hasFocus() || !target->isEnabled() || !target->isVisible() || target->focusPolicy() == NoFocus)
        return;
    target->setFocus();
    if (target->inherits("VLineEdit"))
        static_cast<VLineEdit*>(target)->selectAll();
}

// The accelerator item may outlive the buddy; acceleratorSlot does nothing once the pointer is
// null.
void VLabel::buddyDied() { m_buddy = nullptr; }

void VLabel::updateLabel(const VSize& oldSizeHint)
{
    // Callers pass -1 by -1 to force this step, since a measured hint does not come out negative.
    if (sizeHint() != oldSizeHint)
        updateGeometry();
    if (m_autoResize) {
        adjustSize();
        return;
    }
    if (isVisible()) {
        update();
        updateGeometry();
    }
    if (autoMask())
        updateMask();
}

void VLabel::fontChange(const VFont&)
{
    if (!m_text.isEmpty())
        updateLabel(VSize(-1, -1));
}

void VLabel::setAutoMask(bool on)
{
    // With a mask on, the background takes the text role, so what the mask leaves visible has the
    // text colour behind it.
    setBackgroundMode(on ? PaletteText : PaletteBackground);
    VFrame::setAutoMask(on);
}

VSize VLabel::sizeForWidth(int w) const
{
    // A negative width asks for the natural size. The content is measured first, then the frame on
    // both sides and the extra room are added. A negative indent means an automatic one: one 'x'
    // width in total if there is a frame, otherwise nothing.
    const VFontMetrics fm = fontMetrics();
    const int fw = frameWidth();
    int extra = 0;
    if (m_indent >= 0)
        extra = 2 * m_indent;
    else if (fw > 0)
        extra = fm.width('x');
    VRect br;
    if (m_pixmap) {
        br = VRect(0, 0, m_pixmap->width(), m_pixmap->height());
    } else if (m_movie) {
        const VPixmap& frame = m_movie->framePixmap();
        br = VRect(0, 0, frame.width(), frame.height());
    } else if (m_richText) {
        // For a given width, the frame and the extra room are taken off before the layout, because
        // the return adds them back.
        if (w < 0)
            m_richText->adjustSize();
        else
            m_richText->setWidth(w - 2 * fw - extra);
        br = VRect(0, 0, m_richText->widthUsed(), m_richText->height());
    } else {
        const bool tryWidth = w < 0 && (m_alignment & WordBreak);
        if (tryWidth)
            w = TryWidthInX * fm.width('x');
        else if (w < 0)
            w = UnboundedWidth;
        br = fm.boundingRect(0, 0, w, UnboundedHeight, m_alignment, m_text);
        const int lineSpacing = fm.lineSpacing();
        if (tryWidth) {
            if (br.height() < 4 * lineSpacing && br.width() > w / 2)
                br = fm.boundingRect(0, 0, w / 2, UnboundedHeight, m_alignment, m_text);
            if (br.height() < 2 * lineSpacing && br.width() > w / 4)
                br = fm.boundingRect(0, 0, w / 4, UnboundedHeight, m_alignment, m_text);
        }
        // Rounds up to whole lines and drops the leading after the last: a height of 30 with a
        // spacing of 16 and a leading of 1 gives 2 lines and 31 pixels.
        const int lines = (br.height() + lineSpacing - 1) / lineSpacing;
        br.setHeight(lines * lineSpacing - fm.leading());
        if (m_indent > 0) {
            if (m_alignment & (AlignLeft | AlignRight))
                br.setWidth(br.width() + m_indent);
            else if (m_alignment & (AlignTop | AlignBottom))
                br.setHeight(br.height() + m_indent);
        }
    }
    return VSize(2 * fw + br.width() + extra, 2 * fw + br.height() + extra);
}

VSize VLabel::sizeHint() const { return sizeForWidth(-1); }

VSize VLabel::minimumSizeHint() const { return m_richText ? VSize(m_minimumRichWidth, -1) : VSize(-1, -1); }

int VLabel::heightForWidth(int width) const
{
    if (m_richText || (m_alignment & WordBreak))
        return sizeForWidth(width).height();
    return VFrame::heightForWidth(width);
}

VSizePolicy VLabel::sizePolicy() const
{
    // The same condition as in heightForWidth; keep the two in step, so that the height-for-width
    // flag is set just when that method measures the content itself.
    if (m_richText || (m_alignment & WordBreak))
        return VSizePolicy(VSizePolicy::Preferred, VSizePolicy::Preferred, true);
    return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Minimum);
}

VRect VLabel::indentedContents(const VFontMetrics& fm) const
{
    VRect cr = contentsRect();
    int m = m_indent;
    // The automatic indent is half an 'x' per aligned side: with a frame and an 'x' of 6,
    // left-aligned content starts 3 pixels further in. Centring bits move no edge.
    if (m < 0)
        m = frameWidth() > 0 ? fm.width('x') / 2 : 0;
    if (m <= 0)
        return cr;
    if (m_alignment & AlignLeft)
        cr.setLeft(cr.left() + m);
    if (m_alignment & AlignRight)
        cr.setRight(cr.right() - m);
    if (m_alignment & AlignTop)
        cr.setTop(cr.top() + m);
    if (m_alignment & AlignBottom)
        cr.setBottom(cr.bottom() - m);
    return cr;
}

void VLabel::drawContents(VPainter* p)
{
    const VRect cr = indentedContents(p->fontMetrics());
    if (m_movie) {
        const VPixmap& frame = m_movie->framePixmap();
        const VRect place =
            style().itemRect(p, cr.x(), cr.y(), cr.width(), cr.height(), m_alignment, isEnabled(), &frame, VString());
        p->drawPixmap(place.x(), place.y(), frame);
        return;
    }
    if (m_richText) {
        drawRichText(p, cr, colorGroup());
        return;
    }
    style().drawItem(p, cr.x(), cr.y(), cr.width(), cr.height(), m_alignment, colorGroup(), isEnabled(), m_pixmap.get(),
                     m_text);
}

void VLabel::drawRichText(VPainter* p, const VRect& cr, const VColorGroup& cg)
{
    // Laid out again with the painter at hand, as sizeForWidth may have left another width behind.
    m_richText->setWidth(p, cr.width());
    const int rw = m_richText->widthUsed();
    const int rh = m_richText->height();
    int y = 0;
    // Text taller than the rectangle gets a negative offset when centred: 30 pixels in a height of
    // 20 start at -5, and the clip below cuts both ends.
    if (m_alignment & AlignVCenter)
        y = (cr.height() - rh) / 2;
    else if (m_alignment & AlignBottom)
        y = cr.height() - rh;
    int x = 0;
    if (m_alignment & AlignRight)
        x = cr.width() - rw;
    else if (m_alignment & AlignHCenter)
        x = (cr.width() - rw) / 2;
    const VRegion clip(cr);
    p->save();
    p->setClipRect(cr);
    // Disabled text in the Windows look gets a light copy one pixel down and right; it is drawn
    // first, so the real text lies on top.
    if (style().guiStyle() == WindowsStyle && !isEnabled()) {
        VColorGroup embossed = cg;
        embossed.setColor(VColorGroup::Text, cg.light());
        m_richText->draw(p, cr.x() + x + 1, cr.y() + y + 1, clip, embossed);
    }
    m_richText->draw(p, cr.x() + x, cr.y() + y, clip, cg);
    p->restore();
}

void VLabel::drawContentsMask(VPainter* p)
{
    // The mask uses the same rectangle and placement as drawContents; a change to one needs the
    // same change in the other, or the mask cuts the content.
    const VRect cr = indentedContents(p->fontMetrics());
    if (m_movie) {
        const VPixmap& frame = m_movie->framePixmap();
        const VRect place =
            style().itemRect(p, cr.x(), cr.y(), cr.width(), cr.height(), m_alignment, isEnabled(), &frame, VString());
        if (frame.mask()) {
            p->setPen(color1);
            p->drawPixmap(place.x(), place.y(), *frame.mask());
        } else {
            p->fillRect(place, VBrush(color1));
        }
        return;
    }
    if (m_richText) {
        drawRichText(p, cr, velto_mask_color_group());
        return;
    }
    const VPixmap* shape = nullptr;
    // Declared outside the branch because shape may point to it until drawItem is done. A pixmap
    // without a mask counts as a solid rectangle of its size.
    VBitmap solid;
    if (m_pixmap) {
        if (m_pixmap->mask()) {
            shape = m_pixmap->mask();
        } else {
            solid.resize(m_pixmap->width(), m_pixmap->height());
            solid.fill(color1);
            shape = &solid;
        }
    }
    style().drawItem(p, cr.x(), cr.y(), cr.width(), cr.height(), m_alignment, velto_mask_color_group(), isEnabled(),
                     shape, m_text);
}

// clang-format off
V_META_OBJECT(VLabel,
    V_SLOT(setText, (const VString&)),
    V_SLOT(setPixmap, (const VPixmap&)),
    V_SLOT(setMovie, (const VMovie&)),
    V_SLOT(setNum, (int)),
    V_SLOT(setNum, (double)),
    V_SLOT(clear, ()),
    V_SLOT(acceleratorSlot, ()),
    V_SLOT(buddyDied, ()),
    V_SLOT(movieUpdated, (const VRect&)),
    V_SLOT(movieResized, (const VSize&)),
    V_PROPERTY(VString, text, text, setText),
    V_PROPERTY(VPixmap, pixmap, pixmap, setPixmap),
    V_PROPERTY(TextFormat, textFormat, textFormat, setTextFormat),
    V_PROPERTY(Alignment, alignment, alignment, setAlignment),
    V_PROPERTY(int, indent, indent, setIndent),
    V_PROPERTY(bool, autoResize, autoResize, setAutoResize))
// clang-format on
