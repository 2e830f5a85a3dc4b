// The combo box: its items (held by the drop-down list box), the current item, the edit field of an editable
// combo box with completion and insertion on Return, painting and size. Opening and closing the list and the
// events seen while it is open are in vcombobox_popup.cpp.

#include "vcombobox_p.h"
#include "vmask_p.h"

#include <algorithm>

#include <vapplication.h>
#include <vbitmap.h>
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vlineedit.h>
#include <vlistbox.h>
#include <vpainter.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vtimer.h>

namespace {

constexpr int PixmapGap = 4;
constexpr int MinimumLineHeight = 12;
constexpr int CompactLineHeight = 17;
constexpr int ArrowRoom = 18;
constexpr int DefaultWidthChars = 7;
constexpr int FrameRoom = 10;
// The room the size hint leaves beside the widest item, besides the style's frame and arrow.
constexpr int TextPadding = 8;
// A press that ends sooner than this is a short click.
constexpr int ShortClickMs = 200;
// How far one showMore() step rolls the list out.
constexpr int RollOutStep = 10;

} // namespace

VComboBox::VComboBox(bool readWrite, VWidget* parent, const char* name)
    : VWidget(parent, name, FlagResizeNoErase)
    , d(std::make_unique<VComboBoxPrivate>())
{
    // The list box has no parent, so the destructor must delete it; the timer and the edit field
    // are children of the combo box and go with it.
    d->listBox = new VListBox(nullptr, "in-combo", FlagPopup);
    configureListBox();
    d->moreTimer = new VTimer(this);
    connect(d->moreTimer, SIGNAL(timeout()), this, SLOT(showMore()));
    setFocusPolicy(StrongFocus);
    if (readWrite) {
        d->ed = new VLineEdit(this, "combo edit");
        connect(d->ed, SIGNAL(textChanged(const VString&)), this, SIGNAL(textChanged(const VString&)));
        d->ed->setFrame(false);
        placeEditField();
        // The filter lets the combo box see the field's events first, and the focus proxy sends
        // focus given to the combo box on to the field.
        d->ed->installEventFilter(this);
        setFocusProxy(d->ed);
        connect(d->ed, SIGNAL(returnPressed()), this, SLOT(returnPressed()));
    }
    setBackgroundMode(PaletteButton);
}

VComboBox::~VComboBox() { delete d->listBox; }

// The drop-down list is a pop-up window of its own, outside the combo box's widget tree.
void VComboBox::configureListBox()
{
    VListBox* lb = d->listBox;
    lb->setMouseTracking(true);
    lb->setHScrollBarMode(VScrollView::AlwaysOff);
    // The vertical bar stays off while the list rolls out; showMore() sets it to Auto once the
    // full height is reached.
    lb->setVScrollBarMode(VScrollView::AlwaysOff);
    lb->setFrameStyle(VFrame::Box | VFrame::Plain);
    lb->setLineWidth(1);
    lb->resize(100, 10);
    connect(lb, SIGNAL(selected(int)), this, SLOT(internalActivate(int)));
    connect(lb, SIGNAL(highlighted(int)), this, SLOT(internalHighlight(int)));
}

// ---- Items ----

// An index at or past the end is refused with a warning; insertItem also takes the end itself.
bool VComboBox::checkIndex(const char* method, int index, bool inserting) const
{
    // Negative indexes pass, as n is never below 0, and the callers give them a meaning:
    // insertItem() appends, setCurrentItem() takes the first item.
    const int n = count();
    if (inserting ? index <= n : index < n)
        return true;
    const char* objectName = name("<no name>");
    if (inserting)
        vWarning("VComboBox::%s: (%s) Index %d out of range", method, objectName, index);
    else
        vWarning("VComboBox::%s: (%s) Index %i out of range", method, objectName, index);
    return false;
}

int VComboBox::count() const { return int(d->listBox->count()); }

void VComboBox::insertItem(const VString& text, int index)
{
    if (!checkIndex("insertItem", index, true))
        return;
    if (index < 0)
        index = count();
    d->listBox->insertItem(text, index);
    itemInserted(index);
}

