#include "applicationwindow.h"

#include "pictures.h"
#include "textfile.h"

#include <vapplication.h>
#include <vfile.h>
#include <vfiledialog.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vkeycode.h>
#include <vmenubar.h>
#include <vmessagebox.h>
#include <vmime.h>
#include <vmultilineedit.h>
#include <vpainter.h>
#include <vpaintdevice.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vprinter.h>
#include <vstatusbar.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>
#include <vwhatsthis.h>

// clang-format off
V_META_OBJECT(ApplicationWindow,
    V_SLOT(newDoc, ()),
    V_SLOT(load, ()),
    V_SLOT(load, (const char*)),
    V_SLOT(save, ()),
    V_SLOT(saveAs, ()),
    V_SLOT(print, ()),
    V_SLOT(about, ()),
    V_SLOT(aboutVelto, ()))
// clang-format on

namespace {

const char* const openText =
    "<img source=\"fileopen\"> Click this button to open a <em>new file</em>. <br><br>You can also select the "
    "<b>Open command</b> from the File menu.";
const char* const saveText =
    "Click this button to save the file you are editing.  You will be prompted for a file name.\n\nYou can also "
    "select the Save command from the File menu.\n\nNote that implementing this function is left as an exercise "
    "for the reader.";
const char* const printText =
    "Click this button to print the file you are editing.\n\nYou can also select the Print command from the File "
    "menu.";
const char* const boxCaption = "Velto Application Example";

constexpr int MessageTime = 2000;
constexpr int PageMargin = 10;

} // namespace

ApplicationWindow::ApplicationWindow()
    : VMainWindow(nullptr, "example application main window", FlagDestructiveClose)
    , printer(new VPrinter)
{
    const VPixmap openIcon(openPicture), saveIcon(savePicture), printIcon(printPicture);

    fileTools = new VToolBar(this, "file operations");
    fileTools->setLabel(tr("File Operations"));
    VToolButton* fileOpen =
        new VToolButton(openIcon, "Open File", VString(), this, SLOT(load()), fileTools, "open file");
    VToolButton* fileSave =
        new VToolButton(saveIcon, "Save File", VString(), this, SLOT(save()), fileTools, "save file");
    VToolButton* filePrint =
        new VToolButton(printIcon, "Print File", VString(), this, SLOT(print()), fileTools, "print file");
    VWhatsThis::whatsThisButton(fileTools);
    VWhatsThis::add(fileOpen, openText);
    // The open button's help text shows the open picture under this name.
    VMimeSourceFactory::defaultFactory()->setPixmap("fileopen", openIcon);
    VWhatsThis::add(fileSave, saveText);
    VWhatsThis::add(filePrint, printText);

    VPopupMenu* file = new VPopupMenu(this);
    menuBar()->insertItem("&File", file);
    file->insertItem("&New", this, SLOT(newDoc()), AccelControl | Key_N);
    int id = file->insertItem(VIconSet(openIcon), "&Open", this, SLOT(load()), AccelControl | Key_O);
    file->setWhatsThis(id, openText);
    id = file->insertItem(VIconSet(saveIcon), "&Save", this, SLOT(save()), AccelControl | Key_S);
    file->setWhatsThis(id, saveText);
    id = file->insertItem("Save &as...", this, SLOT(saveAs()));
    file->setWhatsThis(id, saveText);
    file->insertSeparator();
    id = file->insertItem(VIconSet(printIcon), "&Print", this, SLOT(print()), AccelControl | Key_P);
    file->setWhatsThis(id, printText);
    file->insertSeparator();
    file->insertItem("&Close", this, SLOT(close()), AccelControl | Key_W);
    file->insertItem("&Quit", velto_app, SLOT(closeAllWindows()), AccelControl | Key_Q);

    menuBar()->insertSeparator();
    VPopupMenu* help = new VPopupMenu(this);
    menuBar()->insertItem("&Help", help);
    help->insertItem("&About", this, SLOT(about()), Key_F1);
    help->insertItem("About &Velto", this, SLOT(aboutVelto()));
    help->insertSeparator();
    help->insertItem("What's &This", this, SLOT(whatsThis()), AccelShift | Key_F1);

    editor = new VMultiLineEdit(this, "editor");
    editor->setFocus();
    setCentralWidget(editor);
    statusBar()->message("Ready", MessageTime);
    resize(450, 600);
}

ApplicationWindow::~ApplicationWindow() { delete printer; }

void ApplicationWindow::newDoc()
{
    ApplicationWindow* window = new ApplicationWindow;
    window->show();
}

ApplicationWindow::Answer ApplicationWindow::askAboutChanges()
{
    // Quit asks each window in turn, most of them hidden behind others: the window whose text is at stake comes to
    // the front first, so that the answer is given about the document the user sees.
    if (isMinimized())
        showNormal();
    raise();
    setActiveWindow();
    switch (VMessageBox::information(this, boxCaption, "The document has been changed since the last save.", "Save Now",
                                     "Cancel", "Leave Anyway", 0, 1)) {
    case 0:
        return Answer::Save;
    case 2:
        return Answer::Leave;
    default:
        return Answer::Cancel;
    }
}

