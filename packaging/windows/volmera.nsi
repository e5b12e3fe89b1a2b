; The Windows installer of Volmera and its results journal, for 64-bit Windows 10 and later.
;
; Built with makensis (NSIS 3) on Linux:
;   makensis -DSTAGE=<folder> -DVERSION=x.y.z -DSAMPLE=<sources>/sample -DOUT=<file> volmera.nsi
;   STAGE   the folder holding volmera.exe, volmera-results.exe, the results service
;           volmera-appendd.exe and its messenger volmera-append.exe, and every DLL and Qt plugin
;           they load, laid out as they are to be installed;
;   VERSION the programs' version, e.g. 0.1 or 0.1.2;
;   SAMPLE  the sample working folder: its class lists (*.kl), pictures (*.bmp) and README.txt;
;   OUT     the installer to write, volmera-setup-VERSION.exe.
; Give them as absolute paths: makensis reads the script from its own folder.
;
; The installer's own command line:
;   /S                 silent, for installing a whole lab from a script;
;   /FOLDER=<folder>   the working folder, the shortcuts' "Start in": by default the one of the
;                      last install, or C:\ProgramData\Volmera; a lab's share, e.g.
;                      \\server\volmera;
;   /TEACHERS=<group>  a group given full control of the working folder beside Administrators;
;   /D=<folder>        the programs' folder (last on the line), by default Program Files\Volmera.
; The exit code is 0 when all went well, 2 when it stopped before installing (an unusable
; working folder, Windows older than 10), 3 when the programs are installed but the working
; folder's rights could not all be set (the reasons are in folder-rights.log in the programs'
; folder), and 4 when the results service could not be installed or started (what it said is in
; the same log).
;
; The results service (volmera-appendd.exe install) runs under its own virtual account,
; NT SERVICE\volmera-append; pupils may only read the working folder, and their runs reach
; "Protokol" and the results log through it. The working folder is added to its list,
; %ProgramData%\Volmera Service\folders.txt, whose other lines stay as an administrator wrote them.

!ifndef STAGE | VERSION | SAMPLE | OUT
  !error "volmera.nsi needs -DSTAGE=... -DVERSION=... -DSAMPLE=... -DOUT=..."
!endif
!if ! /FileExists "${STAGE}/volmera.exe"
  !error "${STAGE} holds no volmera.exe"
!endif
!if ! /FileExists "${STAGE}/volmera-results.exe"
  !error "${STAGE} holds no volmera-results.exe"
!endif
!if ! /FileExists "${STAGE}/volmera-appendd.exe"
  !error "${STAGE} holds no volmera-appendd.exe"
!endif
!if ! /FileExists "${STAGE}/volmera-append.exe"
  !error "${STAGE} holds no volmera-append.exe"
!endif

; This folder, whether makensis moved into it (as it does unless given -NOCD) or not.
!if /FileExists "${HERE}/volmera.nsi"
  !define HERE "${__FILEDIR__}"
!else
  !define HERE "."
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinVer.nsh

Name "Volmera"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Volmera"
; A lab's share is the root of its server's share, \\server\volmera.
AllowRootDirInstall true
ShowInstDetails show
ShowUninstDetails show
BrandingText "Volmera ${VERSION}"

!define REGKEY "Software\Volmera"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Volmera"
; Well-known accounts by their SIDs, which every language of Windows knows.
!define ADMINS "*S-1-5-32-544"
!define SYSTEM "*S-1-5-18"
!define USERS "*S-1-5-32-545"
; The results service's virtual account, NT SERVICE\volmera-append: its SID is made from the
; service's name alone, the same on every computer, and known before the service is installed.
!define SERVICE_ACCOUNT "*S-1-5-80-3527356294-1593422049-2700942466-4124490683-1113501997"

; The version as Windows keeps it, four numbers: 0.1 is 0.1.0.0.
!searchparse /noerrors "${VERSION}.0.0.0" "" V1 "." V2 "." V3 "."
VIProductVersion "${V1}.${V2}.${V3}.0"
VIFileVersion "${V1}.${V2}.${V3}.0"

Var Folder
Var Teachers
Var RightsLog
Var RightsFailed
Var ServiceFailed
Var ServiceData

!define MUI_ICON "${HERE}/volmera.ico"
!define MUI_UNICON "${HERE}/volmera.ico"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "$(FolderTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(FolderSubtitle)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(FolderTop)"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(FolderBox)"
!define MUI_DIRECTORYPAGE_VARIABLE $Folder
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallTop)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Belarusian"
!include "${HERE}/be.nsh"