void VComboBox::insertItem(const VPixmap& pixmap, const VString& text, int index)
{
    if (!checkIndex("insertItem", index, true))
        return;
    if (index < 0)
        index = count();
    d->listBox->insertItem(pixmap, text, index);
    itemInserted(index);
}

void VComboBox::itemInserted(int index)
{
    // In an empty list the current index is 0, so the first item inserted becomes the one shown
    // without a call to setCurrentItem().
    if (index != d->current)
        return;
    if (d->ed) {
        if (!showInField(text(d->current)))
            return;
    } else {
        update();
    }
    currentChanged();
}

// The edit field shows \a text and is placed again. False when a slot of textChanged() deleted the combo box.
bool VComboBox::showInField(const VString& text)
{
    const VLifeGuard guard(this);
    d->ed->setText(text);
    if (!guard)
        return false;
    placeEditField();
    return true;
}

void VComboBox::removeItem(int index)
{
    if (!checkIndex("removeItem", index))
        return;
    // The list announces its new current item, and a slot may delete the combo box.
    const VLifeGuard guard(this);
    d->listBox->removeItem(index);
    // A negative index took the first item.
    if (!guard || std::max(index, 0) != d->current)
        return;
    // The current index is kept here, so the field shows the item that moved up. If the last of
    // three items was current, index 2 is no longer below the count of 2 and the field is emptied.
    if (d->ed) {
        if (!showInField(d->current < count() ? text(d->current) : VString("")))
            return;
    } else {
        // Without a field the combo box follows the item the list chose for itself; a negative
        // answer means there is none, and the old index stays.
        const int listCurrent = d->listBox->currentItem();
        if (listCurrent >= 0)
            d->current = listCurrent;
        update();
    }
    currentChanged();
}

void VComboBox::clear()
{
    d->listBox->clear();
    // An empty list also has the current index 0, so 0 alone does not prove that there is an item;
    // readers compare it with count().
    d->current = 0;
    if (d->ed && !showInField(VString("")))
        return;
    currentChanged();
}

void VComboBox::changeItem(const VString& text, int index)
{
    if (!checkIndex("changeItem", index))
        return;
    const VLifeGuard guard(this);
    d->listBox->changeItem(text, index);
    if (!guard || index != d->current)
        return;
    if (d->ed)
        showInField(text);
    else
        update();
}

VString VComboBox::text(int index) const
{
    if (!checkIndex("text", index))
        return VString();
    return d->listBox->text(index);
}

const VPixmap* VComboBox::pixmap(int index) const
{
    if (!checkIndex("pixmap", index))
        return nullptr;
    return d->listBox->pixmap(index);
}

int VComboBox::currentItem() const { return d->current; }

void VComboBox::setCurrentItem(int index)
{
    // A negative index means the first item, as it does to the list box.
    const int target = std::max(index, 0);
    // With an edit field the same index still goes on, because the user may have changed the text
    // and the item's text has to be put back.
    if (target == d->current && !d->ed)
        return;
    if (!checkIndex("setCurrentItem", index))
        return;
    d->current = target;
    if (d->ed && !showInField(d->listBox->text(target)))
        return;
    // The list's own current item is kept in step here only while the list is open; setting it can
    // run slots through the list's signals, hence the guard.
    if (d->poppedUp) {
        const VLifeGuard guard(this);
        d->listBox->setCurrentItem(target);
        if (!guard)
            return;
    }
    currentChanged();
}

VString VComboBox::currentText() const
{
    // For an editable combo box this is what the field holds, which need not be the text of an
    // item.
    if (d->ed)
        return d->ed->text();
    return d->current < count() ? text(d->current) : VString();
}

// The current-change step: the size may follow the new item, and the face shows it.
void VComboBox::currentChanged()
{
    if (d->autoResize)
        adjustSize();
    update();
}

// The item shown on the face, or null when the current index names none.
VListBoxItem* VComboBox::shownItem() const
{
    return d->current >= 0 && d->current < count() ? d->listBox->item(d->current) : nullptr;
}

