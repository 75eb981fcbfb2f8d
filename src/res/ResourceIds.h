#pragma once

// Numeric ids of commands, dialogs, controls and strings, with the numbers the
// program's stored files and documents use. Each area keeps its own block.

namespace res {

// ---- framework
constexpr int ID_WIZFINISH = 12325;

// ---- application and main frame
constexpr int IDR_MAINFRAME = 128;
constexpr int IDR_PROGRAMTYPE = 103;
constexpr int IDR_PARTYPE = 139;
constexpr int IDR_CHARTTYPE = 140;
constexpr int IDR_CAMTYPE = 151;
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_DRIVE_VERSION = 313;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_HELP_HELP = 32840;
constexpr int IDC_ABOUT_VERSION = 1160;
constexpr int IDC_ABOUT_PICTURE = 1300;
constexpr int IDC_ABOUT_NAME = 1301;
constexpr int IDC_ABOUT_TRADEMARK = 1314;
constexpr int IDC_DRIVE_VERSION_LIST = 1302;
constexpr int IDC_DRIVE_VERSION_TEXT = 1304;

// ---- controls
constexpr int IDR_GIF_TUNING_RUNNING = 191; // resource type "GIF"
constexpr int IDB_PLOT_GRID_SCREEN = 238;   // resource type "BMP"
constexpr int IDB_PLOT_GRID_PRINT = 239;    // resource type "BMP"

// ---- drive communication
constexpr int IDD_TERMINAL = 155;
constexpr int IDC_TERMINAL_COMM = 1017;
constexpr int IDC_TERMINAL_REQUEST = 1003;
constexpr int IDD_HISTORY = 159;
constexpr int IDC_HISTORY_GRID = 1002;
constexpr int IDI_HISTORY = 163;
constexpr int IDD_COMM_SETTINGS = 108;
constexpr int IDC_COMM_PORT = 1000;
constexpr int IDC_COMM_BAUD_RATE = 1001;
constexpr int IDC_COMM_PARITY = 1002;
constexpr int IDC_COMM_DATA_BITS = 1003;
constexpr int IDC_COMM_STOP_BITS = 1004;
constexpr int IDC_COMM_FLOW_CONTROL = 9439;
constexpr int IDC_COMM_LOCAL_ECHO = 1006;
constexpr int IDC_COMM_SEND_LF = 1007;
constexpr int IDC_COMM_PROTOCOL = 1009;
constexpr int IDC_COMM_AXIS_ADDRESS = 1159;
constexpr int IDD_INFO_MESSAGE = 291;
constexpr int IDC_INFO_ICON = 1245;
constexpr int IDC_INFO_TEXT = 1246;

// ---- parameters and wizard

// ---- program and cam
constexpr int IDD_VARIABLES = 205;
constexpr int IDC_VARIABLES_LIST = 1109;

// ---- trace and tuning

} // namespace res