VIAddVersionKey /LANG=${LANG_BELARUSIAN} "ProductName" "Volmera"
VIAddVersionKey /LANG=${LANG_BELARUSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BELARUSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_BELARUSIAN} "FileDescription" "$(SetupDescription)"
VIAddVersionKey /LANG=${LANG_BELARUSIAN} "CompanyName" "The Volmera developers"
VIAddVersionKey /LANG=${LANG_BELARUSIAN} "LegalCopyright" "The Volmera developers"

; The staged files, listed while this script is read: the uninstaller removes exactly these.
!tempfile STAGE_LIST
!system '"${HERE}/stage-files" "${STAGE}" "${STAGE_LIST}.install" "${STAGE_LIST}.uninstall"' = 0

; ---- The working folder ----

; $R0: 1 when the full path $0 is the full path $1 or lies inside it, else 0.
Function IsSameOrInside
  StrLen $R1 $1
  StrCpy $R2 $0 $R1
  StrCpy $R3 $0 1 $R1
  StrCpy $R0 0
  ${If} $R2 == $1
    ${If} $R3 == ""
    ${OrIf} $R3 == "\"
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; The full path of a folder, without a closing backslash.
!macro FullFolder OUT IN
  StrCpy $R8 "${IN}"
  GetFullPathName ${OUT} $R8
  ${If} ${OUT} == ""
    StrCpy ${OUT} $R8
  ${EndIf}
  StrCpy $R9 ${OUT} 1 -1
  ${If} $R9 == "\"
    StrCpy ${OUT} ${OUT} -1
  ${EndIf}
!macroend

; In CheckFolder: refuses the working folder when INNER is it or lies inside it.
!macro RefuseHolding INNER
  !insertmacro FullFolder $0 "${INNER}"
  StrCpy $1 $Folder
  Call IsSameOrInside
  ${If} $R0 == 1
    StrCpy $R0 "$(FolderIsSystem)"
    Return
  ${EndIf}
!macroend

; Makes $Folder a full path, or gives in $R0 why it cannot be the working folder (else "").
; The installer resets the folder's rights, so it must be a folder of its own: never a drive's
; root, nor a folder that holds Windows, the programs, the shared application data or a user's
; profile, nor one inside the programs' folder, which the uninstaller empties.
Function CheckFolder
  StrCpy $R0 ""
  StrCpy $0 $Folder 2
  StrCpy $1 $Folder 2 1
  ${If} $0 != "\\"
  ${AndIf} $1 != ":\"
    StrCpy $R0 "$(FolderNotFull)"
    Return
  ${EndIf}
  !insertmacro FullFolder $Folder $Folder
  StrLen $0 $Folder
  ${If} $0 <= 2
    StrCpy $R0 "$(FolderIsSystem)"
    Return
  ${EndIf}
  !insertmacro RefuseHolding $WINDIR
  !insertmacro RefuseHolding $PROGRAMFILES64
  !insertmacro RefuseHolding $PROGRAMFILES32
  !insertmacro RefuseHolding $APPDATA
  !insertmacro RefuseHolding $PROFILE
  !insertmacro RefuseHolding $INSTDIR
  !insertmacro FullFolder $1 $INSTDIR
  StrCpy $0 $Folder
  Call IsSameOrInside
  ${If} $R0 == 1
    StrCpy $R0 "$(FolderIsSystem)"
    Return
  ${EndIf}
  StrCpy $R0 ""
FunctionEnd

; $R0: the value of option $1 (e.g. "/FOLDER=") on the command line $0, as /FOLDER=value,
; /FOLDER="value" or "/FOLDER=value"; the error flag when the option is not there.
Function GetOption
  StrLen $R1 $0
  StrLen $R2 $1
  StrCpy $R3 0
  ${Do}
    ${If} $R3 >= $R1
      SetErrors
      Return
    ${EndIf}
    StrCpy $R4 $0 $R2 $R3
    IntOp $R5 $R3 - 1
    ${If} $R5 < 0
      StrCpy $R6 " "
    ${Else}
      StrCpy $R6 $0 1 $R5
    ${EndIf}
    ${If} $R4 == $1
      ${If} $R6 == " "
      ${OrIf} $R6 == '"'
        ${Break}
      ${EndIf}
    ${EndIf}
    IntOp $R3 $R3 + 1
  ${Loop}
  ; The value ends at the closing quote when quoted, else at the next space.
  IntOp $R3 $R3 + $R2
  StrCpy $R7 " "
  ${If} $R6 == '"'
    StrCpy $R7 '"'
  ${Else}
    StrCpy $R4 $0 1 $R3
    ${If} $R4 == '"'
      StrCpy $R7 '"'
      IntOp $R3 $R3 + 1
    ${EndIf}
  ${EndIf}
  StrCpy $R0 ""
  ${Do}
    StrCpy $R4 $0 1 $R3
    ${If} $R4 == ""
    ${OrIf} $R4 == $R7
      ${Break}
    ${EndIf}
    StrCpy $R0 "$R0$R4"
    IntOp $R3 $R3 + 1
  ${Loop}
  ClearErrors