// ---- Properties ----

bool VComboBox::autoResize() const { return d->autoResize; }

void VComboBox::setAutoResize(bool on)
{
    if (d->autoResize == on)
        return;
    d->autoResize = on;
    if (on)
        adjustSize();
}

int VComboBox::sizeLimit() const { return d->sizeLimit; }

void VComboBox::setSizeLimit(int count) { d->sizeLimit = count; }

int VComboBox::maxCount() const { return d->maxCount; }

void VComboBox::setMaxCount(int count)
{
    // A negative limit counts as 0. Surplus items go from the end: with five items and a limit of
    // 3, index 4 is removed and then index 3.
    count = std::max(count, 0);
    while (this->count() > count)
        removeItem(this->count() - 1);
    d->maxCount = count;
}

VComboBox::Policy VComboBox::insertionPolicy() const { return d->policy; }

void VComboBox::setInsertionPolicy(Policy policy) { d->policy = policy; }

bool VComboBox::autoCompletion() const { return d->useCompletion; }

void VComboBox::setAutoCompletion(bool on)
{
    // Completion needs a field, so without one the setting stays off. Dropping completeNow keeps a
    // key pressed before the change from completing afterwards.
    d->useCompletion = on && d->ed;
    d->completeNow = false;
}

bool VComboBox::duplicatesEnabled() const { return d->duplicatesEnabled; }

void VComboBox::setDuplicatesEnabled(bool on) { d->duplicatesEnabled = on; }

void VComboBox::setValidator(const VValidator* validator)
{
    if (d->ed)
        d->ed->setValidator(validator);
}

void VComboBox::clearValidator()
{
    if (d->ed)
        d->ed->setValidator(nullptr);
}

void VComboBox::clearEdit()
{
    if (d->ed)
        d->ed->clear();
}

void VComboBox::setEditText(const VString& text)
{
    if (!d->ed)
        return;
    placeEditField();
    d->ed->setText(text);
}

VListBox* VComboBox::listBox() const { return d->listBox; }

void VComboBox::setListBox(VListBox* listbox)
{
    if (!listbox || listbox == d->listBox)
        return;
    // Empties the combo box while the old list still exists, which resets the current index and
    // the field. The combo box takes over the new list: it is made a parentless pop-up here and
    // deleted by the destructor or by the next call.
    clear();
    delete d->listBox;
    listbox->reparent(nullptr, FlagPopup, VPoint(0, 0), false);
    d->listBox = listbox;
    configureListBox();
}

// ---- Edit field ----

// The edit field covers the button face, right of the current item's picture when it has one.
void VComboBox::placeEditField()
{
    if (!d->ed)
        return;
    // With the button face starting at 3 and a picture 16 wide, the field starts at 3 + 16 + 4 =
    // 23. A picture at least as wide as the face is not allowed for, and the field then covers the
    // whole face.
    VRect r = style().comboButtonRect(0, 0, width(), height());
    if (count() > 0 || d->current != 0) {
        const VListBoxItem* item = shownItem();
        const VPixmap* pm = item ? item->pixmap() : nullptr;
        if (pm && pm->width() < r.width())
            r.setLeft(r.left() + pm->width() + PixmapGap);
    }
    if (d->ed->geometry() != r)
        d->ed->setGeometry(r);
}

