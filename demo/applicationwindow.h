#ifndef DEMO_APPLICATIONWINDOW_H
#define DEMO_APPLICATIONWINDOW_H

// One document window of the text editor: a File and a Help menu, a tool bar, the editor and a status bar.

#include <vmainwindow.h>

class VMultiLineEdit;
class VPrinter;
class VToolBar;

class ApplicationWindow : public VMainWindow {
    V_OBJECT(ApplicationWindow, VMainWindow)
public:
    ApplicationWindow();
    ~ApplicationWindow() override;

    // Slots
    void newDoc();
    void load();
    void load(const char* fileName);
    void save();
    void saveAs();
    void print();
    void about();
    void aboutVelto();

protected:
    void closeEvent(VCloseEvent* e) override;

private:
    enum class Answer { Save, Cancel, Leave };

    /// Asks what to do with edited text before it would go; Cancel when the text is unchanged never comes.
    Answer askAboutChanges();
    /// True when the text is unchanged, or saved, or the user lets it go.
    bool mayDropText();
    void loadFile(const VString& fileName);
    /// True when \a fileName does not exist yet, or the user agrees to replace it.
    bool mayReplace(const VString& fileName);
    void printDocument();

    VPrinter* printer;
    VMultiLineEdit* editor;
    VToolBar* fileTools;
    VString filename;
};

#endif
