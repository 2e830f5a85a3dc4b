/*
 * Records the emissions of one signal, with the arguments turned into text. The constructor
 * derives from the signal's signature the record overload with the same parameters and connects to
 * it. That overload formats what it receives and passes it to add, which stores it together with
 * the sender and a serial number. The connection is made by signature text, so the table at the
 * end has to list the overloads too.
 */
#include "vsignalrecorder.h"

#include <vmetaobject.h>
#include <vpoint.h>
#include <vstring.h>
#include <vwidget.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace vtest {

namespace {

// Keeps the signal's argument list and puts the slot's name in front: a normalized signature
// ending in clicked(int,bool) gives 1record(int,bool). One without a parenthesis gives 1record().
std::string member(const char* signal)
{
    const std::unique_ptr<char[]> normalized(velto_normalize_signature(signal));
    const char* arguments = std::strchr(normalized.get(), '(');
    return std::string("1record") + (arguments ? arguments : "()");
}

// A null string gets a text of its own, so that it can be told from an empty one.
std::string str(const VString& s) { return s.isNull() ? "(null)" : s.toLatin1(); }

std::string str(bool b) { return b ? "true" : "false"; }
std::string str(const VPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

} // namespace

// With a null sender or signal no connection is tried and m_connected is false; otherwise it holds
// what connect answers.
SignalRecorder::SignalRecorder(const VObject* sender, const char* signal)
    : VObject(nullptr, "signal recorder")
    , m_connected(sender && signal && VObject::connect(sender, signal, this, member(signal).c_str()))
{}

std::string SignalRecorder::text(const void* pointer)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", pointer);
    return buffer;
}

void SignalRecorder::add(Arguments arguments)
{
    // One count for all recorders, so that emissions kept by different recorders can be put in
    // order: serial 4 in one came before serial 5 in another. The first is 1.
    static unsigned long serial = 0;
    m_emissions.push_back({sender(), std::move(arguments), ++serial});
}

// A signal with another list of parameters needs an overload here and its V_SLOT line in the table
// below.
void SignalRecorder::record() { add({}); }
void SignalRecorder::record(int a) { add({std::to_string(a)}); }
void SignalRecorder::record(uint a) { add({std::to_string(a)}); }
void SignalRecorder::record(bool a) { add({str(a)}); }
void SignalRecorder::record(const VString& a) { add({str(a)}); }
void SignalRecorder::record(const char* a) { add({a ? a : "(null)"}); }
// Objects are kept as the text of their address, so the recorded argument can still be compared
// after the object is gone.
void SignalRecorder::record(VObject* a) { add({text(a)}); }
void SignalRecorder::record(VWidget* a) { add({text(a)}); }
void SignalRecorder::record(int a, int b) { add({std::to_string(a), std::to_string(b)}); }
void SignalRecorder::record(int a, bool b) { add({std::to_string(a), str(b)}); }
void SignalRecorder::record(const VString& a, int b) { add({str(a), std::to_string(b)}); }
void SignalRecorder::record(int a, int b, int c) { add({std::to_string(a), std::to_string(b), std::to_string(c)}); }
void SignalRecorder::record(VListViewItem* a) { add({text(a)}); }
void SignalRecorder::record(VListViewItem* a, const VPoint& b, int c) { add({text(a), str(b), std::to_string(c)}); }
void SignalRecorder::record(int a, VListViewItem* b, const VPoint& c, int d)
{
    add({std::to_string(a), text(b), str(c), std::to_string(d)});
}
void SignalRecorder::record(VListBoxItem* a) { add({text(a)}); }
void SignalRecorder::record(VListBoxItem* a, const VPoint& b) { add({text(a), str(b)}); }
void SignalRecorder::record(int a, VListBoxItem* b, const VPoint& c) { add({std::to_string(a), text(b), str(c)}); }

} // namespace vtest

// clang-format off
V_META_OBJECT(vtest::SignalRecorder,
    V_SLOT(record, ()),
    V_SLOT(record, (int)),
    V_SLOT(record, (uint)),
    V_SLOT(record, (bool)),
    V_SLOT(record, (const VString&)),
    V_SLOT(record, (const char*)),
    V_SLOT(record, (VObject*)),
    V_SLOT(record, (VWidget*)),
    V_SLOT(record, (int, int)),
    V_SLOT(record, (int, bool)),
    V_SLOT(record, (const VString&, int)),
    V_SLOT(record, (int, int, int)),
    V_SLOT(record, (VListViewItem*)),
    V_SLOT(record, (VListViewItem*, const VPoint&, int)),
    V_SLOT(record, (int, VListViewItem*, const VPoint&, int)),
    V_SLOT(record, (VListBoxItem*)),
    V_SLOT(record, (VListBoxItem*, const VPoint&)),
    V_SLOT(record, (int, VListBoxItem*, const VPoint&)))
// clang-format on
