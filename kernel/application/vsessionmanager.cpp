// The end of the user's session: the question Windows asks, the application's answer, and the session manager.

#include "vapplication_p.h"

#include <vapplication.h>
#include <vguardedptr.h>
#include <vlist.h>
#include <vsessionmanager.h>
#include <vwidget.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

VSessionManager* sessionManager = nullptr;

// A session-end question or the session's end is being handled.
bool sessionActive = false;
// Input is ignored while set: the question runs and the application has not asked to interact.
bool queryInProgress = false;
bool cancelled = false;

} // namespace

struct VSessionManager::Private {
    VString sessionId;
};

VSessionManager::VSessionManager(VApplication* application, const VString& sessionId)
    : VObject(application, "session manager")
    , d(new Private{sessionId})
{
    initMetaObject();
    sessionManager = this;
}

VSessionManager::~VSessionManager()
{
    if (sessionManager == this)
        sessionManager = nullptr;
}

bool VSessionManager::allowsInteraction()
{
    queryInProgress = false;
    return true;
}

void VSessionManager::cancel() { cancelled = true; }

void VApplication::commitData(VSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    // Close handlers may delete windows or open new ones, so each round starts from a fresh list. The windows asked
    // are guarded: a deleted one drops out, and a new window made at its address is asked in turn.
    std::vector<VGuardedPtr<VWidget>> asked;
    bool refused = false;
    for (;;) {
        const std::unique_ptr<VWidgetList> windows(topLevelWidgets());
        VWidget* next = nullptr;
        for (VWidget* w = windows->first(); w; w = windows->next()) {
            if (w->testWState(VWidget::StateExplicitlyHidden))
                continue;
            if (std::any_of(asked.begin(), asked.end(), [w](const VGuardedPtr<VWidget>& p) { return p.get() == w; }))
                continue;
            next = w;
            break;
        }
        if (!next)
            break;
        VGuardedPtr<VWidget> guarded(next);
        VCloseEvent close;
        velto_notify(next, &close);
        if (!close.isAccepted()) {
            refused = true;
            break;
        }
        if (guarded)
            asked.push_back(guarded);
    }
    if (refused)
        manager.cancel();
}

bool velto_query_end_session()
{
    if (sessionActive)
        return true;
    cancelled = false;
    sessionActive = true;
    queryInProgress = true;
    if (velto_app && sessionManager)
        velto_app->commitData(*sessionManager);
    return !cancelled;
}

void velto_end_session(bool ending)
{
    sessionActive = false;
    queryInProgress = false;
    if (ending && velto_app)
        velto_app->quit();
}

bool velto_session_query_in_progress() { return queryInProgress; }

// clang-format off
V_META_OBJECT(VSessionManager)
// clang-format on
