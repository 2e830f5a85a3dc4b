// The message box: an icon, a text and up to three buttons laid out by hand, and the one-call boxes.

#include <vmessagebox.h>

#include "vmessagebox_p.h"

#include "../kernel/vcheckednew_p.h"

#include <vapplication.h>
#include <vimage.h>
#include <vkeycode.h>
#include <vlabel.h>
#include <vpushbutton.h>
#include <vstyle.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int MaxButtons = 3;
constexpr int WindowsMinButtonWidth = 75;
constexpr int WindowsButtonSpacing = 7;
constexpr int FallbackBorder = 10;
// The name that out-of-memory reports give for this source.
constexpr const char* SourceName = "dialogs/vmessagebox";
// Added to the caller's flags in both constructors, so a box has a title, a border and a system
// menu whatever else is asked for.
constexpr uint BoxFlags =
    VWidget::FlagCustomize | VWidget::FlagNormalBorder | VWidget::FlagTitle | VWidget::FlagSysMenu;

// Indexed by the button code without its flags, so the order must follow the codes. Entry 0 stands
// for no button.
const char* const ButtonTexts[] = {nullptr, "OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore"};

// Sets the top byte and keeps the colour: 0x00336699 becomes 0xff336699.
constexpr VRgb opaque(VRgb rgb) { return rgb | 0xff000000u; }

// The About logo's colours on a dark palette, by colour index.
struct Recolouring {
    int index;
    VRgb rgb;
};
// Indexes that are not listed, such as 3 and 5, keep the logo's own colour.
constexpr Recolouring DarkLogo[] = {
    {0, 0xFFFFFFFFu}, {1, 0xFF666666u}, {2, 0xFFCCCC66u}, {4, 0xFFCCCCCCu},  {6, 0xFFFFFF66u},
    {7, 0xFF999999u}, {8, 0xFF3333FFu}, {9, 0xFFFFFF33u}, {11, 0xFFCCCC99u},
};

// The colour entries of the standard icons that Motif takes from the palette: Information, Warning, Critical.
struct PaletteEntry {
    int index;
    VColorGroup::ColorRole role;
};
using C = VColorGroup;
// The row is the icon minus Information, so the rows must stay in the order of the Icon values.
const PaletteEntry MotifIconColours[][3] = {
    {{2, C::Dark}, {3, C::Base}, {4, C::Text}},
    {{1, C::Base}, {2, C::Text}, {3, C::Dark}},
    {{1, C::Dark}, {2, C::Text}, {3, C::Base}},
};

bool isMotif(const VWidget* widget) { return widget->style().guiStyle() == MotifStyle; }

} // namespace

// The box's state. button and pb run in parallel: the first numButtons entries are in use, without
// gaps, and the rest stay 0 and null. defButton and escButton are positions in these arrays, not
// button codes, with -1 for none. buttonSize is the one size that all the buttons share.
struct VMessageBoxPrivate {
    int numButtons = 0;
    VMessageBox::Icon icon = VMessageBox::NoIcon;
    VLabel* iconLabel = nullptr;
    int button[MaxButtons] = {0, 0, 0};
    int defButton = -1;
    int escButton = -1;
    VSize buttonSize{-1, -1};
    VPushButton* pb[MaxButtons] = {nullptr, nullptr, nullptr};
};

// ---- Construction ----

VMessageBox::VMessageBox(VWidget* parent, const char* name) : VDialog(parent, name, true, BoxFlags) { init(Ok, 0, 0); }

VMessageBox::VMessageBox(const VString& caption, const VString& text, Icon icon, int button0, int button1, int button2,
                         VWidget* parent, const char* name, bool modal, uint flags)
    : VDialog(parent, name, modal, flags | BoxFlags)
{
    // Must come first: it makes the label and the private data that the setters below write to.
    init(button0, button1, button2);
    setCaption(caption);
    setText(text);
    setIcon(icon);
}

VMessageBox::~VMessageBox()
{
    // d is null when its allocation failed in init.
    if (d) {
        delete d->iconLabel;
        d->iconLabel = nullptr;
    }
}

