// Every message the toolkit gives during a test is either claimed by an expectation of the running
// test case or fails it.

#include "vtest.h"
#include "vtest_p.h"

#include <doctest.h>

#include <cstdio>

namespace {

vtest::ExpectMessage* innermost = nullptr;
int strayMessages = 0;

// doctest shows a char pointer as an address; its own string type as text.
doctest::String typeName(int type) { return type == VFatalMsg ? "fatal message" : "warning"; }

} // namespace

vtest::ExpectMessage::ExpectMessage(int type, std::string_view fragment, int times, const char* file, int line)
    : m_type(type)
    , m_fragment(fragment)
    , m_times(times)
    , m_file(file)
    , m_line(line)
    , m_outer(innermost)
{
    innermost = this;
}

vtest::ExpectMessage::~ExpectMessage()
{
    // Expectations nest like the scopes that hold them.
    innermost = m_outer;
    const bool enough = m_times == AnyNumberOrNone || (m_times == AnyNumber ? m_seen > 0 : m_seen == m_times);
    if (!enough) {
        ADD_FAIL_CHECK_AT(m_file, m_line,
                          "expected " << (m_times == AnyNumber ? 1 : m_times) << " " << typeName(m_type)
                                      << "(s) containing \"" << doctest::String(m_fragment.c_str()) << "\", got "
                                      << m_seen);
    }
}

bool vtest::ExpectMessage::claim(int type, const char* text)
{
    if (type != m_type || (m_times >= 0 && m_seen >= m_times))
        return false;
    if (std::string_view(text).find(m_fragment) == std::string_view::npos)
        return false;
    ++m_seen;
    m_lastText = text;
    return true;
}

void vtest::messageHandler(int type, const char* text)
{
    if (!text)
        text = "(null)";
    for (ExpectMessage* expectation = innermost; expectation; expectation = expectation->m_outer) {
        if (expectation->claim(type, text))
            return;
    }
    if (doctest::is_running_in_test) {
        FAIL_CHECK("unexpected " << typeName(type) << ": " << doctest::String(text));
        return;
    }
    ++strayMessages;
    std::fprintf(stderr, "unexpected %s outside the test cases: %s\n", typeName(type).c_str(), text);
    std::fflush(stderr);
}

int vtest::messagesOutsideTests() { return strayMessages; }
