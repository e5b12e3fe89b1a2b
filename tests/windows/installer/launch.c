/* Runs the command line held, in UTF-8, by the file named as its argument, exactly as written
   there (as one typed at a Windows prompt, quotes and all), waits for it and gives its exit
   code. */
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 100;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 101;
    char bytes[4096];
    DWORD length = 0;
    BOOL read = ReadFile(file, bytes, sizeof bytes - 1, &length, NULL);
    CloseHandle(file);
    if (!read) return 102;
    while (length > 0 && (bytes[length - 1] == '\n' || bytes[length - 1] == '\r')) --length;
    bytes[length] = '\0';
    wchar_t line[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, bytes, -1, line, 4096) == 0) return 103;
    STARTUPINFOW start;
    ZeroMemory(&start, sizeof start);
    start.cb = sizeof start;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) return 104;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 105;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)code;
}
