// The file dialog's copy progress window and its providers of entry pictures.

#include <vapplication.h>
#include <vcstring.h>
#include <vfileiconprovider.h>
#include <vfileinfo.h>
#include <vimage.h>
#include <vlabel.h>
#include <vobjectlist.h>
#include <vprogressbar.h>
#include <vpushbutton.h>

#include "vsignalrecorder.h"
#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"

#include <doctest.h>

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text goes through UTF-8 so that names outside Latin-1, such as the Cyrillic one in the
// progress window's test, compare byte for byte. A null text has no data, and a std::string must
// not be built from a null pointer, so it becomes an empty string.
std::string text(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

// Whether every opaque pixel of \a picture shows on the grab with its top-left corner at (x, y).
bool drawnAt(const vtest::Grab& grab, const VPixmap& picture, int x, int y)
{
    // At 32 bits a scan line can be read as one unsigned per pixel, whatever depth the picture was
    // stored in.
    const VImage image = picture.convertToImage().convertDepth(32);
    int opaque = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const unsigned argb = reinterpret_cast<const unsigned*>(image.scanLine(row))[column];
            if (image.hasAlpha() && (argb >> 24) == 0)
                continue;
            ++opaque;
            // The grab is compared without alpha, so the top byte is masked off. The first pixel
            // that differs ends the search.
            if (grab.pixel(x + column, y + row) != (argb & 0xffffff))
                return false;
        }
    }
    // A picture without an opaque pixel would match any place on the grab, so it counts as not
    // drawn.
    return opaque > 0;
}

std::vector<VWidget*> childrenOf(VWidget* parent, const char* className)
{
    // The tests pick widgets by index, so they rely on the order in which queryList returns them.
    // The cast is valid only if className names a widget class. Deleting the list leaves the
    // widgets alone; they are still used afterwards.
    std::vector<VWidget*> found;
    VObjectList* list = parent->queryList(className);
    for (VObject* object = list->first(); object; object = list->next())
        found.push_back(static_cast<VWidget*>(object));
    delete list;
    return found;
}

} // namespace

TEST_CASE("the copy animation starts on its first frame and moves the sheet between the folders")
{
    vtest::application();
    VWidget window;
    window.resize(320, 70);
    auto* animation = new VFDProgressAnimation(&window);
    animation->move(10, 10);
    window.show();
    REQUIRE(vtest::waitUntil([&] { return IsWindowVisible(animation->winId()); }));
    vtest::processEvents();
    CHECK(animation->step() == 0);
    CHECK(animation->size() == VSize(300, 50));

    vtest::Grab grab = vtest::grabWindow(animation->winId());
    // Both pictures keep 5 pixels from their side and are centred in the height of 50. A folder 30
    // wide would therefore start at 300 - 30 - 5 = 265.
    CHECK(drawnAt(grab, *startCopyIcon, 5, (50 - startCopyIcon->height()) / 2));
    CHECK(drawnAt(grab, *openFolderIcon, 300 - openFolderIcon->width() - 5, (50 - openFolderIcon->height()) / 2));

    // Five calls of next() take the animation from step 0 to step 5, the factor used for the
    // sheet's position below.
    for (int i = 0; i < 5; ++i)
        animation->next();
    vtest::processEvents();
    grab = vtest::grabWindow(animation->winId());
    const int folder = openFolderIcon->width();
    // The way between the folders is cut into ninths and rounded down before it is multiplied.
    // With a folder 30 wide that is (300 - 60 - 20) / 9 = 24, times 5 is 120, plus 40 gives 160.
    // Multiplying first would give 122 + 40, two pixels off, and the exact comparison would fail.
    const int sheetX = ((300 - 2 * folder - 20) / 9) * 5 + folder + 10;
    // In mid-flight the sheet is one sheet height above the centred position: one 16 high is
    // expected at (50 - 16) / 2 - 16 = 1.
    CHECK(drawnAt(grab, *fileIcon, sheetX, (50 - fileIcon->height()) / 2 - fileIcon->height()));
    CHECK(drawnAt(grab, *openFolderIcon, 5, (50 - openFolderIcon->height()) / 2));

    for (int i = 0; i < 5; ++i)
        animation->next();
    CHECK(animation->step() == 10);
    vtest::processEvents();
    grab = vtest::grabWindow(animation->winId());
    CHECK(drawnAt(grab, *endCopyIcon, 300 - endCopyIcon->width() - 5, (50 - endCopyIcon->height()) / 2));
    // Step 10 is the last frame; the eleventh call wraps round to 0, which is also where start()
    // below sets out from.
    animation->next();
    CHECK(animation->step() == 0);

    // Once started, the frames follow each other by themselves.
    animation->start();
    CHECK(vtest::waitUntil([&] { return animation->step() == 2; }));
}