bool ApplicationWindow::mayDropText()
{
    if (!editor->edited())
        return true;
    switch (askAboutChanges()) {
    case Answer::Save:
        save();
        // A failed save or a cancelled Save As keeps the text, and the window with it.
        return !editor->edited();
    case Answer::Leave:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void ApplicationWindow::load()
{
    if (!mayDropText())
        return;
    const VString fileName = VFileDialog::getOpenFileName(VString(), VString(), this);
    if (fileName.isEmpty())
        statusBar()->message("Loading aborted", MessageTime);
    else
        loadFile(fileName);
}

void ApplicationWindow::load(const char* fileName) { loadFile(VString::fromLatin1(fileName)); }

void ApplicationWindow::loadFile(const VString& fileName)
{
    VFile f(fileName);
    // The text shown stays; only the user learns that the file did not open (a missing file, or on Windows 95
    // and 98 a name that the ANSI code page cannot spell).
    if (!f.open(IoModeRead)) {
        statusBar()->message(VString("Could not read %1").arg(fileName), MessageTime);
        return;
    }
    editor->setAutoUpdate(false);
    editor->clear();
    const TextLines read = readTextLines(f);
    for (const VString& line : read.lines)
        editor->append(line);
    f.close();
    editor->setAutoUpdate(true);
    editor->repaint(0, 0, editor->width(), editor->height(), true);
    // What was read before a failure is not the file: it stays edited text, so that nothing takes it for the file
    // and closing the window asks about it.
    editor->setEdited(!read.complete);
    // The next Save asks for a name, so that another file's text never lands under this one's.
    filename = VString();
    setCaption(fileName);
    if (read.complete)
        statusBar()->message(VString("Loaded document %1").arg(fileName), MessageTime);
    else
        statusBar()->message(VString("Could not read all of %1").arg(fileName), MessageTime);
}

void ApplicationWindow::save()
{
    if (filename.isEmpty()) {
        saveAs();
        return;
    }
    if (!writeTextFile(filename, editor->text())) {
        statusBar()->message(VString("Could not write to %1").arg(filename), MessageTime);
        return;
    }
    editor->setEdited(false);
    setCaption(filename);
    statusBar()->message(VString("File %1 saved").arg(filename), MessageTime);
}

void ApplicationWindow::saveAs()
{
    const VString fileName = VFileDialog::getSaveFileName(VString(), VString(), this);
    if (fileName.isEmpty() || !mayReplace(fileName)) {
        statusBar()->message("Saving aborted", MessageTime);
        return;
    }
    filename = fileName;
    save();
}

bool ApplicationWindow::mayReplace(const VString& fileName)
{
    if (!VFile::exists(fileName))
        return true;
    // Neither file dialog asks before a file is replaced, and a click on its entry followed by Return chooses it:
    // the question is asked here, and only a deliberate answer replaces the file.
    constexpr int Replace = 0;
    constexpr int Keep = 1;
    return VMessageBox::warning(this, boxCaption,
                                VString("%1 already exists.\nDo you want to replace it?").arg(fileName), "&Replace",
                                "Cancel", VString(), Keep, Keep) == Replace;
}

void ApplicationWindow::print()
{
    if (!printer->setup(this)) {
        statusBar()->message("Printing aborted", MessageTime);
        return;
    }
    statusBar()->message("Printing...");
    printDocument();
}

void ApplicationWindow::printDocument()
{
    VPainter p;
    if (!p.begin(printer)) {
        statusBar()->message("Printing aborted", MessageTime);
        return;
    }
    p.setFont(editor->font());
    const VFontMetrics fm = p.fontMetrics();
    const VPaintDeviceMetrics metrics(printer);
    const int lineSpacing = fm.lineSpacing();
    int page = 1;
    int y = 0;
    for (int i = 0; i < editor->numLines(); ++i) {
        // A line that would end below the page starts the next one, unless it is the page's first.
        const bool full = PageMargin + y > metrics.height() - PageMargin ||
                          (y > 0 && PageMargin + y + lineSpacing > metrics.height() - PageMargin);
        if (full) {
            ++page;
            statusBar()->message("Printing (page " + VString::number(page) + ")...");
            if (!printer->newPage()) {
                p.end();
                statusBar()->message("Printing aborted", MessageTime);
                return;
            }
            y = 0;
        }
        p.drawText(PageMargin, PageMargin + y, metrics.width(), lineSpacing, ExpandTabs | DontClip,
                   editor->textLine(i));
        y += lineSpacing;
    }
    if (!p.end()) {
        statusBar()->message("Printing aborted", MessageTime);
        return;
    }
    statusBar()->message("Printing completed", MessageTime);
}

void ApplicationWindow::closeEvent(VCloseEvent* e)
{
    if (mayDropText())
        e->accept();
    else
        e->ignore();
}

void ApplicationWindow::about()
{
    VMessageBox::about(this, boxCaption,
                       "This example demonstrates simple use of VMainWindow,\nVMenuBar and VToolBar.");
}

void ApplicationWindow::aboutVelto() { VMessageBox::aboutVelto(this, boxCaption); }
