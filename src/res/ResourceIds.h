/*
 * Maps names to the plain integers by which commands, dialogs, controls, icons and bitmaps are
 * found. The constants are compile-time values with no table or check behind them, so a changed
 * number takes effect only in code that is rebuilt, and the resource stored under the old number
 * is no longer found. Values are not unique across the header: the prefix and the dialog a control
 * belongs to give a number its meaning. Two names with the same value cannot both be case labels
 * of one switch.
 */
#pragma once

// Numeric ids of commands, dialogs, controls and strings, with the numbers the
// program's stored files and documents use. Each area keeps its own block.

namespace res {

// ---- framework
constexpr int ID_WIZFINISH = 12325;

// ---- application and main frame
constexpr int IDR_MAINFRAME = 128;
// The value alone does not tell the kind of resource: 103 is also IDD_COLORED_BAR, a dialog
// number.
constexpr int IDR_PROGRAMTYPE = 103;
constexpr int IDR_PARTYPE = 139;
constexpr int IDR_CHARTTYPE = 140;
constexpr int IDR_CAMTYPE = 151;
constexpr int IDD_ABOUTBOX = 100;
// Project information (dialog 298).
constexpr int IDD_PROJECT_INFO = 298;
constexpr int IDC_PROJECT_NAME = 1285;
constexpr int IDC_PROJECT_VERSION = 1286;
constexpr int IDC_PROJECT_AUTHOR = 1287;
constexpr int IDC_PROJECT_DESCRIPTION = 1288;
constexpr int IDC_PROJECT_DATE = 1289;
// Stands outside the run 1285 to 1289 of the other project fields, so a loop over that run misses
// it. The motor selection's model list has the number 1179 as well.
constexpr int IDC_PROJECT_TIME = 1179;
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

// main frame: menus, tool bar, status panes, dialog bars, MDI client
constexpr int ID_FILE_NEW = 57600;
// A command id also picks the command's picture: LoadToolBarImage(57601) reads the resource
// :/TOOLBAR/57601. A new number therefore needs the picture stored under that number too.
constexpr int ID_FILE_OPEN = 57601;
// First and last of a run of four: the two entries between them, 57617 and 57618, have no names
// here. The place in the list is the id less 57616, so 57618 is the third entry, index 2.
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_FILE4 = 57619;
// The program's own commands lie between 32771 and 32908, but the menus are interleaved there:
// ID_FILE_EDIT_WIZARD is 32905, far from the other file commands and beside the maintenance ones.
// A range test cannot tell which menu a command belongs to.
constexpr int ID_FILE_SAVE_PROJECT = 32771;
constexpr int ID_FILE_SAVE_PROJECT_AS = 32772;
constexpr int ID_FILE_CLOSE_PROJECT = 32773;
constexpr int ID_FILE_EDIT_WIZARD = 32905;
constexpr int ID_FILE_UPLOAD_PROJECT = 32815;
constexpr int ID_FILE_DOWNLOAD_PROGRAM = 32819;
constexpr int ID_FILE_DOWNLOAD_PARAMETERS = 32821;
constexpr int ID_FILE_DOWNLOAD_CAM = 32900;
constexpr int ID_VIEW_PROGRAM = 32780;
constexpr int ID_VIEW_PARAMETERS = 32781;
constexpr int ID_VIEW_WORKSPACE = 32782;
constexpr int ID_VIEW_HISTORY = 32783;
constexpr int ID_VIEW_CHART = 32784;
constexpr int ID_VIEW_VARIABLES = 32852;
constexpr int ID_VIEW_CAM_LIST = 32899;
constexpr int ID_RUN_PROGRAM = 32785;
constexpr int ID_RUN_JOG = 32786;
constexpr int ID_RUN_SERVO_ON = 32787;
constexpr int ID_RUN_SERVO_OFF = 32788;
constexpr int ID_TOOLS_AUTOTUNING = 32791;
constexpr int ID_RUN_HOME = 32793;
constexpr int ID_RUN_STOP = 32794;
constexpr int ID_COMM_ONLINE = 32795;
constexpr int ID_COMM_OFFLINE = 32797;
constexpr int ID_MAINT_OPEN_LOG = 32799;
constexpr int ID_MAINT_CLOSE_LOG = 32800;
constexpr int ID_WINDOW_PROJECT_SCREEN = 32802;
constexpr int ID_WINDOW_PROGRAM_EDIT_SCREEN = 32803;
constexpr int ID_WINDOW_USER_SCREEN = 32805;
constexpr int ID_WINDOW_SAVE_USER_SCREEN = 32807;
constexpr int ID_COMM_SETTING = 32808;
// The three run modes are consecutive, 32822 to 32824, so they can be handled as a range; keep
// them together if one is ever renumbered.
constexpr int ID_RUN_PROGRAM_MODE = 32822;
constexpr int ID_RUN_IMMEDIATE_MODE = 32823;
constexpr int ID_RUN_SEQUENTIAL_MODE = 32824;
constexpr int ID_MAINT_SEND_COMMAND = 32828;
constexpr int ID_MAINT_RESET_DEFAULTS = 32841;
constexpr int ID_MAINT_PASSWORD = 32851;
constexpr int ID_RUN_STOP_PROGRAM = 32865;
constexpr int ID_MAINT_RESET_DRIVE = 32874;
constexpr int ID_TOOLS_MECHANICAL_ANALYSIS = 32876;
constexpr int ID_TOOLS_ELECTRONIC_CAM = 32898;
constexpr int ID_MAINT_ALARMS = 32902;
constexpr int ID_MAINT_ABSOLUTE_ENCODER = 32903;
constexpr int ID_COMM_COMPOWAYF = 32904;
constexpr int ID_MAINT_IMPORT_MOTOR = 32908;
// The pane ids are not consecutive (101, 102, 147, 148, 152), so a pane's position cannot be
// worked out by subtracting the first id.
constexpr int ID_INDICATOR_ONLINE = 101;
constexpr int ID_INDICATOR_SERVO = 102;
constexpr int ID_INDICATOR_RUN = 147;
constexpr int ID_INDICATOR_RESET = 148;
constexpr int ID_INDICATOR_AXIS = 152;
constexpr int IDS_DATA_NOT_SENT = 122;
constexpr int IDS_DICTIONARY_PREFIX = 154;
// Passed to LoadIcon, which looks for :/ICON/130. IDD_GATEWAY is 130 too without a clash, because
// the resource type is part of the path.
constexpr int IDI_ONLINE = 130;
constexpr int IDI_OFFLINE = 131;
constexpr int IDD_COLORED_BAR = 103;
constexpr int IDC_BAR_TEXT = 1102;
// A bitmap number for LoadBitmap, which looks for :/BMP/316 and returns a null pixmap when that is
// absent.
constexpr int IDB_MDI_BACKGROUND = 316;
constexpr int IDD_GATEWAY = 130;

// ---- controls
constexpr int IDR_GIF_TUNING_RUNNING = 191; // resource type "GIF"
// The screen and print grids are separate pictures; loadResource("BMP", 238) reads :/BMP/238 and
// returns false if it does not exist.
constexpr int IDB_PLOT_GRID_SCREEN = 238;   // resource type "BMP"
constexpr int IDB_PLOT_GRID_PRINT = 239;    // resource type "BMP"

// ---- drive communication
constexpr int IDD_TERMINAL = 155;
constexpr int IDC_TERMINAL_COMM = 1017;
constexpr int IDC_TERMINAL_REQUEST = 1003;
constexpr int IDC_TERMINAL_TRAFFIC = 1004;
constexpr int IDC_TERMINAL_SEND = 9439;
constexpr int IDC_TERMINAL_READ = 1006;
constexpr int IDC_TERMINAL_WRITE = 1007;
constexpr int IDC_TERMINAL_BLOCK_READ = 9670;
constexpr int IDC_TERMINAL_ADDRESS = 1010;
constexpr int IDC_TERMINAL_HEX_VALUE = 1011;
constexpr int IDC_TERMINAL_CALC_HEX = 1012;
constexpr int IDC_TERMINAL_CALC_DEC = 1013;
constexpr int IDC_TERMINAL_DEC_VALUE = 1014;
constexpr int IDD_HISTORY = 159;
constexpr int IDC_HISTORY_GRID = 1002;
constexpr int IDI_HISTORY = 163;
constexpr int IDD_COMM_SETTINGS = 108;
// These numbers mean something only together with their dialog: 1003 is the data bits here and the
// request field in the terminal, 1002 the parity here and the grid in the history.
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
constexpr int IDD_PASSWORD = 185;
constexpr int IDC_PASSWORD_ENTRY = 1103;
constexpr int IDC_PASSWORD_NOTICE = 1135;
constexpr int IDD_TRANSFER_PROGRESS = 164;
constexpr int IDC_TRANSFER_PROGRESS = 1020;
constexpr int IDC_TRANSFER_DIRECTION = 1021;

// ---- parameters and wizard
constexpr int ID_FILE_PRINT_PARAMETERS = 32826;
constexpr int IDD_PARAM_EDIT = 165;
constexpr int IDC_PARAM_EDIT_DIGITS = 1126;
// The ids rise while the cells fall: the cell is 1131 less the id, so 1129 works on cell 2.
constexpr int IDC_PARAM_EDIT_SPIN4 = 1127; // spins over digit cells 4, 3, 2, 1, 0
constexpr int IDC_PARAM_EDIT_SPIN5 = 1128;
constexpr int IDC_PARAM_EDIT_SPIN6 = 1129;
constexpr int IDC_PARAM_EDIT_SPIN7 = 1130;
constexpr int IDC_PARAM_EDIT_SPIN8 = 1131;

// set-up wizard: pages by dialog template, then each page's controls
constexpr int IDD_WIZ_MOTOR_SELECT = 276;
// The pages' numbers do not rise in the order listed (277, 288, 280, 283), so neither the next nor
// the previous page can be found by counting.
constexpr int IDD_WIZ_DRIVER_MODE = 277;
constexpr int IDD_WIZ_USER_UNITS = 288;
constexpr int IDD_WIZ_DEFAULT_PROFILE = 280;
constexpr int IDD_WIZ_ANALOG_INPUTS = 283;
constexpr int IDD_WIZ_PULSE_TRAIN = 284;
constexpr int IDD_WIZ_INPUT = 278;
constexpr int IDD_WIZ_OUTPUTS = 289;
constexpr int IDD_WIZ_PG_DIVIDER = 285;
constexpr int IDD_WIZ_FINAL = 293;
constexpr int IDD_MOTOR_SETTING = 252;
constexpr int IDS_WIZARD_FILE = 150; // "\Wizard.zbw"
constexpr int IDC_MOTOR_SELECT_SERIES_LIST = 1165;
constexpr int IDC_MOTOR_SELECT_MODEL_LIST = 1179;
constexpr int IDC_MOTOR_SELECT_SERIES = 1180;
constexpr int IDC_MOTOR_SELECT_MODEL = 1181;
constexpr int IDC_MOTOR_SELECT_ADD_MOTOR = 1182;
constexpr int IDC_MOTOR_SELECT_TYPE = 1183;
constexpr int IDC_MOTOR_SELECT_SET_CHARACTERISTICS = 1255;
constexpr int IDC_MOTOR_SELECT_PN280 = 1256;
constexpr int IDC_MOTOR_SELECT_SHOW_CHARACTERISTICS = 1265;
// Same number as IDC_COMM_AXIS_ADDRESS, which is in the communication block.
constexpr int IDC_DRIVER_AXIS = 1159;
constexpr int IDC_DRIVER_CONTROL_MODE = 1203;
constexpr int IDC_DRIVER_FORWARD = 1244;
constexpr int IDC_DRIVER_REVERSE = 1245;
constexpr int IDC_DRIVER_IO_DISABLE = 1261;
constexpr int IDC_DRIVER_IO_ENABLE = 1262;
constexpr int IDC_DRIVER_IO_GROUP = 1264;
constexpr int IDC_DRIVER_EXPLANATION = 1270;
// The three commutation choices run from 1276 to 1278; 1279 is the group, not a fourth choice.
constexpr int IDC_DRIVER_COMMUTATION_SOFTWARE = 1276;
constexpr int IDC_DRIVER_COMMUTATION_UVW = 1277;
constexpr int IDC_DRIVER_COMMUTATION_INVERTED_UVW = 1278;
constexpr int IDC_DRIVER_COMMUTATION_GROUP = 1279;
constexpr int IDC_DRIVER_COMPOWAYF_NODE = 1311;
constexpr int IDC_DRIVER_USE_COMPOWAYF = 1312;
constexpr int IDC_DRIVER_COMPOWAYF_BAUD = 1314;
constexpr int IDC_MOTOR_SETTING_DATA_GRID = 1002;
constexpr int IDC_MOTOR_SETTING_ENCODER = 1011;
constexpr int IDC_MOTOR_SETTING_UNITS = 1177;
// 1179 is the type here but the model list in the motor selection, and 1183 is the overload grid
// here but the type there. Mixing up the two prefixes compiles and addresses the wrong control.
constexpr int IDC_MOTOR_SETTING_TYPE = 1179;
constexpr int IDC_MOTOR_SETTING_OVERLOAD_GRID = 1183;
constexpr int IDC_MOTOR_SETTING_TYPE_GROUP = 1266;

// ---- gateway-PLC layer and connection sheets
constexpr int IDC_GATEWAY_LOG = 1309;
constexpr int IDD_NETWORK_SELECTION = 131;
constexpr int IDC_NETWORK_CONNECTION_TYPE = 1000;
constexpr int IDC_NETWORK_SETTINGS = 1002;
constexpr int IDC_NETWORK_TOOL = 1306;
constexpr int IDC_MAKE_DEFAULT = 1307;
constexpr int IDD_DIRECT_NETWORK = 132;
constexpr int IDD_DIRECT_COMM = 133;
constexpr int IDC_DIRECT_PORT = 1007;
constexpr int IDC_DIRECT_BAUD_RATE = 9670;
// Not interchangeable with the IDC_COMM_ ids of the same settings: parity is 1009 here and 1002
// there. The order differs too, with stop bits numbered before data bits.
constexpr int IDC_DIRECT_PARITY = 1009;
constexpr int IDC_DIRECT_DATA_BITS = 1011;
constexpr int IDC_DIRECT_STOP_BITS = 1010;
constexpr int IDC_DIRECT_NODE = 1004;
constexpr int IDC_DIRECT_TIMEOUT = 1006;
constexpr int IDC_DIRECT_RETRIES = 9670;
constexpr int IDD_REMOTE_NETWORK = 134;
constexpr int IDC_REMOTE_NODE = 1004;
constexpr int IDC_REMOTE_UNIT = 1023;
constexpr int IDC_REMOTE_INNER_BOARD = 1021;
// Ports 1 to 4 are consecutive, so port n is 1016 + n: port 3 is 1019.
constexpr int IDC_REMOTE_PORT1 = 1017;
constexpr int IDC_REMOTE_PORT2 = 1018;
constexpr int IDC_REMOTE_PORT3 = 1019;
constexpr int IDC_REMOTE_PORT4 = 1020;
constexpr int IDD_REMOTE_GATEWAY = 314;
constexpr int IDC_GATEWAY_DEVICE = 1016;
constexpr int IDC_GATEWAY_PROPERTIES = 1013;
constexpr int IDC_GATEWAY_ADD = 1014;
constexpr int IDC_GATEWAY_REMOVE = 1015;
// The dialog and its two fields share one run, 2130 to 2132, that no other id in this header uses.
constexpr int IDD_PLC_ENTRY = 2130;
constexpr int IDC_PLC_ENTRY_NAME = 2131;
constexpr int IDC_PLC_ENTRY_CONFIG = 2132;

// ---- program and cam
constexpr int IDD_VARIABLES = 205;
constexpr int IDC_VARIABLES_LIST = 1109;

// ---- trace and tuning

} // namespace res
