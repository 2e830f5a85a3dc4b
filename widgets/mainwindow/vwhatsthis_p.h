#ifndef VWHATSTHIS_P_H
#define VWHATSTHIS_P_H

// The keeper of "What's This" texts and the mode, shared by the help and its button.

#include <vcursor.h>
#include <vobject.h>
#include <vstring.h>

#include <unordered_map>
#include <unordered_set>

class VSimpleRichText;
class VToolButton;
class VWidget;

/// One widget's help. The provider stays null: no operation sets one.
struct VWhatsThisEntry {
    ~VWhatsThisEntry();
    int count = 1;
    VString text;
};

/// The process-wide keeper of the texts; it filters the application's events while the mode is on, the top-level
/// windows' events for Shift+F1, and the popup's.
class VWhatsThisPrivate : public VObject {
    V_OBJECT(VWhatsThisPrivate, VObject)
public:
    VWhatsThisPrivate();
    ~VWhatsThisPrivate() override;

    static VWhatsThisPrivate* instance();
    static void cleanup();

    void add(VWidget* widget, const VString& text);
    void remove(VWidget* widget);
    void enterMode();
    void leaveMode();
    /// Leaves the mode, showing \a text (unless null) below the global point \a position.
    static void leaveWith(const VString& text, const VPoint& position);
    bool isWaiting() const { return m_waiting; }
    /// Shows \a text for \a widget (may be null) below the global point \a position, through the popup when the
    /// program has it (it has it whenever help can have a text).
    void say(VWidget* widget, const VString& text, const VPoint& position);
    /// The popup itself, behind say().
    void popUp(VWidget* widget, const VString& text, const VPoint& position);
    /// Set by velto_install_whats_this_popup(); null while nothing can give help a text.
    static void (*showPopup)(VWhatsThisPrivate* help, VWidget* widget, const VString& text, const VPoint& position);

    /// The what's-this buttons that exist.
    std::unordered_set<VToolButton*> buttons;
    /// The global object, null until it is first needed.
    static VWhatsThisPrivate* global;

    // Slots
    void cleanupWidget();

protected:
    bool eventFilter(VObject* watched, VEvent* event) override;

private:
    bool filterWaiting(VObject* watched, VEvent* event);
    bool filterInactive(VObject* watched, VEvent* event);
    void watch(VWidget* widget);
    void unwatchIfUnused(VWidget* widget);
    /// The widget's entry, or null.
    VWhatsThisEntry* entryOf(VWidget* widget) const;
    /// Paints the box and \a text, through \a rich when the text is markup.
    void paintPopup(int w, int h, const VString& text, const VSimpleRichText* rich);

    VWidget* m_popup = nullptr;
    std::unordered_map<VWidget*, VWhatsThisEntry*> m_entries;
    std::unordered_set<VWidget*> m_topLevels;
    std::unordered_set<VWidget*> m_watched; // widgets whose destroyed() is connected to cleanupWidget
    bool m_waiting = false;
    VCursor m_cursor;
};

#endif
