// A stand-in for the hot-corner agent's library, put beside the tests where the
// search path finds it: the dialog must not take it.
extern "C" __declspec(dllexport) int System_Agent_Detect() { return 1; }
extern "C" __declspec(dllexport) void Screen_Saver_Changed() {}