// Return in the edit field: the text goes into the list where the insertion policy says, and is activated.
void VComboBox::returnPressed()
{
    if (!d->ed)
        return;
    // Taken first, because the steps below can put other text into the field, for instance when
    // the last item is removed to make room.
    const VString s = d->ed->text();
    const VLifeGuard guard(this);
    // Nothing may be stored, so just the text is announced; there is no index to go with it.
    if (d->policy == NoInsertion || d->maxCount <= 0) {
        activated(s);
        return;
    }
    // Without an item to change (an empty list), AtCurrent puts the text at the end as AtBottom does.
    if (d->policy == AtCurrent && d->current < count()) {
        // Pressing Return on an unchanged text skips the change and still activates the item,
        // first by index and then by text.
        if (s != text(d->current)) {
            changeItem(s, d->current);
            if (!guard)
                return;
        }
        activated(d->current);
        if (guard)
            activated(s);
        return;
    }
    int target = 0;
    switch (d->policy) {
    case AtTop:
        target = 0;
        break;
    case AtBottom:
    case AtCurrent:
        target = count();
        break;
    case AfterCurrent:
        target = d->current + 1;
        break;
    // This is the remaining policy, BeforeCurrent: the new item takes the current index and pushes
    // the current item down.
    default:
        target = d->current;
        break;
    }
    // With four items and item 1 current, AtTop gives 0, AtBottom 4, AfterCurrent 2 and
    // BeforeCurrent 1. In an empty list AfterCurrent gives 1, which is cut to 0 so that
    // insertItem() accepts it.
    target = std::clamp(target, 0, count());
    // A text already in the list is only made current, so a full list loses an item only for a new text.
    int existing = -1;
    if (!d->duplicatesEnabled) {
        int k = 0;
        for (VListBoxItem* i = d->listBox->firstItem(); i; i = i->next(), ++k) {
            if (i->text() == s) {
                existing = k;
                break;
            }
        }
    }
    if (existing >= 0) {
        target = existing;
    } else {
        // A full list gives up its last item. With a limit of 3 and three items, AtBottom aimed at
        // 3; after the removal two are left, so the target drops to 2 and the new item becomes the
        // last.
        if (count() >= d->maxCount) {
            removeItem(count() - 1);
            if (!guard)
                return;
            target = std::min(target, count());
        }
        insertItem(s, target);
        if (!guard)
            return;
    }
    setCurrentItem(target);
    if (!guard)
        return;
    activated(target);
    if (guard)
        activated(s);
}

// Completes the edit text to the shortest item text that starts with it, the added part selected.
void VComboBox::complete()
{
    // With "ap" typed and the items "apricot" and "apple", the shorter "apple" wins; the cursor
    // stays at 2 and characters 2 to 5 are selected, so the next key typed replaces them. Of two
    // equally short matches the first is kept, and the comparison is by exact characters.
    const VString typed = d->ed->text();
    const VListBoxItem* best = nullptr;
    for (const VListBoxItem* i = d->listBox->firstItem(); i; i = i->next()) {
        const VString t = i->text();
        if (t.left(typed.length()) == typed && (!best || t.length() < best->text().length()))
            best = i;
    }
    if (!best)
        return;
    const VString completed = best->text();
    d->ed->validateAndSet(completed, int(typed.length()), int(completed.length()), int(typed.length()));
}

// Gives the combo box the first try at a key and leaves the rest to the field; true means that the
// field does not get the event. Completion cannot run on the key press itself, since the character
// is not in the text yet. The press therefore records the cursor, and a later event seen here
// completes once the text has grown.
bool VComboBox::filterEditEvent(VEvent* event)
{
    switch (event->type()) {
    case VEvent::KeyPress: {
        auto* key = static_cast<VKeyEvent*>(event);
        const VLifeGuard guard(this);
        keyPressEvent(key);
        if (!guard)
            return true;
        if (key->isAccepted()) {
            d->completeNow = false;
            return true;
        }
        // The edit field handles the key; it starts out accepted, as every key event does.
        key->accept();
        // End moves the cursor forward to the end of the text without typing anything, which would
        // look like typing to the test below.
        if (key->key() != Key_End) {
            d->completeNow = true;
            d->completeAt = d->ed->cursorPosition();
        }
        return false;
    }
    case VEvent::KeyRelease: {
        auto* key = static_cast<VKeyEvent*>(event);
        // A completion not done by the time a key is released is dropped.
        d->completeNow = false;
        keyReleaseEvent(key);
        if (key->isAccepted())
            return true;
        key->accept();
        return false;
    }
    case VEvent::FocusIn:
    case VEvent::FocusOut:
        d->completeNow = false;
        update();
        return false;
    default:
        break;
    }
    if (d->useCompletion && d->completeNow) {
        const VString t = d->ed->text();
        const int cursor = d->ed->cursorPosition();
        // Typing at the end moves the cursor past the recorded place, say from 1 to 2 in a text
        // now 2 long. Backspace moves it back and typing in the middle leaves it short of the end,
        // so neither completes.
        if (!t.isNull() && cursor > d->completeAt && cursor == int(t.length())) {
            d->completeNow = false;
            // completeNow is cleared before this call, because setting the text can send further
            // events through this filter.
            complete();
        }
    }
    return false;
}

