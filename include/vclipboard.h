#ifndef VCLIPBOARD_H
#define VCLIPBOARD_H

/// VClipboard: the Windows clipboard seen as MIME sources, reached through VApplication::clipboard().
///
///     VApplication::clipboard()->setText(selectedText());
///     const VString pasted = VApplication::clipboard()->text();
///
/// setData announces every Windows format the source can be turned into and renders each only when a program
/// asks for it; whatever has not been asked for yet is rendered when the application ends, so the data
/// outlives it.

#include <vobject.h>

class VMimeSource;
class VString;

class VClipboard : public VObject {
    V_OBJECT(VClipboard, VObject)
public:
    /// A source that reads what is on the clipboard now, whoever put it there; the clipboard owns it.
    VMimeSource* data() const;
    /// Puts \a source on the clipboard; the clipboard owns it from now on (and deletes it at once when the
    /// clipboard cannot be opened).
    void setData(VMimeSource* source);
    /// The clipboard's text, or the null string when it holds none.
    VString text() const;
    void setText(const VString& text);

    // Signals
    /// The clipboard changed (reported only once something is connected to this signal).
    void dataChanged();

protected:
    bool event(VEvent* event) override;
    void connectNotify(const char* signal) override;

private:
    friend class VApplication;
    VClipboard(VObject* parent = nullptr, const char* name = nullptr);
    ~VClipboard() override;
    static void cleanup();

    // Slots
    void ownerDestroyed();
};

#endif
