#ifndef VACCEL_H
#define VACCEL_H

/// VAccel: a table of keyboard accelerators. It belongs to a widget and watches the widget's top-level window:
/// a key press there that matches an enabled item, while the widget is visible, emits the item's own signal when
/// connectItem gave it one, else activated(id), and the key press goes no further.
///
///     VAccel* accel = new VAccel(window);
///     accel->connectItem(accel->insertItem(AccelControl | Key_N), document, SLOT(newDocument()));
///
/// Keys combine a key code (vkeycode.h) with AccelShift, AccelControl and AccelAlt; a key with AccelUnicode holds
/// a character instead, matched with or without the letter's case (see shortcutKey).

#include <vkeycode.h>
#include <vobject.h>
#include <vstring.h>

#include <memory>

class VWidget;

class VAccel : public VObject {
    V_OBJECT(VAccel, VObject)
public:
    /// An accelerator table that is a child of \a parent and watches its top-level window. Without a parent it
    /// warns and never sees a key.
    explicit VAccel(VWidget* parent, const char* name = nullptr);
    /// The same, watching \a watch's window, as a child of \a parent.
    VAccel(VWidget* watch, VObject* parent, const char* name = nullptr);
    ~VAccel() override;

    bool isEnabled() const;
    /// A disabled table lets every key through.
    void setEnabled(bool enable);

    /// Adds an item for \a key, enabled, in front of the others (so that it wins over an older item of the same
    /// key). With \a id -1 the item takes the next automatic id: -2, -3 and so on. Returns the id.
    int insertItem(int key, int id = -1);
    void clear();
    /// The key of the item \a id, or 0.
    int itemKey(int id);
    /// A disabled item lets its key through.
    void setItemEnabled(int id, bool enable);
    /// Makes activating the item \a id call \a member of \a receiver in place of activated(id). False when no
    /// item has that id or the connection fails.
    bool connectItem(int id, const VObject* receiver, const char* member);

    /// The text shown for the item \a id in "What's This" mode; nothing when no item has that id.
    void setWhatsThisText(int id, const VString& text);
    /// True: items act normally in "What's This" mode. False (the default): a key of the table ends the mode,
    /// showing the item's "What's This" text.
    void setIgnoreWhatsThisMode(bool ignore);

    /// The accelerator of a label's mnemonic: Alt and the upper-case character after the first single '&', with
    /// AccelUnicode ("&Open" gives 0x1080004f); 0 when there is none or it is a blank.
    static int shortcutKey(const VString& label);
    /// The readable text of \a key, as menus show it: "Ctrl+N", "Ctrl+Shift+Del", "F1".
    static VString keyToText(int key);

    bool eventFilter(VObject* watched, VEvent* event) override;

    // Signals
    void activated(int id);

private:
    struct Private;
    void watchWindow();
    void storeWhatsThisText(int id, const VString& text);
    std::unique_ptr<Private> d;
};

#endif
