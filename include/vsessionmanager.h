#ifndef VSESSIONMANAGER_H
#define VSESSIONMANAGER_H

/// VSessionManager: the application's side of the end of the user's session. When Windows asks whether the session
/// may end, the application's commitData receives the session manager; mouse, wheel and key input is ignored until
/// commitData calls allowsInteraction. Calling cancel refuses the end of the session.

#include <vobject.h>
#include <vstring.h>

#include <memory>

class VApplication;

class VSessionManager : public VObject {
    V_OBJECT(VSessionManager, VObject)
public:
    /// The session manager of \a application, a child of it named "session manager"; \a sessionId comes from the
    /// "-session" option.
    VSessionManager(VApplication* application, const VString& sessionId);
    ~VSessionManager() override;

    /// Lets input reach the application again during the question, for dialogs that ask the user. Always true.
    bool allowsInteraction();
    /// Refuses the end of the session.
    void cancel();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif
