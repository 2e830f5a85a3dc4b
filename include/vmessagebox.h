#ifndef VMESSAGEBOX_H
#define VMESSAGEBOX_H

/// VMessageBox: a modal dialog with an icon, a text and up to three push buttons, and the usual one-call boxes.
///
///     switch (VMessageBox::warning(this, tr("Editor"), tr("Save the changes?"), tr("Save"), tr("Cancel"))) {
///     case 0: save(); break;     // the number of the button chosen
///     case 1: return;            // Cancel, or -1 when the box was closed otherwise
///     }

#include <vdialog.h>
#include <vpixmap.h>

#include <memory>

class VLabel;
struct VMessageBoxPrivate;

class VMessageBox : public VDialog {
    V_OBJECT(VMessageBox, VDialog)
public:
    /// Button codes: a kind in the low three bits, optionally ORed with Default or Escape.
    enum Button {
        NoButton = 0,
        Ok = 1,
        Cancel = 2,
        Yes = 3,
        No = 4,
        Abort = 5,
        Retry = 6,
        Ignore = 7,
        ButtonMask = 0x07,
        Default = 0x100, ///< the button Return clicks; at most one
        Escape = 0x200,  ///< the button Escape clicks; at most one
        FlagMask = 0x300
    };
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3 };

    /// A modal box with one OK button.
    explicit VMessageBox(VWidget* parent = nullptr, const char* name = nullptr);
    /// A box with \a caption, \a text, \a icon and the buttons of the three codes (0: no button). Inconsistent
    /// codes are repaired with a warning; there is always at least an OK button.
    VMessageBox(const VString& caption, const VString& text, Icon icon, int button0, int button1, int button2,
                VWidget* parent = nullptr, const char* name = nullptr, bool modal = true, uint flags = 0);
    ~VMessageBox() override;

    /// Boxes with the information, warning or critical icon and one to three buttons (a button without text is
    /// left out; the first one reads "OK" without text). They return the number of the button chosen, 0 to 2, or
    /// -1 when the box was closed otherwise. \a defaultButton and \a escapeButton are button numbers.
    static int information(VWidget* parent, const VString& caption, const VString& text,
                           const VString& button0Text = VString(), const VString& button1Text = VString(),
                           const VString& button2Text = VString(), int defaultButton = 0, int escapeButton = -1);
    static int warning(VWidget* parent, const VString& caption, const VString& text,
                       const VString& button0Text = VString(), const VString& button1Text = VString(),
                       const VString& button2Text = VString(), int defaultButton = 0, int escapeButton = -1);
    static int critical(VWidget* parent, const VString& caption, const VString& text,
                        const VString& button0Text = VString(), const VString& button1Text = VString(),
                        const VString& button2Text = VString(), int defaultButton = 0, int escapeButton = -1);
    /// An About box with \a text and the icon of \a parent's window (or of the main widget).
    static void about(VWidget* parent, const VString& caption, const VString& text);
    /// The toolkit's own About box; the caption is "About Velto" when \a caption is null.
    static void aboutVelto(VWidget* parent, const VString& caption = VString());

    VString text() const;
    void setText(const VString& text);
    TextFormat textFormat() const;
    void setTextFormat(TextFormat format);

    Icon icon() const;
    /// Shows the standard picture of \a icon for the current GUI style.
    void setIcon(Icon icon);
    /// The window icon, as for any widget.
    void setIcon(const VPixmap& pixmap) override;
    /// The picture shown beside the text, or null.
    const VPixmap* iconPixmap() const;
    /// Shows \a pixmap beside the text; icon() becomes NoIcon.
    void setIconPixmap(const VPixmap& pixmap);

    /// Gives the first button of kind \a button the text \a text.
    void setButtonText(int button, const VString& text);

    /// The standard picture of \a icon (32 x 32) for \a guiStyle; under the Motif GUI style some colours come
    /// from the application palette. Null for NoIcon.
    static VPixmap standardIcon(Icon icon, int guiStyle);

    void adjustSize() override;

protected:
    void keyPressEvent(VKeyEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;

private:
    void init(int button0, int button1, int button2);
    void computeButtonSize();
    int border() const;
    int buttonSpacing() const;
    void setIconCode(int icon) { setIcon(Icon(icon)); }
    int iconCode() const { return icon(); }
    void setTextFormatCode(int format) { setTextFormat(TextFormat(format)); }
    int textFormatCode() const { return textFormat(); }
    static int textBox(Icon icon, VWidget* parent, const VString& caption, const VString& text,
                       const VString& button0Text, const VString& button1Text, const VString& button2Text,
                       int defaultButton, int escapeButton);

    // Slots
    void buttonClicked();

    VLabel* m_label = nullptr;
    std::unique_ptr<VMessageBoxPrivate> d;
};

#endif
