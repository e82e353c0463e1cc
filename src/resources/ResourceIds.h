/*
 * Gives integer names to dialogs, controls, the icon and strings, so that the code using an id and
 * the tables defining it agree on one number. Each kind is a number space of its own: 1001 is both
 * IDC_NEXT and IDS_PAUSE, so an id has a meaning only together with the kind of lookup it goes to.
 * IDC_KEY_FIRST, IDC_ACTIVATE_FIRST and IDS_TAB_FIRST are bases of runs, whose members are reached
 * by adding an index that starts at zero.
 */
#pragma once

// Dialog, control, icon and string ids shared by the layers.
namespace resources {

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_REMOTE = 102;
constexpr int IDR_MAINFRAME = 128;  // the application icon
constexpr int IDD_SETUP = 129;
constexpr int IDD_POWERPOINT = 130;
constexpr int IDD_MEDIAPLAYER = 131;
constexpr int IDD_ITUNES = 132;
constexpr int IDD_KEYMAP = 140;
constexpr int IDD_WAIT = 141;
constexpr int IDD_PAIRPHONE = 142;

// Controls
constexpr int IDC_PREVIOUS = 1000;  // "<<"
constexpr int IDC_NEXT = 1001;      // ">>"
constexpr int IDC_OPENFILE = 1002;
constexpr int IDC_COMPORT = 1003;
constexpr int IDC_CONNECT = 1004;
constexpr int IDC_IPPORT = 1005;  // on the main window
// Shares 1005 with IDC_IPPORT, which works only because the two sit on different windows; a search
// by control id has to start from the right one.
constexpr int IDC_START = 1005;   // on the application pages
constexpr int IDC_CLOSE = 1006;
constexpr int IDC_FIRST = 1007;  // "|<<"
constexpr int IDC_LAST = 1008;   // ">>|"
constexpr int IDC_PAUSE = 1009;
constexpr int IDC_RESTART = 1010;
constexpr int IDC_STATUS = 1011;
constexpr int IDC_TAB = 1012;
constexpr int IDC_PLAYLIST = 1013;
constexpr int IDC_FULLSCREEN = 1015;
constexpr int IDC_SHOWPLAYER = 1016;
constexpr int IDC_LINKKIND = 1017;
constexpr int IDC_KEYMAP = 1018;
// Index 0 gives 1019 and index 11 gives 1030, so the run ends just below IDC_VOLUP at 1031 and a
// thirteenth key would collide with it.
constexpr int IDC_KEY_FIRST = 1019;  // 1019..1030, one per handheld key
constexpr int IDC_VOLUP = 1031;
constexpr int IDC_VOLDOWN = 1032;
constexpr int IDC_ACTIVATE_FIRST = 1050;  // 1050..1052, one per application page
constexpr int IDC_WAITTEXT = 1100;
constexpr int IDC_IGNOREDISCONNECT = 1101;
constexpr int IDC_WEBPORT = 1102;    // on the main window
constexpr int IDC_PAIRPHONE = 1103;  // on the main window
constexpr int IDC_PAIRQR = 1104;     // on the pairing window
constexpr int IDC_PAIRADDRESS = 1105;
constexpr int IDC_PAIRCODE = 1106;
constexpr int IDC_NEWPAIR = 1107;
constexpr int IDC_FORGETPHONES = 1108;

// These two match the values Windows itself gives to the standard OK and Cancel buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Strings
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDS_SLIDE = 1000;
constexpr int IDS_PAUSE = 1001;
constexpr int IDS_READY = 1003;
constexpr int IDS_NOPRESENTATION = 1004;
constexpr int IDS_ENDED = 1005;
constexpr int IDS_NOCONNECTION = 1006;
constexpr int IDS_NOPLAYLIST = 1008;
constexpr int IDS_JOINED = 1009;
constexpr int IDS_TAB_SETUP = 1999;
// A new page would take 2003, which is still free, and needs its own entry in the string table.
constexpr int IDS_TAB_FIRST = 2000;  // 2000..2002, one per application page
constexpr int IDS_ACTION_STARTPAUSE = 2022;
constexpr int IDS_ACTION_NEXT = 2023;
constexpr int IDS_ACTION_PREVIOUS = 2024;
constexpr int IDS_ACTION_LAST = 2025;
constexpr int IDS_ACTION_FIRST = 2026;
constexpr int IDS_ACTION_STOP = 2027;
constexpr int IDS_ACTION_NOTES = 2028;
constexpr int IDS_ACTION_FASTFORWARD = 2029;
constexpr int IDS_ACTION_REWIND = 2030;
constexpr int IDS_ACTION_VOLUMEUP = 2031;
constexpr int IDS_ACTION_VOLUMEDOWN = 2032;
constexpr int IDS_ACTION_NONE = 2033;
constexpr int IDS_WAIT_STARTING = 3000;
constexpr int IDS_WAIT_CLOSING = 3001;
constexpr int IDS_WAIT_CONNECTING = 3002;
constexpr int IDS_FORGETPHONES = 3100;
constexpr int IDS_ERR_OLE = 9000;
constexpr int IDS_ERR_SOCKETS = 9001;
constexpr int IDS_ERR_POWERPOINT = 9002;
constexpr int IDS_ERR_MEDIAPLAYER = 9003;
constexpr int IDS_ERR_OPENSERIAL = 9004;
constexpr int IDS_ERR_OPENIP = 9005;
constexpr int IDS_ERR_CONFIGSERIAL = 9006;
constexpr int IDS_ERR_READSERIAL = 9007;
constexpr int IDS_ERR_READNET = 9008;
constexpr int IDS_ERR_WRITESERIAL = 9009;
constexpr int IDS_ERR_WRITENET = 9010;
constexpr int IDS_ERR_FRAMESDROPPED = 9011;

}  // namespace resources
