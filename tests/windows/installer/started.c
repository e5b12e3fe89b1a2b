/* Stands in for the programs in the installer's check: appends the name it was started as and
   the folder it was started in, in UTF-8, as a line to C:\started.txt. */
#include <windows.h>

int wmain(void) {
    wchar_t module[MAX_PATH];
    wchar_t line[2 * MAX_PATH + 4];
    DWORD n = GetModuleFileNameW(NULL, module, MAX_PATH);
    const wchar_t* name = module;
    for (DWORD i = 0; i < n; ++i)
        if (module[i] == L'\\') name = module + i + 1;
    lstrcpyW(line, name);
    lstrcatW(line, L"|");
    DWORD at = (DWORD)lstrlenW(line);
    at += GetCurrentDirectoryW(MAX_PATH, line + at);
    lstrcpyW(line + at, L"\n");
    char bytes[sizeof line * 2];
    int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, sizeof bytes, NULL, NULL) - 1;
    HANDLE file = CreateFileW(L"C:\\started.txt", FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, (DWORD)length, &written, NULL);
    CloseHandle(file);
    return ok ? 0 : 1;
}
