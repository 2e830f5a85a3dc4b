/*
 * Collects toolkit messages in a vector by swapping in a static handler, which reaches the living
 * log through a shared static pointer; the handler found at the start returns with the destructor.
 * Messages taken here bypass the test support's handler, so they do not fail the test case.
 */
#ifndef MESSAGELOG_H
#define MESSAGELOG_H

#include <vglobal.h>

#include <string>
#include <vector>

/// Collects every warning and fatal message given while it lives, in place of the program's handler.
class MessageLog {
public:
    MessageLog() : m_previous(vInstallMessageHandler(record)) { s_active = this; }
    ~MessageLog()
    {
        vInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }
    std::string last() const { return m_messages.empty() ? std::string() : m_messages.back(); }
    int count() const { return int(m_messages.size()); }
    void clear() { m_messages.clear(); }

private:
    static void record(int, const char* text) { s_active->m_messages.push_back(text); }

    // The handler is a plain function without an object, so it finds its log here.
    static inline MessageLog* s_active = nullptr;
    VMsgHandler m_previous;
    std::vector<std::string> m_messages;
};

#endif