void VMessageBox::init(int button0, int button1, int button2)
{
    // What cannot be made is reported as out of memory; the box then goes on without it.
    m_label = velto_checked_new<VLabel>(SourceName, __LINE__, this, "text");
    if (m_label)
        m_label->setAlignment(AlignLeft);

    // Buttons have to be given from the first on. A gap discards all three codes, and the loop
    // below then turns the empty first slot into a single OK button.
    if ((button2 && !button1) || (button1 && !button0)) {
        vWarning("VMessageBox: Inconsistent button parameters");
        button0 = button1 = button2 = 0;
    }
    d = velto_checked_unique<VMessageBoxPrivate>(SourceName, __LINE__);
    if (!d)
        return;
    d->iconLabel = velto_checked_new<VLabel>(SourceName, __LINE__, this, "icon");

    const int codes[MaxButtons] = {button0, button1, button2};
    for (int i = 0; i < MaxButtons; ++i) {
        const int code = codes[i];
        // The first button carrying the flag keeps it; later ones only cause a warning. The same
        // goes for Escape.
        if (code & Default) {
            if (d->defButton >= 0)
                vWarning("VMessageBox: There can be at most one default button");
            else
                d->defButton = i;
        }
        if (code & Escape) {
            if (d->escButton >= 0)
                vWarning("VMessageBox: There can be at most one escape button");
            else
                d->escButton = i;
        }
        int kind = code & ButtonMask;
        // Catches what the check above lets through: a code with flags but no button. With Ok,
        // Default and Cancel, the second kind is 0, so Cancel is dropped and the box has one
        // button. This keeps the used slots contiguous, which the loops up to numButtons depend
        // on.
        if (kind && i > 0 && !d->button[i - 1]) {
            vWarning("VMessageBox: Inconsistent button parameters; button %d defined but not button %d", i + 1, i);
            kind = 0;
        } else if (!kind && i == 0) {
            kind = Ok;
        }
        d->button[i] = kind;
        if (kind)
            ++d->numButtons;
    }

    for (int i = 0; i < d->numButtons; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "button%d", i + 1);
        // The first kind is never 0 and the used slots have no gaps, so the null text at entry 0
        // is not reached.
        auto* button = new VPushButton(tr(ButtonTexts[d->button[i]]), this, name);
        d->pb[i] = button;
        if (i == d->defButton) {
            button->setDefault(true);
            button->setFocus();
        }
        button->setAutoDefault(true);
        button->setFocusPolicy(StrongFocus);
        // All buttons share one slot, which tells them apart by sender().
        connect(button, SIGNAL(clicked()), this, SLOT(buttonClicked()));
    }
    // Needs the finished buttons, as it takes the common size from their hints.
    computeButtonSize();
    setFontPropagation(SameFont);
    setPalettePropagation(SamePalette);
}

// ---- Text, icon and buttons ----

VString VMessageBox::text() const { return m_label ? m_label->text() : VString(); }

void VMessageBox::setText(const VString& text)
{
    if (m_label)
        m_label->setText(text);
}

TextFormat VMessageBox::textFormat() const { return m_label ? m_label->textFormat() : AutoText; }

void VMessageBox::setTextFormat(TextFormat format)
{
    if (m_label)
        m_label->setTextFormat(format);
}

VMessageBox::Icon VMessageBox::icon() const { return d ? d->icon : NoIcon; }

void VMessageBox::setIcon(Icon icon)
{
    if (!d)
        return;
    if (d->iconLabel)
        d->iconLabel->setPixmap(standardIcon(icon, style().guiStyle()));
    // Stored even when the label could not be made, so icon() still reports what was set.
    d->icon = icon;
}

void VMessageBox::setIcon(const VPixmap& pixmap) { VDialog::setIcon(pixmap); }

const VPixmap* VMessageBox::iconPixmap() const { return d && d->iconLabel ? d->iconLabel->pixmap() : nullptr; }

void VMessageBox::setIconPixmap(const VPixmap& pixmap)
{
    if (!d)
        return;
    if (d->iconLabel)
        d->iconLabel->setPixmap(pixmap);
    // A picture of the caller's own replaces the standard icon, so icon() no longer names one.
    d->icon = NoIcon;
}

// Finds the button by its code, not by its position, and changes the first match only. Code 0 can
// match an unused slot, which has no button, and then nothing happens.
void VMessageBox::setButtonText(int button, const VString& text)
{
    if (!d)
        return;
    for (int i = 0; i < MaxButtons; ++i) {
        if (d->button[i] != button)
            continue;
        if (d->pb[i]) {
            d->pb[i]->setText(text);
            // A longer text can widen this button, and all buttons share the widest one's size.
            computeButtonSize();
        }
        return;
    }
}

void VMessageBox::buttonClicked()
{
    // Stays 0 when the sender is none of the box's buttons.
    int code = 0;
    for (int i = 0; d && i < d->numButtons; ++i) {
        if (sender() == d->pb[i])
            code = d->button[i];
    }
    // Hides the box and ends its loop if it is modal; exec then returns the button's code.
    done(code);
}

VPixmap VMessageBox::standardIcon(Icon icon, int guiStyle)
{
    // NoIcon and values outside the enumeration give a null pixmap, so the null first entry of
    // images is never used.
    if (icon < Information || icon > Critical)
        return VPixmap();
    const char* const* const images[] = {nullptr, informationImage, warningImage, criticalImage};
    VImage image(images[icon]);
    if (guiStyle == MotifStyle) {
        // Motif draws its icons in the palette's own colours.
        const VColorGroup& g = VApplication::palette().normal();
        for (const PaletteEntry& entry : MotifIconColours[icon - Information])
            image.setColor(entry.index, opaque(g.color(entry.role).rgb()));
    }
    VPixmap pixmap;
    pixmap.convertFromImage(image);
    return pixmap;
}

// ---- Layout ----

void VMessageBox::computeButtonSize()
{
    if (!d)
        return;
    // All buttons get the largest width and height among the size hints. In the Windows styles
    // hints of 60x23 and 90x23 give 90x23 for both, while a lone 60x23 is widened to 75x23. Motif
    // has no minimum width.
    int w = isMotif(this) ? 0 : WindowsMinButtonWidth;
    int h = 0;
    for (int i = 0; i < d->numButtons; ++i) {
        const VSize hint = d->pb[i]->sizeHint();
        w = std::max(w, hint.width());
        h = std::max(h, hint.height());
    }
    for (int i = 0; i < d->numButtons; ++i)
        d->pb[i]->resize(w, h);
    d->buttonSize = VSize(w, h);
}

int VMessageBox::border() const
{
    // Half the button height less the default indicator: a height of 30 and an indicator of 3 give
    // 12. Results below 1 fall back to 10, as with no buttons measured yet.
    const int border = (d ? d->buttonSize.height() : 0) / 2 - style().defaultButtonIndicatorWidth();
    return border < 1 ? FallbackBorder : border;
}

int VMessageBox::buttonSpacing() const { return isMotif(this) ? border() : WindowsButtonSpacing; }

// Finds the smallest size that holds the text, the icon and the button row. Example in a Windows
// style with border 11: a 200x40 text, a 32x32 icon and two 75x23 buttons. The height is 23 + 40 +
// 33 = 96, more than the 88 the icon needs; the width is 22 + max(200 + 43, 7 + 150) = 265.
void VMessageBox::adjustSize()
{
    // Polishing comes before measuring, as it may change the look that the sizes depend on.
    if (!testWState(StatePolished))
        polish();
    if (!d)
        return;
    computeButtonSize();
    if (m_label)
        m_label->adjustSize();
    const int bw = d->buttonSize.width();
    const int bh = d->buttonSize.height();
    const int lw = m_label ? m_label->width() : 0;
    const int lh = m_label ? m_label->height() : 0;
    const int b = border();
    const int n = d->numButtons;

    // With text there are three borders: above it, between it and the buttons, and below the
    // buttons. Without text the middle one goes.
    int h = bh + (lh ? lh + 3 * b : 2 * b);
    int iconW = 0;
    const VPixmap* pixmap = iconPixmap();
    if (pixmap && !pixmap->isNull()) {
        d->iconLabel->adjustSize();
        iconW = d->iconLabel->width() + b;
        h = std::max(h, d->iconLabel->height() + 3 * b + bh);
    }
    const int w = 2 * b + std::max(lw + iconW, buttonSpacing() * (n - 1) + n * bw);
    resize(w, h);
    // The user cannot make the box smaller than its contents.
    setMinimumSize(w, h);
}

