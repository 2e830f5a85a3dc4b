#ifndef VAPPLICATION_H
#define VAPPLICATION_H

/// VApplication: the one application object of a program. It starts the Windows platform layer, takes the
/// toolkit's options out of the command line, owns the style, the application palette and font and the desktop
/// widget, delivers every event (notify) and runs the event loop over Windows messages, timers and posted events.
/// Nearly everything is static and works on the one instance; `velto_app` points to it.
///
///     int main(int argc, char** argv)
///     {
///         VApplication app(argc, argv);
///         ...
///         VObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
///         return app.exec();
///     }

#include <vmain.h>
#include <vobject.h>
#include <vpostroutine.h>
#include <vstring.h>
#include <vwindowdefs.h>

class VClipboard;
class VCursor;
class VEvent;
class VFont;
class VPalette;
class VPoint;
class VSessionManager;
class VStyle;
class VWidget;
template <typename T>
class VList;
struct tagMSG;

class VApplication : public VObject {
    V_OBJECT(VApplication, VObject)
public:
    /// Starts the platform, removes the toolkit's options from \a argv (lowering \a argc): "-style=windows",
    /// "-style=motif", "-style=platinum", "-style=cde", "-style" NAME, "-session" ID, and the ignored "-vdebug"
    /// and "-vdevel"; installs the style and creates the session manager. A second application object is
    /// reported with a warning and becomes the application all the same.
    VApplication(int& argc, char** argv);
    /// Deletes the desktop widget, destroys the windows of the remaining top-level widgets, releases palettes,
    /// fonts, style and cursors, runs the clean-up routines (the last registered first) and stops the platform.
    ~VApplication() override;

    /// The arguments left after the toolkit's options were taken out.
    int argc() const { return m_argc; }
    char** argv() const { return m_argv; }

    // ---- Look ----

    /// The application style. Only valid once the application has been constructed.
    static VStyle& style();
    /// Installs \a style, which the application then owns, and deletes the old one after telling every polished
    /// widget. Installing the current style again, or a null one, does nothing.
    static void setStyle(VStyle* style);
    /// 0: colours are allocated normally.
    static int colorSpec() { return 0; }

    /// The palette registered for \a widget's class (or a class it inherits), else the application palette.
    static VPalette palette(const VWidget* widget = nullptr);
    /// Sets the application palette, or with \a className the palette of that class and its subclasses. With
    /// \a informWidgets the widgets concerned receive an application-palette-change event.
    static void setPalette(const VPalette& palette, bool informWidgets = false, const char* className = nullptr);
    /// The font registered for \a widget's class (or a class it inherits), else the application font.
    static VFont font(const VWidget* widget = nullptr);
    static void setFont(const VFont& font, bool informWidgets = false, const char* className = nullptr);

    // ---- Widgets ----

    /// A new list, owned by the caller, of every top-level widget.
    static VList<VWidget>* topLevelWidgets();
    /// The desktop widget, made on first use; its geometry is the screen.
    static VWidget* desktop();
    /// The widget whose window is at the screen point, or null when that is no toolkit window; with
    /// \a child, the toolkit child window at the point.
    static VWidget* widgetAt(int x, int y, bool child = false);
    static VWidget* widgetAt(const VPoint& position, bool child = false);
    /// The widget that has the keyboard focus, or null (none while the application is inactive).
    static VWidget* focusWidget();
    /// The active top-level widget, or null.
    static VWidget* activeWindow();
    /// Makes \a widget's top-level widget the active window, sending deactivation and activation events.
    static void setActiveWindow(VWidget* widget);
    /// The innermost modal widget shown, or null.
    static VWidget* activeModalWidget();
    /// The popup opened last and still open, or null.
    static VWidget* activePopupWidget();
    static VWidget* mainWidget();
    /// The main widget; closing it quits the application.
    virtual void setMainWidget(VWidget* widget);
    /// Lets the application style polish \a widget.
    virtual void polish(VWidget* widget);
    /// Closes the visible top-level windows one after another, stopping at the first that refuses.
    void closeAllWindows();
    /// The application's clipboard, made on first use and deleted when the application ends.
    static VClipboard* clipboard();

    // ---- Cursors and mouse ----

    /// Shows \a cursor over every window of the application until restoreOverrideCursor; with \a replace it
    /// takes the place of the current override cursor, else it is pushed on a stack.
    static void setOverrideCursor(const VCursor& cursor, bool replace = false);
    static void restoreOverrideCursor();
    /// The current override cursor, or null.
    static VCursor* overrideCursor();
    /// Counts requests for mouse moves without a pressed button in every widget: true adds one, false removes one.
    static void setGlobalMouseTracking(bool enable);
    static bool hasGlobalMouseTracking();