bool VComboBox::eventFilter(VObject* watched, VEvent* event)
{
    if (d->ed && watched == d->ed)
        return filterEditEvent(event);
    if (watched == d->listBox || watched == d->listBox->viewport())
        return filterListBoxEvent(watched, event);
    return VWidget::eventFilter(watched, event);
}

// ---- Signals from the list ----

void VComboBox::internalHighlight(int index)
{
    const VLifeGuard guard(this);
    highlighted(index);
    if (!guard)
        return;
    // The text is read after the first signal, so it is the one the item has once the slots have
    // run. An item without text, such as a bare picture, is announced by index alone.
    const VString t = d->listBox->text(index);
    if (!t.isNull())
        highlighted(t);
}

void VComboBox::internalActivate(int index)
{
    if (index != d->current) {
        d->current = index;
        currentChanged();
    }
    const VLifeGuard guard(this);
    // The list is closed and the field updated before activated() goes out, so slots find the
    // combo box in its final state.
    popDownListBox();
    if (!guard)
        return;
    d->poppedUp = false;
    const VString t = d->listBox->text(index);
    if (d->ed && !showInField(t))
        return;
    activated(index);
    if (guard)
        activated(t);
}

void VComboBox::internalClickTimeout() { d->shortClick = false; }

// One roll-out step of the list towards its target height.
void VComboBox::showMore()
{
    VListBox* lb = d->listBox;
    // From a height of 10 towards 35 the steps are 20, 30 and 35. The last step is cut to the
    // target, which turns the scroll bar on and stops the timer.
    const int h = std::min(lb->height() + RollOutStep, d->rollOutHeight);
    if (h > lb->height())
        lb->resize(lb->width(), h);
    if (h >= d->rollOutHeight) {
        lb->setVScrollBarMode(VScrollView::Auto);
        d->moreTimer->stop();
    }
}

// ---- Look and size ----

void VComboBox::setEnabled(bool enable) { VWidget::setEnabled(enable); }

void VComboBox::setBackgroundColor(const VColor& color) { VWidget::setBackgroundColor(color); }

void VComboBox::setPalette(const VPalette& palette)
{
    VWidget::setPalette(palette);
    // The list box has no parent to take the palette from, so it must be handed on here; setFont()
    // does the same for the font.
    d->listBox->setPalette(palette);
}

void VComboBox::setFont(const VFont& font)
{
    VWidget::setFont(font);
    d->listBox->setFont(font);
    if (d->ed)
        d->ed->setFont(font);
    if (d->autoResize)
        adjustSize();
}

VSize VComboBox::sizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    // An empty combo box is sized for seven letters x; one with items starts from the arrow's room
    // and grows to the widest item.
    int w = count() > 0 ? ArrowRoom : DefaultWidthChars * fm.width('x') + ArrowRoom;
    int h = std::max(MinimumLineHeight, fm.lineSpacing() + 2);
    for (const VListBoxItem* i = d->listBox->firstItem(); i; i = i->next()) {
        w = std::max(w, i->width(d->listBox));
        h = std::max(h, i->height(d->listBox));
    }
    const VWidget* parent = parentWidget();
    // These cases get the compact height whatever the items need. In WindowsStyle, a font with
    // line spacing 13 gives 15, which is within 17, so the line becomes 12 and the hint 12 + 10 =
    // 22.
    if ((h <= CompactLineHeight && style().guiStyle() == WindowsStyle) || (parent && parent->inherits("VToolBar")) ||
        (parent && parent->inherits("VDialog") && d->ed))
        h = MinimumLineHeight;
    h += FrameRoom;
    // What the style keeps around the text of a box that wide is its frame and arrow.
    const int boxWidth = w + TextPadding;
    // With w at 60 the box is 68 wide; if the style leaves 46 of that for the text, the frame and
    // arrow take 22 and the hint is 90.
    const int chrome = boxWidth - style().comboButtonRect(0, 0, boxWidth, h).width();
    return VSize(boxWidth + chrome, h);
}