// Places the children with the same border, spacing and button size that adjustSize reckoned with,
// so at the size it chose the label gets exactly its own size. Extra height goes to the label and
// extra width to the label and the space around the buttons.
void VMessageBox::resizeEvent(VResizeEvent*)
{
    if (!d)
        return;
    const int b = border();
    const int spacing = buttonSpacing();
    const int bw = d->buttonSize.width();
    const int bh = d->buttonSize.height();
    const int n = d->numButtons;

    int iconW = 0;
    if (d->iconLabel) {
        d->iconLabel->adjustSize();
        d->iconLabel->move(b, b);
        const VPixmap* pixmap = d->iconLabel->pixmap();
        // Without a picture the icon column takes no width, and the text starts at the left
        // border.
        if (pixmap && !pixmap->isNull())
            iconW = d->iconLabel->width() + b;
    }
    if (m_label)
        m_label->setGeometry(b + iconW, b, width() - 2 * b - iconW, height() - 3 * b - bh);

    // The width left over beside the button row. In the 265 wide example it is 265 - 7 - 150 - 22
    // = 86, so the Windows layout puts the buttons at x 54 and 136, with 54 free on either side.
    // In Motif with two buttons, 30 left over would shift the first by 10 and the second by 20.
    const int extra = width() - spacing * (n - 1) - n * bw - 2 * b;
    const int y = height() - b - bh;
    for (int i = 0; i < n; ++i) {
        // Motif spreads the free space into equal gaps; Windows keeps the buttons together in the middle.
        const int x =
            isMotif(this) ? b + i * (bw + spacing) + extra * (i + 1) / (n + 1) : b + extra / 2 + i * (bw + spacing);
        d->pb[i]->move(x, y);
    }
}

void VMessageBox::keyPressEvent(VKeyEvent* event)
{
    // Escape goes to the escape button, whatever modifiers are held. Without such a button, or
    // when its slot was dropped in init, the dialog's own handling rejects the box.
    if (event->key() == Key_Escape && d && d->escButton >= 0 && d->pb[d->escButton]) {
        d->pb[d->escButton]->animateClick();
        event->accept();
        return;
    }
    VDialog::keyPressEvent(event);
}

// ---- The one-call boxes ----

int VMessageBox::textBox(Icon icon, VWidget* parent, const VString& caption, const VString& text,
                         const VString& button0Text, const VString& button1Text, const VString& button2Text,
                         int defaultButton, int escapeButton)
{
    // The codes only number the slots: Ok, Cancel and Yes are 1, 2 and 3, whatever texts the
    // buttons show. A third text needs a second one, since init answers the gap with a single OK
    // button.
    int codes[MaxButtons] = {Ok, button1Text.isEmpty() ? 0 : Cancel, button2Text.isEmpty() ? 0 : Yes};
    for (int i = 0; i < MaxButtons; ++i) {
        // An empty slot must stay 0; a flag alone would make init take it for a given button.
        if (!codes[i])
            continue;
        if (i == defaultButton)
            codes[i] |= Default;
        if (i == escapeButton)
            codes[i] |= Escape;
    }
    auto* box = velto_checked_new<VMessageBox>(SourceName, __LINE__, caption, text, icon, codes[0], codes[1], codes[2],
                                               parent, "information", true, FlagDialogBorder);
    if (!box)
        return -1;
    // The buttons were made with the stock texts of their codes; the caller's texts replace them
    // here.
    box->setButtonText(Ok, button0Text.isEmpty() ? VString("OK") : button0Text);
    if (codes[1])
        box->setButtonText(Cancel, button1Text);
    if (codes[2])
        box->setButtonText(Yes, button2Text);
    // The box may be deleted while its loop runs, for instance along with its parent, so it is
    // deleted here only if it still exists.
    const VLifeGuard guard(box);
    const int result = box->exec();
    if (guard)
        delete box;
    // Turns the code into a position: the first button's 1 becomes 0, the third's 3 becomes 2. A
    // result of 0, as when the box was destroyed during exec, becomes -1, the same as a failed
    // allocation.
    return result - 1;
}