    // ---- The event loop ----

    /// Runs the event loop until exit or quit; the code given to exit.
    int exec();
    /// Handles the waiting events for at most \a maxTime milliseconds, and at least one message when one waits.
    void processEvents(int maxTime);
    void processEvents();
    /// One turn of the loop: the posted events, then one Windows message, waiting for one when \a canWait. False
    /// when no message was handled (or the loop is to end).
    bool processNextEvent(bool canWait);
    /// Runs a nested event loop until exitLoop ends it, or exit ends every loop. Always 0.
    int enterLoop();
    /// Ends the innermost running loop after its current turn.
    void exitLoop();
    /// Ends the loop that runs at nesting level \a level (loopLevel() inside it): at once when it is the innermost,
    /// else as soon as the loops inside it have returned. Nothing for a level that does not run.
    void exitLoop(int level);
    /// How many event loops run now: 0 outside exec, 1 in it, more in nested loops.
    static int loopLevel();
    /// Ends every running loop, and makes exec return \a code. Only the first call until the next exec counts.
    static void exit(int code = 0);

    /// Delivers \a event to \a receiver at once: the application's event filters first, then the receiver's
    /// event(). Nothing is delivered once the application is closing down.
    virtual bool notify(VObject* receiver, VEvent* event);
    /// Queues \a event, a heap event that the queue then owns, for \a receiver. Paint, move, resize and layout-hint
    /// events posted to one receiver are merged into one when delivered.
    static void postEvent(VObject* receiver, VEvent* event);
    /// Delivers the posted events, oldest first.
    static void sendPostedEvents();
    /// Delivers now the events of type \a type posted to \a receiver, merged where that type merges.
    static void sendPostedEvents(VObject* receiver, int type);
    /// Deletes every event posted to \a receiver.
    static void removePostedEvents(VObject* receiver);
    /// Takes \a event out of the queue without deleting it (its destructor calls this).
    static void removePostedEvent(VEvent* event);

    // ---- Windows ----

    /// Sees every Windows message for a toolkit window first; true consumes it. The base gives false.
    virtual bool winEventFilter(tagMSG* message);
    /// Called when Windows activates (\a gotFocus) or deactivates the top-level window of \a widget.
    void winFocus(VWidget* widget, bool gotFocus);
    /// The Windows version: 1 Win32s, 2 Windows 95, 3 Windows 98, 16 NT before 5, 32 NT 5 and later.
    static int windowsVersion();

    // ---- Session ----

    /// Asked when the session ends: sends a close event to each visible top-level window and cancels the end at
    /// the first refusal. Nothing is hidden or deleted.
    virtual void commitData(VSessionManager& manager);
    /// Does nothing here.
    virtual void saveState(VSessionManager& manager);
    /// True when "-session" gave an identifier.
    bool isSessionRestored() const { return m_sessionRestored; }
    VString sessionId() const { return m_sessionId; }

    // ---- Settings ----

    /// \a key as Latin-1 text; the null string for a null key. The context is not used.
    VString translate(const char* context, const char* key) const;
    /// True from the start of the destructor on.
    static bool closingDown();
    static void beep();
    /// Milliseconds of a full caret blink; 0 when the desktop does not blink the caret.
    static int cursorFlashTime();
    static int doubleClickInterval();
    /// Lines scrolled per wheel notch.
    static int wheelScrollLines();
    /// Milliseconds a press waits before it turns into a drag.
    static int startDragTime();
    /// Pixels (Manhattan length) a press moves before it turns into a drag.
    static int startDragDistance();
    /// Whether the desktop's colours and fonts are used: always true.
    static bool desktopSettingsAware();

    // Signals
    void lastWindowClosed();
    void aboutToQuit();
    void guiThreadAwake();

    // Slots
    /// exit(0).
    void quit();

    /// The kernel's own access to the application and its widgets; not for programs.
    struct Internal;

private:
    friend class VWidget;
    /// Called by VWidget when a popup is shown and hidden.
    static void openPopup(VWidget* popup);
    static void closePopup(VWidget* popup);

    void processCommandLine(int& argc, char** argv);
    void initialize(int argc, char** argv);

    int m_argc = 0;
    char** m_argv = nullptr;
    bool m_quit = false;
    int m_returnCode = 0;
    VSessionManager* m_sessionManager = nullptr;
    VString m_sessionId;
    bool m_sessionRestored = false;
};

/// The one application object, or null before it is made and after it is destroyed.
extern VApplication* velto_app;

#endif