VSizePolicy VComboBox::sizePolicy() const { return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed); }

void VComboBox::resizeEvent(VResizeEvent* event)
{
    placeEditField();
    VWidget::resizeEvent(event);
}

void VComboBox::styleChange(VStyle& oldStyle)
{
    placeEditField();
    VWidget::styleChange(oldStyle);
}

void VComboBox::focusInEvent(VFocusEvent* event) { VWidget::focusInEvent(event); }

void VComboBox::paintEvent(VPaintEvent*)
{
    VPainter p(this);
    const VColorGroup& g = colorGroup();
    // Too small for a frame, an arrow and an item, so a plain panel is all that is drawn.
    if (width() <= 4 || height() <= 4) {
        vDrawShadePanel(&p, rect(), g, false, 2, &g.brush(VColorGroup::Button));
        return;
    }
    VStyle& s = style();
    const VRect r = s.comboButtonRect(0, 0, width(), height());
    VListBoxItem* item = shownItem();
    const VPixmap* pm = item ? item->pixmap() : nullptr;
    const auto drawPixmapStrip = [&] {
        if (!pm || pm->isNull())
            return;
        // Fills the part of the face that placeEditField() leaves free beside the field, the
        // picture's width plus the gap, in the field's base colour. The picture is centred in
        // height: 16 in a face of 20 starts 2 below the top.
        p.fillRect(r.left(), r.top(), pm->width() + PixmapGap, r.height(), g.brush(VColorGroup::Base));
        p.drawPixmap(r.left() + 2, r.top() + (r.height() - pm->height()) / 2, *pm);
    };
    s.drawComboButton(&p, 0, 0, width(), height(), g, d->arrowDown, d->ed != nullptr, isEnabled(), nullptr);

    if (s.guiStyle() == MotifStyle) {
        if (hasFocus())
            s.drawFocusRect(&p, s.comboButtonFocusRect(0, 0, width(), height()), g, &g.button());
        if (!d->ed) {
            if (item) {
                p.setClipRect(r);
                p.setPen(g.foreground());
                // Centres the item in height: with a face from 3 to 22 and an item 14 high, it
                // starts at 3 + (22 - 3 - 14 + 1) / 2 = 6. The clip set before keeps a taller item
                // inside the face.
                p.translate(r.left(), r.top() + (r.bottom() - r.top() - item->height(d->listBox) + 1) / 2);
                item->paint(&p);
            }
        } else {
            drawPixmapStrip();
        }
        return;
    }

    if (hasFocus()) {
        if (!d->ed)
            p.fillRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2, g.brush(VColorGroup::Highlight));
        s.drawFocusRect(&p, s.comboButtonFocusRect(0, 0, width(), height()), g, &g.highlight());
    }
    if (d->ed) {
        drawPixmapStrip();
        return;
    }
    p.setClipRect(r.left() + 2, r.top() + 1, r.width() - 4, r.height() - 2);
    // The focused face was filled with the highlight colour above, so the item needs the matching
    // text colour to be readable.
    if (hasFocus()) {
        p.setPen(g.highlightedText());
        p.setBackgroundColor(g.highlight());
    } else {
        p.setPen(g.text());
        p.setBackgroundColor(g.background());
    }
    if (item) {
        p.translate(r.left() + 2, r.top() + 1 + (r.height() - 2 - item->height(d->listBox)) / 2);
        item->paint(&p);
    }
}

void VComboBox::updateMask()
{
    velto_paint_mask(this, [this](VPainter& p) { style().drawComboButtonMask(&p, 0, 0, width(), height()); });
}

