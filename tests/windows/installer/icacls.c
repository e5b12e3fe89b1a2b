/* Stands in for Windows' icacls.exe in the installer's check, as Wine keeps no NTFS rights:
   appends its arguments, in UTF-8, as a line to C:\icacls.txt and succeeds. */
#include <windows.h>

int wmain(void) {
    const wchar_t* line = GetCommandLineW();
    /* The arguments: what follows the program's own name, quoted or not. */
    if (*line == L'"') {
        for (++line; *line && *line != L'"'; ++line) {
        }
        if (*line) ++line;
    } else {
        while (*line && *line != L' ') ++line;
    }
    while (*line == L' ') ++line;
    int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, NULL, 0, NULL, NULL);
    char* bytes = HeapAlloc(GetProcessHeap(), 0, (SIZE_T)length + 1);
    if (!bytes) return 1;
    WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, length, NULL, NULL);
    bytes[length - 1] = '\n';
    HANDLE file = CreateFileW(L"C:\\icacls.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, (DWORD)length, &written, NULL);
    CloseHandle(file);
    return ok ? 0 : 1;
}
