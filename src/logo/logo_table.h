#pragma once
// The run's logos: a table of 11 entries filled from index 0 by the set-up, and how
// many of them are in use. The saver form owns it; destroying it destroys the logos,
// and each logo stops its own timers before anything they use goes.
#include <array>
#include <memory>

#include "logo/logo.h"

namespace saver {

constexpr int kMaxLogos = 11;

class LogoTable {
public:
    LogoTable() = default;
    LogoTable(const LogoTable&) = delete;
    LogoTable& operator=(const LogoTable&) = delete;

    std::array<std::unique_ptr<TLogo>, kMaxLogos> Entries;  // empty where none was made
    int NumberOfLogos = 0;                                  // 0 to 11

    // The entry n, or nullptr when it is empty or outside the table.
    TLogo* At(int n) const { return n >= 0 && n < kMaxLogos ? Entries[n].get() : nullptr; }
    // Destroys every logo; the count becomes 0.
    void Clear() {
        for (auto& entry : Entries) entry.reset();
        NumberOfLogos = 0;
    }
};

}  // namespace saver