TEST_CASE("the progress window shows what is read and written, and Cancel keeps its size and reports")
{
    vtest::application();
    VFDProgressDialog dialog(nullptr, VString::fromUtf8("a#b Жук.txt"), 1000);
    CHECK(text(dialog.caption()) == "Copy or Move a File");
    const std::vector<VWidget*> labels = childrenOf(&dialog, "VLabel");
    REQUIRE(labels.size() == 2);
    CHECK(text(static_cast<VLabel*>(labels[0])->text()) == "Read: a#b Жук.txt");
    // Until a target is named the label holds its prefix alone, and setWriteLabel() puts the name
    // behind that prefix.
    CHECK(text(static_cast<VLabel*>(labels[1])->text()) == "Write: ");
    dialog.setWriteLabel(VString("copy.txt"));
    CHECK(text(static_cast<VLabel*>(labels[1])->text()) == "Write: copy.txt");

    const std::vector<VWidget*> bars = childrenOf(&dialog, "VProgressBar");
    REQUIRE(bars.size() == 2);
    CHECK(static_cast<VProgressBar*>(bars[0])->totalSteps() == 1000);
    // The two values differ so that a setter reaching the wrong bar is noticed: the first bar must
    // show what is read, the second what is written.
    dialog.setReadProgress(300);
    dialog.setWriteProgress(200);
    CHECK(static_cast<VProgressBar*>(bars[0])->progress() == 300);
    CHECK(static_cast<VProgressBar*>(bars[1])->progress() == 200);

    const std::vector<VWidget*> buttons = childrenOf(&dialog, "VPushButton");
    REQUIRE(buttons.size() == 1);
    VWidget* cancel = buttons[0];
    dialog.show();
    REQUIRE(vtest::waitUntil([&] { return IsWindowVisible(cancel->winId()); }));
    // The extra 200 pixels give the layout room to stretch the button. Events are processed before
    // the size is compared with the hint, so that the resize has reached the children.
    dialog.resize(dialog.width() + 200, dialog.height());
    vtest::processEvents();
    CHECK(cancel->size() == cancel->sizeHint());

    vtest::SignalRecorder cancelled(&dialog, SIGNAL(cancelled()));
    vtest::mouseClick(cancel->winId(), vtest::LeftButton, cancel->width() / 2, cancel->height() / 2);
    CHECK(cancelled.count() == 1);
}

TEST_CASE("the built-in provider gives each kind of entry its picture")
{
    vtest::application();
    const vtest::TempDir folder;
    REQUIRE(folder.write("file.txt", "x"));
    VFileIconProvider provider;
    // Pointers are compared, so the provider has to hand out the shared pictures themselves and
    // not copies of them.
    CHECK(provider.pixmap(VFileInfo(VString(folder.path().c_str()))) == closedFolderIcon);
    CHECK(provider.pixmap(VFileInfo(VString(folder.filePath("file.txt").c_str()))) == fileIcon);
    // Nothing exists under this path, so it is neither a directory nor a file and falls to the
    // picture for special entries, one pixel high but as wide as the folder picture.
    const VPixmap* special = provider.pixmap(VFileInfo(VString(folder.filePath("missing").c_str())));
    CHECK(special == fifo);
    CHECK(special->height() == 1);
    CHECK(special->width() == closedFolderIcon->width());
}