int VMessageBox::information(VWidget* parent, const VString& caption, const VString& text, const VString& button0Text,
                             const VString& button1Text, const VString& button2Text, int defaultButton,
                             int escapeButton)
{
    return textBox(Information, parent, caption, text, button0Text, button1Text, button2Text, defaultButton,
                   escapeButton);
}

int VMessageBox::warning(VWidget* parent, const VString& caption, const VString& text, const VString& button0Text,
                         const VString& button1Text, const VString& button2Text, int defaultButton, int escapeButton)
{
    return textBox(Warning, parent, caption, text, button0Text, button1Text, button2Text, defaultButton, escapeButton);
}

int VMessageBox::critical(VWidget* parent, const VString& caption, const VString& text, const VString& button0Text,
                          const VString& button1Text, const VString& button2Text, int defaultButton, int escapeButton)
{
    return textBox(Critical, parent, caption, text, button0Text, button1Text, button2Text, defaultButton, escapeButton);
}

namespace {

// Treats a null pixmap like a missing icon, so that about moves on to its next candidate.
const VPixmap* usableIcon(const VWidget* widget)
{
    const VPixmap* icon = widget ? widget->icon() : nullptr;
    return icon && !icon->isNull() ? icon : nullptr;
}

} // namespace

void VMessageBox::about(VWidget* parent, const VString& caption, const VString& text)
{
    auto* box = velto_checked_new<VMessageBox>(SourceName, __LINE__, caption, text, Information, Ok | Default, 0, 0,
                                               parent, "simple about box", true, FlagDialogBorder);
    if (!box)
        return;
    // Tries the parent, then its top-level window, then the main widget. If none has an icon, the
    // Information icon given to the constructor stays.
    const VPixmap* icon = usableIcon(parent);
    if (!icon && parent)
        icon = usableIcon(parent->topLevelWidget());
    if (!icon)
        icon = usableIcon(VApplication::mainWidget());
    if (icon)
        box->setIconPixmap(*icon);
    const VLifeGuard guard(box);
    box->exec();
    if (guard)
        delete box;
}

void VMessageBox::aboutVelto(VWidget* parent, const VString& caption)
{
    auto* box = velto_checked_new<VMessageBox>(SourceName, __LINE__, parent, "about velto");
    if (!box)
        return;
    // Only a null caption gets the default title; an empty one is kept as it is.
    box->setCaption(caption.isNull() ? VString("About Velto") : caption);
    box->setText(tr("<h3>About Velto</h3>"
                    "<p>This program uses Velto version 1.0. Velto is a C++ toolkit for graphical user interfaces: "
                    "one set of classes for windows, controls, dialogs, painting and data exchange. Morvane makes "
                    "Velto. It runs on Windows 95, 98, NT and 2000.</p>"
                    "<p>See <tt>https://velto.morvane.example/docs/</tt> for more information.</p>"));

    VImage logo(logoImage);
    const VColorGroup& g = box->palette().active();
    // Text brighter than its background means a dark palette, so the logo gets its other colours.
    if (vGray(g.base().rgb()) < vGray(g.text().rgb())) {
        for (const Recolouring& entry : DarkLogo)
            logo.setColor(entry.index, entry.rgb);
    }
    VPixmap pixmap;
    if (pixmap.convertFromImage(logo))
        box->setIconPixmap(pixmap);

    // This constructor passes Ok without the Default flag, so the button is made the default and
    // given the focus here. It is missing only when the private data could not be made.
    if (VPushButton* ok = box->d ? box->d->pb[0] : nullptr) {
        ok->setAutoDefault(true);
        ok->setFocusPolicy(StrongFocus);
        ok->setDefault(true);
        ok->setFocus();
    }

    const VLifeGuard guard(box);
    box->exec();
    if (guard)
        delete box;
}

// clang-format off
V_META_OBJECT(VMessageBox,
    V_ENUM(Icon, NoIcon, Information, Warning, Critical),
    V_PROPERTY(VString, text, text, setText),
    V_PROPERTY(Icon, icon, iconCode, setIconCode),
    V_PROPERTY(VPixmap, iconPixmap, iconPixmap, setIconPixmap),
    V_PROPERTY(TextFormat, textFormat, textFormatCode, setTextFormatCode),
    V_SLOT(buttonClicked, ()))
// clang-format on
