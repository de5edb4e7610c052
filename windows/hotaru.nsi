; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer of ほたる君, made by scripts/build-windows.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=2.0 -DPROGRAM_FOLDER=<folder> -DOUTFILE=<setup.exe>
;            [-DMAIN_EXE=hotaru.exe] windows/hotaru.nsi
; It installs whatever PROGRAM_FOLDER holds into Program Files (read-only
; for learners), the Start-menu entries ほたる君 and ほたる君（先生用）, and an
; uninstaller listed among the installed apps. The installation file goes to
; %ProgramData%\hotaru\hotaru-install.ini; a silent install (/S) takes the
; room's keys and folders from its command line (docs/windows.md):
;   /CONTENTKEY=<key> /NAMEKEY=<key> /USERFOLDER=<folder> /INSTALLFILE=<file> /D=<folder>
; The uninstaller removes what the installer put down and leaves the users'
; own files, and the installation file with the room's keys.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh

!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef PROGRAM_FOLDER
  !error "PROGRAM_FOLDER is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "hotaru-${VERSION}-setup.exe"
!endif
!ifndef MAIN_EXE
  !define MAIN_EXE "hotaru.exe"
!endif

!define PRODUCT "ほたる君"
!define TEACHER_ENTRY "ほたる君（先生用）"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\hotaru"
!define INSTALL_FILE "$APPDATA\hotaru\hotaru-install.ini"

Name "${PRODUCT}"
Caption "$(Caption)"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\hotaru"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "$(Caption)"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_LICENSEPAGE_CHECKBOX
!insertmacro MUI_PAGE_LICENSE "$(Licence)"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${MAIN_EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunNow)"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one shown where the system's is neither.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"
; The licence pages' texts are UTF-8 with a mark, made by the build
; beside the program folder from windows/licence-*.txt.
LicenseLangString Licence ${LANG_JAPANESE} "${PROGRAM_FOLDER}.licence-ja.txt"
LicenseLangString Licence ${LANG_ENGLISH} "${PROGRAM_FOLDER}.licence-en.txt"
!include "${__FILEDIR__}/texts.nsh"

; The program folder's files, listed by the build (Delete lines for the
; uninstaller, deepest first).
!include "${PROGRAM_FOLDER}.uninstall.nsh"

; The silent install's options, read and checked before anything changes.
Var ContentKey
Var NameKey
Var UserFolder
Var InstallFile

; A silent install's option, or "" when it is not given. An option that
; the line holds but that cannot be read as one (quoted whole:
; "/NAME=value" in place of /NAME="value") is refused, never passed by.
!macro Option NAME VAR
  ClearErrors
  ${GetOptions} $0 "/${NAME}=" ${VAR}
  ${If} ${Errors}
    StrCpy ${VAR} ""
    StrCpy $R0 "/${NAME}="
    Call LineHolds
    ${If} $R1 != ""
      !insertmacro Refuse "$(OptionNotRead) /${NAME}="
    ${EndIf}
  ${EndIf}
!macroend

; The installer ends with status 2 and changes nothing.
!macro Refuse TEXT
  MessageBox MB_ICONSTOP|MB_OK "${TEXT}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

; $R1: "" unless the command line $0 holds $R0 (in any letter case).
Function LineHolds
  StrCpy $R1 ""
  StrLen $R2 $R0
  StrCpy $R3 0
  ${Do}
    StrCpy $R4 $0 $R2 $R3
    ${IfThen} $R4 == "" ${|} Return ${|}
    ${If} $R4 == $R0
      StrCpy $R1 "yes"
      Return
    ${EndIf}
    IntOp $R3 $R3 + 1
  ${Loop}
FunctionEnd

; The program takes a key of printable ASCII without blanks; any other it
; would pass by for the shipped one, silently. $R0: the key; $R1: "" when it
; is such a key.
!define KEY_CHARACTERS "!$\"#$$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
Function CheckKey
  StrCpy $R1 ""
  StrLen $R2 $R0
  StrCpy $R3 0
  ${DoWhile} $R3 < $R2
    StrCpy $R4 $R0 1 $R3
    StrCpy $R5 0
    ${Do}
      StrCpy $R6 "${KEY_CHARACTERS}" 1 $R5
      ${If} $R6 == ""
        StrCpy $R1 "bad"
        Return
      ${EndIf}
      ${IfThen} $R6 S== $R4 ${|} ${ExitDo} ${|}
      IntOp $R5 $R5 + 1
    ${Loop}
    IntOp $R3 $R3 + 1
  ${Loop}
FunctionEnd

!macro CheckKeyOption VAR
  ${If} ${VAR} != ""
    StrCpy $R0 ${VAR}
    Call CheckKey
    ${If} $R1 != ""
      !insertmacro Refuse "$(BadKey) ${VAR}"
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    !insertmacro Refuse "$(Needs64)"
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $0
  !insertmacro Option "CONTENTKEY" $ContentKey
  !insertmacro Option "NAMEKEY" $NameKey
  !insertmacro Option "USERFOLDER" $UserFolder
  !insertmacro Option "INSTALLFILE" $InstallFile
  !insertmacro CheckKeyOption $ContentKey
  !insertmacro CheckKeyOption $NameKey
  ${If} $InstallFile != ""
  ${AndIfNot} ${FileExists} $InstallFile
    !insertmacro Refuse "$(NoInstallFile) $InstallFile"
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${PROGRAM_FOLDER}/*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Call WriteInstallFile

  ; Start-menu entries for every user of the PC; they start in the program
  ; folder, where its data set is.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${MAIN_EXE}" "" "$INSTDIR\${MAIN_EXE}" 0
  CreateShortCut "$SMPROGRAMS\${TEACHER_ENTRY}.lnk" "$INSTDIR\${MAIN_EXE}" "--teacher" "$INSTDIR\${MAIN_EXE}" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "$(Publisher)"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${MAIN_EXE},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; %ProgramData%\hotaru\hotaru-install.ini: an administrator's prepared file
; (/INSTALLFILE=) or, on a first install, the shipped one; then the keys and
; the user folder given. What an earlier install or an administrator set
; stays unless an option names it anew. The shipped file is UTF-16 with its
; mark, so that a folder name in any script is written as it is.
Function WriteInstallFile
  CreateDirectory "$APPDATA\hotaru"
  ${If} $InstallFile != ""
    ClearErrors
    CopyFiles /SILENT "$InstallFile" "${INSTALL_FILE}"
    ${If} ${Errors}
      !insertmacro Refuse "$(NoInstallFile) $InstallFile"
    ${EndIf}
  ${ElseIfNot} ${FileExists} "${INSTALL_FILE}"
    CopyFiles /SILENT "$INSTDIR\hotaru-install.ini" "${INSTALL_FILE}"
  ${EndIf}
  ${If} $ContentKey != ""
    WriteINIStr "${INSTALL_FILE}" "Keys" "ContentKey" "$ContentKey"
  ${EndIf}
  ${If} $NameKey != ""
    WriteINIStr "${INSTALL_FILE}" "Keys" "NameKey" "$NameKey"
  ${EndIf}
  ${If} $UserFolder != ""
    WriteINIStr "${INSTALL_FILE}" "Folders" "UserFolder" "$UserFolder"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${TEACHER_ENTRY}.lnk"
  !insertmacro RemoveProgramFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