TEST_CASE("the system's icons are looked up once per extension, whatever its case")
{
    vtest::application();
    VFileIconProvider* provider = VFileDialog::iconProvider();
    REQUIRE(provider != nullptr);
    // The same provider serves the whole program, so what it has looked up for an extension
    // outlives the test. Tests that need a fresh lookup must use extensions of their own.
    CHECK(VFileDialog::iconProvider() == provider);
    const vtest::TempDir folder;
    // Writing "sub\\x" also makes the directory "sub", which is asked for as an entry of its own
    // further down.
    for (const char* name : {"a.ZZQ", "b.zzq", "c.tar.zzq", "d.TAR.ZZQ", "plain", "sub\\x"})
        REQUIRE(folder.write(name, "x"));
    const auto icon = [&](const char* name) {
        return provider->pixmap(VFileInfo(VString(folder.filePath(name).c_str())));
    };

    const VPixmap* zzq = icon("a.ZZQ");
    REQUIRE(zzq != nullptr);
    CHECK(icon("b.zzq") == zzq);
    // The extension is what follows the first dot: "c.tar.zzq" is looked up as "tar.zzq" and gets
    // another picture than "zzq", while "d.TAR.ZZQ" finds the same entry again.
    const VPixmap* tarZzq = icon("c.tar.zzq");
    CHECK(tarZzq != zzq);
    CHECK(icon("d.TAR.ZZQ") == tarZzq);
    CHECK(icon("plain") != nullptr);
    CHECK(icon("sub") == provider->pixmap(VFileInfo(VString(folder.path().c_str()))));

    // Programs show their own last icon, or the program picture when they have none.
    const VPixmap* program = provider->pixmap(VFileInfo(VString(vtest::programPath().c_str())));
    REQUIRE(program != nullptr);
    CHECK(!program->isNull());
    const std::string notepad = "C:\\windows\\notepad.exe";
    // With index -1 and no arrays, ExtractIconExA returns the number of icons in the file. It is 0
    // when the program is not at this path, and the size checks are then skipped.
    if (ExtractIconExA(notepad.c_str(), -1, nullptr, nullptr, 0) > 0) {
        const VPixmap* withIcons = provider->pixmap(VFileInfo(VString(notepad.c_str())));
        CHECK(withIcons->width() == GetSystemMetrics(SM_CXSMICON));
        CHECK(withIcons->height() == GetSystemMetrics(SM_CYSMICON));
    }
}

TEST_CASE("a registry text stops at the bytes its value holds, even without a final zero")
{
    HKEY key = nullptr;
    REQUIRE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\VeltoTest\\IconText", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) == ERROR_SUCCESS);
    const std::string shortText = "shell32.dll,3";
    // The size leaves out the final zero: 13 bytes for "shell32.dll,3". A reader that looked for a
    // zero instead of using the stored size could run past the value.
    RegSetValueExA(key, "short", 0, REG_SZ, reinterpret_cast<const BYTE*>(shortText.data()), DWORD(shortText.size()));
    // At 700 bytes the value is longer than a MAX_PATH buffer of 260, so the reader has to go by
    // the value's real length to return it whole.
    const std::string longText(700, 'L');
    RegSetValueExA(key, "long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.data()), DWORD(longText.size()));
    CHECK(text(velto_win_reg_query_default(key, "short")) == shortText);
    CHECK(text(velto_win_reg_query_default(key, "long")) == longText);
    CHECK(velto_win_reg_query_default(key, "missing").isNull());
    RegCloseKey(key);
    // The inner key goes first, because RegDeleteKeyA refuses a key that still has subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VeltoTest\\IconText");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VeltoTest");
}

namespace {

// A registry value under the classes root, made for one test and taken away with it.
struct ClassesEntry {
    ClassesEntry(const char* name, const char* value) : path(name)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS) {
            // The null name sets the key's default value. Unlike the texts of the registry test
            // above, this one is stored with its final zero, hence the + 1.
            RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
            RegCloseKey(key);
        }
    }
    ~ClassesEntry() { RegDeleteKeyA(HKEY_CLASSES_ROOT, path.c_str()); }
    std::string path;
};

