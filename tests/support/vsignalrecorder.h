#ifndef VSIGNALRECORDER_H
#define VSIGNALRECORDER_H

/// Records every emission of one signal, with its sender and its arguments as text.
///
///     vtest::SignalRecorder toggled(lamp, SIGNAL(toggled(bool)));
///     lamp->setOn(true);
///     CHECK(toggled.count() == 1);
///     CHECK(toggled.arguments(0) == vtest::SignalRecorder::Arguments{"true"});
///
/// Arguments are written as a test would: ints as decimal numbers, bools as "true" or "false", strings as their
/// Latin-1 text ("(null)" for a null string), pointers as SignalRecorder::text(pointer), points as "x,y". A signal
/// whose argument types the recorder does not know fails to connect with a warning: add a record() overload for them
/// here. The order of emissions of different signals shows in their serial numbers:
///
///     CHECK(nextLine.at(0).serial < valueChanged.at(0).serial);

#include <vobject.h>

#include <string>
#include <vector>

class VListBoxItem;
class VListViewItem;
class VPoint;
class VString;
class VWidget;

namespace vtest {

class SignalRecorder : public VObject {
    V_OBJECT(SignalRecorder, VObject)
public:
    using Arguments = std::vector<std::string>;
    struct Emission {
        VObject* sender;
        Arguments arguments;
        /// Counts emissions across every recorder of the program, so that a test can check which came first.
        unsigned long serial;
    };

    /// Connects to \a signal (a SIGNAL() text) of \a sender.
    SignalRecorder(const VObject* sender, const char* signal);

    bool isConnected() const { return m_connected; }
    int count() const { return int(m_emissions.size()); }
    bool isEmpty() const { return m_emissions.empty(); }
    const Emission& at(int index) const { return m_emissions.at(std::size_t(index)); }
    const Arguments& arguments(int index) const { return at(index).arguments; }
    void clear() { m_emissions.clear(); }

    static std::string text(const void* pointer);

private:
    // Slots
    void record();
    void record(int a);
    void record(uint a);
    void record(bool a);
    void record(const VString& a);
    void record(const char* a);
    void record(VObject* a);
    void record(VWidget* a);
    void record(int a, int b);
    void record(int a, bool b);
    void record(const VString& a, int b);
    void record(int a, int b, int c);
    void record(VListViewItem* a);
    void record(VListViewItem* a, const VPoint& b, int c);
    void record(int a, VListViewItem* b, const VPoint& c, int d);
    void record(VListBoxItem* a);
    void record(VListBoxItem* a, const VPoint& b);
    void record(int a, VListBoxItem* b, const VPoint& c);

    void add(Arguments arguments);

    std::vector<Emission> m_emissions;
    bool m_connected;
};

} // namespace vtest

#endif
