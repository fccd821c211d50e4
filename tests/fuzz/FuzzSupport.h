#pragma once

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// What the fuzz targets share: an offscreen application for the window code,
// the bytes read as the two kinds of text that reach the program, and a
// check that fails loudly, so that libFuzzer records the input.

inline void startOffscreenApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
}

// A first byte of 0xFF (never part of UTF-8): the rest as UTF-16, as the
// toolkit holds text; otherwise all of it as UTF-8, invalid sequences included.
inline QString textFrom(const unsigned char* data, std::size_t size)
{
    if (size > 0 && data[0] == 0xFF)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1), qsizetype((size - 1) / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            fail(#condition);                                                                                \
    } while (false)

// CPU time of this thread, which the machine's other load does not inflate.
inline double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs one input, and fails it when it takes longer than a user could notice:
// not on one measurement, which a loaded machine or a sanitizer's own pause
// can inflate, but when two replays of the same input are slow as well.
template <class Body> void withinBudget(const Body& body)
{
    for (int run = 0; run < 3; ++run) {
        const double start = threadMilliseconds();
        body();
        if (threadMilliseconds() - start <= 100)
            return;
    }
    fail("one input took more than 100 ms, three runs out of three");
}