FunctionEnd

Function .onInit
  SetShellVarContext all
  SetRegView 64
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_ICONSTOP|MB_OK "$(NeedsWindows10)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ReadRegStr $0 HKLM "${REGKEY}" "InstallDir"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
  ReadRegStr $Folder HKLM "${REGKEY}" "WorkingFolder"
  ${If} $Folder == ""
    StrCpy $Folder "$APPDATA\Volmera"
  ${EndIf}
  ReadRegStr $Teachers HKLM "${REGKEY}" "Teachers"
  ${GetParameters} $0
  StrCpy $1 "/FOLDER="
  Call GetOption
  ${IfNot} ${Errors}
    StrCpy $Folder $R0
  ${EndIf}
  StrCpy $1 "/TEACHERS="
  Call GetOption
  ${IfNot} ${Errors}
    StrCpy $Teachers $R0
  ${EndIf}
FunctionEnd

Function FolderPageLeave
  Call CheckFolder
  ${If} $R0 != ""
    MessageBox MB_ICONEXCLAMATION|MB_OK "$R0"
    Abort
  ${EndIf}
FunctionEnd

; Runs icacls with the arguments on the stack, writing the line and its outcome to the log.
Function Icacls
  Exch $0
  Push $1
  Push $2
  nsExec::ExecToStack '"$SYSDIR\icacls.exe" $0'
  Pop $1
  Pop $2
  FileWriteUTF16LE $RightsLog "icacls $0$\r$\n$2"
  FileWriteUTF16LE $RightsLog "-> $1$\r$\n$\r$\n"
  ${If} $1 != 0
    StrCpy $RightsFailed 1
    DetailPrint "icacls $0: $1"
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macro Icacls ARGS
  Push `${ARGS}`
  Call Icacls
!macroend

