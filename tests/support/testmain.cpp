// The main of every test program: doctest, with the checks of the test support around each test case.

#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include "vtest.h"
#include "vtest_p.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Without exceptions a failed REQUIRE cannot leave its test case, and the code after it would run on what
// it had just found wrong; the program stops instead, saying where.
[[noreturn]] void stopAtFailedRequire(const doctest::AssertData& data)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: FATAL ERROR: REQUIRE( %s ) is NOT correct!\n  values: REQUIRE( %s )\n", data.m_file,
                 data.m_line, data.m_expr, data.m_decomp.c_str());
    std::fprintf(stderr, "TEST CASE STOPPED: \"%s\" at its failed REQUIRE; the test cases after it did not run\n",
                 data.m_test_case ? data.m_test_case->m_name : "");
    std::fflush(stderr);
    std::_Exit(1);
}

// Sees each test case start and end, for the hang watchdog, the heap check and a clean mouse.
struct CaseWatcher : doctest::IReporter {
    explicit CaseWatcher(const doctest::ContextOptions&) {}

    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_start(const doctest::TestCaseData& data) override
    {
        vtest::forgetHeldButtons();
        vtest::watchTestCase(data.m_name, data.m_timeout);
    }
    void test_case_reenter(const doctest::TestCaseData& data) override
    {
        vtest::forgetHeldButtons();
        vtest::watchTestCase(data.m_name, data.m_timeout);
    }
    void test_case_end(const doctest::CurrentTestCaseStats&) override
    {
        // A write to freed memory traps here at the latest, while the test case is still the current one.
        vtest::checkHeldBackMemory();
        vtest::watchTestCase(nullptr, 0);
    }
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData& data) override
    {
        if (data.m_failed && (data.m_at & doctest::assertType::is_require))
            stopAtFailedRequire(data);
    }
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

REGISTER_LISTENER("velto", 1, CaseWatcher);

} // namespace

int main(int argc, char** argv)
{
    vtest::setQuietErrorMode();
    vInstallMessageHandler(vtest::messageHandler);

    int childExit = 0;
    if (vtest::runRequestedChild(argc, argv, &childExit))
        return childExit;

    vtest::startWatchdog();
    // "-style=motif" and the like choose the look of every window the tests open (the gallery's screenshots).
    vtest::takeToolkitArguments(argc, argv);
    doctest::Context context(argc, argv);
    // scripts/test's second argument: only the test cases whose names match (doctest wildcards).
    // It is not passed on to the programs the tests start.
    if (const char* pattern = std::getenv("VELTO_TEST_CASE")) {
        context.addFilter("test-case", pattern);
        _putenv("VELTO_TEST_CASE=");
    }
    const int result = context.run();
    if (result == 0 && vtest::messagesOutsideTests() > 0)
        return 1;
    return result;
}
