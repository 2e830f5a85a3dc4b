// The window that the file dialog shows while it copies or moves files.

#include "vfiledialog_p.h"

#include <vlabel.h>
#include <vlayout.h>
#include <vpainter.h>
#include <vprogressbar.h>
#include <vpushbutton.h>
#include <vtimer.h>

namespace {

constexpr int AnimationWidth = 300;
constexpr int AnimationHeight = 50;
// With steps 0 to 10 shown for 150 ms each, one round of the animation has 11 frames and takes
// 1650 ms.
constexpr int FrameMs = 150;
constexpr int LastFrame = 10;
constexpr int Inset = 5;
constexpr int Spacing = 5;
// The travelling sheet keeps this far from either folder.
constexpr int SheetMargin = 10;

} // namespace

VFDProgressAnimation::VFDProgressAnimation(VWidget* parent) : VWidget(parent)
{
    makeFileDialogVariables();
    setFixedSize(AnimationWidth, AnimationHeight);
    // Runs before the timer exists, so next() must not touch m_timer.
    next();
    m_timer = new VTimer(this);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(next()));
}

void VFDProgressAnimation::start() { m_timer->start(FrameMs); }

void VFDProgressAnimation::next()
{
    // The step runs from 0 to LastFrame and then starts again at 0; paintEvent draws whatever step
    // is current, so the whole picture follows from this one number.
    ++m_step;
    if (m_step > LastFrame)
        m_step = 0;
    repaint(true);
}

void VFDProgressAnimation::paintEvent(VPaintEvent*)
{
    erase();
    VPainter p(this);
    const int w = width();
    const int h = height();
    // The first frame shows the sheet leaving the left folder and the last one shows it arriving
    // at the right; the frames between draw two plain open folders and the sheet on its own.
    const VPixmap& left = m_step == 0 ? *startCopyIcon : *openFolderIcon;
    const VPixmap& right = m_step == LastFrame ? *endCopyIcon : *openFolderIcon;
    p.drawPixmap(Inset, (h - left.height()) / 2, left);
    p.drawPixmap(w - right.width() - Inset, (h - right.height()) / 2, right);
    if (m_step > 0 && m_step < LastFrame) {
        // The sheet travels above the folders' centre line, in nine even steps between them.
        const int folder = openFolderIcon->width();
        const int sheet = fileIcon->height();
        // The division comes first and drops the remainder, so all the steps are equally long.
        // With folders 20 wide, (300 - 40 - 20) / 9 gives 26, and x runs from 56 at step 1 to 264
        // at step 9.
        const int x = ((w - 2 * folder - 2 * SheetMargin) / (LastFrame - 1)) * m_step + folder + SheetMargin;
        p.drawPixmap(x, (h - sheet) / 2 - sheet, *fileIcon);
    }
}

// clang-format off
V_META_OBJECT(VFDProgressAnimation,
    V_SLOT(next, ()))
// clang-format on

VFDProgressDialog::VFDProgressDialog(VWidget* parent, const VString& fileName, int totalSteps)
    : VSemiModal(parent, "", true)
{
    setCaption(tr("Copy or Move a File"));
    auto* layout = new VVBoxLayout(this, Inset, Spacing);

    m_animation = new VFDProgressAnimation(this);
    layout->addWidget(m_animation);

    layout->addWidget(new VLabel(tr("Read: %1").arg(fileName), this));
    m_readBar = new VProgressBar(totalSteps, this);
    m_readBar->reset();
    m_readBar->setProgress(0);
    layout->addWidget(m_readBar);

    // The target's name is not passed in here, so the label starts without one; setWriteLabel
    // fills in the same translated text later.
    m_writeLabel = new VLabel(tr("Write: %1").arg(VString()), this);
    layout->addWidget(m_writeLabel);
    m_writeBar = new VProgressBar(totalSteps, this);
    m_writeBar->reset();
    m_writeBar->setProgress(0);
    layout->addWidget(m_writeBar);

    auto* cancel = new VPushButton(tr("&Cancel"), this);
    cancel->setFixedSize(cancel->sizeHint());
    // A click is only passed on as cancelled(): stopping the copy and closing this window are left
    // to whoever is connected.
    connect(cancel, SIGNAL(clicked()), this, SIGNAL(cancelled()));
    layout->addWidget(cancel);

    m_animation->start();
}

VFDProgressDialog::~VFDProgressDialog() = default;

// Counted in the same unit as the constructor's totalSteps, as is the write progress.
void VFDProgressDialog::setReadProgress(int progress) { m_readBar->setProgress(progress); }

void VFDProgressDialog::setWriteProgress(int progress) { m_writeBar->setProgress(progress); }

void VFDProgressDialog::setWriteLabel(const VString& name) { m_writeLabel->setText(tr("Write: %1").arg(name)); }

// clang-format off
V_META_OBJECT(VFDProgressDialog,
    V_SIGNAL(cancelled, ()))
// clang-format on