; The trust model: Administrators (and the teachers' group) may do anything; pupils' accounts
; (Users) may only read the folder and its files; the results service's account may change the
; files it writes (Protokol, the results logs and their lock files), and it alone writes them,
; for whichever pupil asks, one whole run at a time. The class lists and pictures it may not
; change either.
Function SetFolderRights
  StrCpy $0 ""
  ${If} $Teachers != ""
    StrCpy $0 ` "$Teachers:(OI)(CI)F"`
  ${EndIf}
  !insertmacro Icacls `"$Folder" /reset`
  !insertmacro Icacls `"$Folder" /inheritance:r /grant:r ${ADMINS}:(OI)(CI)F ${SYSTEM}:(OI)(CI)F$0`
  !insertmacro Icacls `"$Folder" /grant ${USERS}:(OI)(CI)RX ${SERVICE_ACCOUNT}:(OI)(CI)M`
  !insertmacro Icacls `"$Folder" /setowner ${ADMINS}`
  StrCpy $0 ""
  ${If} $Teachers != ""
    StrCpy $0 ` "$Teachers:F"`
  ${EndIf}
  ${ForEach} $1 0 2 + 1
    ${Select} $1
    ${Case} 0
      StrCpy $2 "*.kl"
    ${Case} 1
      StrCpy $2 "*.bmp"
    ${Case} 2
      StrCpy $2 "README.txt"
    ${EndSelect}
    !insertmacro Icacls `"$Folder\$2" /inheritance:r /grant:r ${ADMINS}:F ${SYSTEM}:F ${USERS}:R$0`
    !insertmacro Icacls `"$Folder\$2" /setowner ${ADMINS}`
  ${Next}
FunctionEnd

; The service's own folder: everyone reads its list of folders, which only Administrators change;
; its counts and its log only it and Administrators reach.
Function SetServiceRights
  !insertmacro Icacls `"$ServiceData" /inheritance:r /grant:r ${ADMINS}:(OI)(CI)F ${SYSTEM}:(OI)(CI)F ${USERS}:(OI)(CI)RX`
  !insertmacro Icacls `"$ServiceData\state" /inheritance:r /grant:r ${ADMINS}:(OI)(CI)F ${SYSTEM}:(OI)(CI)F ${SERVICE_ACCOUNT}:(OI)(CI)M`
  !insertmacro Icacls `"$ServiceData\service.log" /inheritance:r /grant:r ${ADMINS}:F ${SYSTEM}:F ${SERVICE_ACCOUNT}:M`
FunctionEnd

; Runs the results service's program with the arguments on the stack, writing the line and what
; it said to the log; a failure makes the exit code 4.
Function Service
  Exch $0
  Push $1
  Push $2
  nsExec::ExecToStack '"$INSTDIR\volmera-appendd.exe" $0'
  Pop $1
  Pop $2
  FileWriteUTF16LE $RightsLog "volmera-appendd $0$\r$\n$2"
  FileWriteUTF16LE $RightsLog "-> $1$\r$\n$\r$\n"
  ${If} $1 != 0
    StrCpy $ServiceFailed 1
    DetailPrint "volmera-appendd $0: $1"
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macro Service ARGS
  Push `${ARGS}`
  Call Service
!macroend

Function FillWorkingFolder
  ; The sample goes only where its names are free: a teacher's file stays as it is.
  SetOutPath $Folder
  SetOverwrite off
  File "${SAMPLE}/*.kl"
  File "${SAMPLE}/*.bmp"
  File "${SAMPLE}/README.txt"
  SetOverwrite on
  FileOpen $RightsLog "$INSTDIR\folder-rights.log" w
  FileWriteUTF16LE /BOM $RightsLog ""
  StrCpy $RightsFailed 0
  StrCpy $ServiceFailed 0
  ; The folder among those the service serves, its own folder's rights, then the service, which
  ; is started at once and at every boot.
  StrCpy $ServiceData "$APPDATA\Volmera Service"
  CreateDirectory "$ServiceData\state"
  ${IfNot} ${FileExists} "$ServiceData\service.log"
    FileOpen $0 "$ServiceData\service.log" w
    FileClose $0
  ${EndIf}
  !insertmacro Service `serve-folder "$Folder"`
  Call SetServiceRights
  !insertmacro Service `install`
  Call SetFolderRights
  FileClose $RightsLog
FunctionEnd

; ---- Installing ----

Section
  SetShellVarContext all
  SetRegView 64
  ${If} ${Silent}
    Call CheckFolder
    ${If} $R0 != ""
      DetailPrint "$R0"
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
  CreateDirectory $Folder
  ${IfNot} ${FileExists} "$Folder\*.*"
    MessageBox MB_ICONSTOP|MB_OK "$(FolderNotMade)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}

  ; An installed results service is stopped, its process ended, before its program is replaced;
  ; the install below starts it again.
  ${If} ${FileExists} "$INSTDIR\volmera-appendd.exe"
    nsExec::ExecToLog '"$INSTDIR\volmera-appendd.exe" stop'
    Pop $0
  ${EndIf}
  SetOverwrite on
  !include "${STAGE_LIST}.install"
  SetOutPath $INSTDIR
  File "${HERE}/volmera.ico"
  File "${HERE}/volmera-results.ico"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  Call FillWorkingFolder

  ; A shortcut starts its program in the folder current when it is made.
  SetOutPath $Folder
  CreateShortcut "$SMPROGRAMS\$(TestShortcut).lnk" "$INSTDIR\volmera.exe" "" \
    "$INSTDIR\volmera.ico" 0 SW_SHOWNORMAL "" "$(TestComment)"
  CreateShortcut "$SMPROGRAMS\$(JournalShortcut).lnk" "$INSTDIR\volmera-results.exe" "" \
    "$INSTDIR\volmera-results.ico" 0 SW_SHOWNORMAL "" "$(JournalComment)"
  SetOutPath $INSTDIR

  WriteRegStr HKLM "${REGKEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${REGKEY}" "WorkingFolder" "$Folder"
  WriteRegStr HKLM "${REGKEY}" "Teachers" "$Teachers"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayName" "Volmera"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTKEY}" "Publisher" "The Volmera developers"
  WriteRegStr HKLM "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\volmera.ico"
  WriteRegStr HKLM "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTKEY}" "EstimatedSize" $0

  ${If} $RightsFailed != 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(RightsFailed)" /SD IDOK
    SetErrorLevel 3
  ${EndIf}
  ${If} $ServiceFailed != 0
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(ServiceFailed)" /SD IDOK
    SetErrorLevel 4
  ${EndIf}
SectionEnd

; ---- Uninstalling: the results service, the programs, their shortcuts and registry entries;
; the working folder and the service's list of folders stay as they are ----

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section Uninstall
  SetShellVarContext all
  SetRegView 64
  ; Stopped and removed before its program goes.
  nsExec::ExecToLog '"$INSTDIR\volmera-appendd.exe" uninstall'
  Pop $0
  Delete "$SMPROGRAMS\$(TestShortcut).lnk"
  Delete "$SMPROGRAMS\$(JournalShortcut).lnk"
  !include "${STAGE_LIST}.uninstall"
  Delete "$INSTDIR\volmera.ico"
  Delete "$INSTDIR\volmera-results.ico"
  Delete "$INSTDIR\folder-rights.log"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTKEY}"
  DeleteRegKey HKLM "${REGKEY}"
SectionEnd

!delfile "${STAGE_LIST}.install"
!delfile "${STAGE_LIST}.uninstall"
!delfile "${STAGE_LIST}"