// ---- Mouse and keys on the combo box ----

void VComboBox::mousePressEvent(VMouseEvent* event)
{
    // The click that closed the list landed here: it must not open the list again.
    if (d->discardNextPress) {
        d->discardNextPress = false;
        return;
    }
    if (count() == 0)
        return;
    d->arrowPressed = false;
    // In WindowsStyle the list opens on a press anywhere, but the arrow is drawn pressed only if
    // the press hit it.
    if (style().guiStyle() == WindowsStyle) {
        popup();
        if (inArrowArea(event->pos())) {
            d->arrowPressed = true;
            setArrowDown(true);
        }
        return;
    }
    popup();
    VTimer::singleShot(ShortClickMs, this, SLOT(internalClickTimeout()));
    // The flag holds for 200 ms after the press, until internalClickTimeout() clears it, so a
    // quick click can be told from a press held to drag through the list.
    d->shortClick = true;
}

void VComboBox::keyPressEvent(VKeyEvent* event)
{
    const int key = event->key();
    const int state = event->state();
    // Space opens the list only without an edit field, where it would otherwise be a character to
    // type.
    if ((key == Key_F4 && state == 0) || (key == Key_Down && (state & AltButton)) || (!d->ed && key == Key_Space)) {
        if (count() > 0)
            popup();
        return;
    }
    if ((key != Key_Up && key != Key_Down) || count() == 0) {
        // An ignored key tells filterEditEvent() to let the edit field have it; the keys handled
        // here stay accepted and do not reach the field.
        event->ignore();
        return;
    }
    // The arrows wrap around. With four items, Up from 0 goes to 3 and Down from 3 goes to 0; an
    // index outside the list lands on the last item with Up and on the first or last end with a
    // wrap.
    int c = d->current;
    if (key == Key_Up)
        c = c <= 0 || c >= count() ? count() - 1 : c - 1;
    else
        c = c + 1 >= count() || c < 0 ? 0 : c + 1;
    const VLifeGuard guard(this);
    setCurrentItem(c);
    if (!guard)
        return;
    const VString t = d->listBox->text(c);
    if (!t.isNull()) {
        activated(t);
        if (!guard)
            return;
    }
    // The arrow keys choose at once without opening the list, so both the highlight and the
    // activation are announced, with the guard tested between signals.
    highlighted(c);
    if (guard)
        activated(c);
}

// clang-format off
V_META_OBJECT(VComboBox,
    V_SLOT(clearValidator, ()),
    V_SLOT(clearEdit, ()),
    V_SLOT(setEditText, (const VString&)),
    V_SLOT(internalActivate, (int)),
    V_SLOT(internalHighlight, (int)),
    V_SLOT(internalClickTimeout, ()),
    V_SLOT(returnPressed, ()),
    V_SLOT(showMore, ()),
    V_SIGNAL(activated, (int)),
    V_SIGNAL(highlighted, (int)),
    V_SIGNAL(activated, (const VString&)),
    V_SIGNAL(highlighted, (const VString&)),
    V_SIGNAL(textChanged, (const VString&)),
    V_PROPERTY(int, count, count),
    V_PROPERTY(VString, currentText, currentText),
    V_PROPERTY(int, currentItem, currentItem, setCurrentItem),
    V_PROPERTY(bool, autoResize, autoResize, setAutoResize),
    V_PROPERTY(int, sizeLimit, sizeLimit, setSizeLimit),
    V_PROPERTY(int, maxCount, maxCount, setMaxCount),
    V_PROPERTY(Policy, insertionPolicy, insertionPolicy, setInsertionPolicy),
    V_PROPERTY(bool, autoCompletion, autoCompletion, setAutoCompletion),
    V_PROPERTY(bool, duplicatesEnabled, duplicatesEnabled, setDuplicatesEnabled),
    V_ENUM(Policy, NoInsertion, AtTop, AtCurrent, AtBottom, AfterCurrent, BeforeCurrent))
// clang-format on
