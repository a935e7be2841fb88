// What a running Windows process holds, for the soak run under Wine:
//   process_figures NAME    one line for the first process whose executable is NAME:
//                           "pid P handles H threads T private KIB working KIB"
// Exit code 1 when no such process runs.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: process_figures NAME\n");
        return 2;
    }
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    DWORD pid = 0;
    PROCESSENTRY32 process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32First(snapshot, &process); more; more = Process32Next(snapshot, &process)) {
        if (_stricmp(process.szExeFile, argv[1]) == 0) {
            pid = process.th32ProcessID;
            break;
        }
    }
    int threads = 0;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        if (pid && thread.th32OwnerProcessID == pid) ++threads;
    CloseHandle(snapshot);
    if (!pid) return 1;

    const HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!h) return 1;
    DWORD handles = 0;
    GetProcessHandleCount(h, &handles);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(h, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    CloseHandle(h);
    std::printf("pid %lu handles %lu threads %d private %lu working %lu\n", static_cast<unsigned long>(pid),
                static_cast<unsigned long>(handles), threads, static_cast<unsigned long>(memory.PrivateUsage / 1024),
                static_cast<unsigned long>(memory.WorkingSetSize / 1024));
    return 0;
}
