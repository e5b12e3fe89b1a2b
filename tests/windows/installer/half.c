/* A caller of the results service that is killed half-way: connects to its pipe, sends the first
   BYTES bytes of FILE, waits MS milliseconds, and ends itself at once, as a killed process ends,
   its pipe closed by the system. */
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 100;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 101;
    char bytes[65536];
    DWORD length = 0;
    BOOL read = ReadFile(file, bytes, sizeof bytes, &length, NULL);
    CloseHandle(file);
    DWORD part = (DWORD)_wtoi(argv[2]);
    if (!read || part > length) return 102;
    HANDLE pipe = CreateFileW(L"\\\\.\\pipe\\volmera-append", GENERIC_READ | GENERIC_WRITE, 0,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (pipe == INVALID_HANDLE_VALUE) return 103;
    DWORD written = 0;
    if (!WriteFile(pipe, bytes, part, &written, NULL) || written != part) return 104;
    Sleep((DWORD)_wtoi(argv[3]));
    TerminateProcess(GetCurrentProcess(), 9);
    return 105;
}
