#pragma once
// Scheduling priorities of threads, lowest first.
namespace saver {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The priority one step below p (idle stays idle).
inline TThreadPriority OneStepBelow(TThreadPriority p) {
    return p == tpIdle ? tpIdle : static_cast<TThreadPriority>(p - 1);
}

}  // namespace saver