// Counts colours with alpha masked off. A result above 1 shows that something was drawn, since a
// blank picture has a single colour. The linear search is enough for small icons.
int distinctColours(const VPixmap& picture)
{
    const VImage image = picture.convertToImage().convertDepth(32);
    std::vector<unsigned> seen;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column) {
            const unsigned rgb = reinterpret_cast<const unsigned*>(image.scanLine(row))[column] & 0xffffff;
            if (std::find(seen.begin(), seen.end(), rgb) == seen.end())
                seen.push_back(rgb);
        }
    return int(seen.size());
}

} // namespace

TEST_CASE("a registered file type shows its DefaultIcon, and a type without one the document picture for good")
{
    vtest::application();
    VFileIconProvider* provider = VFileDialog::iconProvider();
    REQUIRE(provider != nullptr);
    const vtest::TempDir folder;
    for (const char* name : {"a.vtq", "b.vtn", "c.vtf", "d.vtz"})
        REQUIRE(folder.write(name, "x"));
    const auto icon = [&](const char* name) {
        return provider->pixmap(VFileInfo(VString(folder.filePath(name).c_str())));
    };
    const long document = fileIcon->serialNumber();

    // The type's DefaultIcon names a file and an index; the icon is drawn at the system's small size.
    const ClassesEntry withIcon(".vtq", "VeltoTest.WithIcon");
    // The blanks around the file name and the index belong to the test: they must be trimmed, or
    // the file would not be found and the document picture would come back. The entries also have
    // to exist before the first icon("a.vtq"), as the answer is kept.
    const ClassesEntry iconOf("VeltoTest.WithIcon\\DefaultIcon", " shell32.dll , 3 ");
    const VPixmap* registered = icon("a.vtq");
    REQUIRE(registered != nullptr);
    CHECK(registered->serialNumber() != document);
    CHECK(registered->width() == GetSystemMetrics(SM_CXSMICON));
    CHECK(registered->height() == GetSystemMetrics(SM_CYSMICON));
    CHECK(distinctColours(*registered) > 1);
    // Without an index the file's first icon is taken.
    const ClassesEntry withoutIndex(".vtf", "VeltoTest.NoIndex");
    const ClassesEntry iconOfNoIndex("VeltoTest.NoIndex\\DefaultIcon", "shell32.dll");
    CHECK(icon("c.vtf")->serialNumber() != document);

    // A type without DefaultIcon, and an extension nobody registered, get the document picture, and keep it once
    // the registry learns better: each extension is looked up once.
    const ClassesEntry withoutIcon(".vtn", "VeltoTest.WithoutIcon");
    CHECK(icon("b.vtn")->serialNumber() == document);
    CHECK(icon("d.vtz")->serialNumber() == document);
    const ClassesEntry late("VeltoTest.WithoutIcon\\DefaultIcon", "shell32.dll,3");
    const ClassesEntry lateType(".vtz", "VeltoTest.WithIcon");
    CHECK(icon("b.vtn")->serialNumber() == document);
    CHECK(icon("d.vtz")->serialNumber() == document);

    // The built-in provider, asked after the system's exists, answers with the system's folder and document.
    VFileIconProvider builtIn;
    CHECK(builtIn.pixmap(VFileInfo(VString(folder.path().c_str())))->serialNumber() ==
          provider->pixmap(VFileInfo(VString(folder.path().c_str())))->serialNumber());
    // For "a.vtq" the system's provider has just given the registered icon, but the built-in one
    // does not look at the extension and answers with the document.
    CHECK(builtIn.pixmap(VFileInfo(VString(folder.filePath("a.vtq").c_str())))->serialNumber() == document);
}
