/*
 * Maps command IDs to their help texts and answers two questions about them: the text of one
 * command, and which commands have a text. Both public functions read the same constant table, so
 * an ID that CommandPromptIds lists is one that CommandPrompt finds. Adding a command takes just a
 * new table entry.
 */
#include "res/CommandPrompts.h"

#include "res/ResourceIds.h"

#include <map>

namespace res {

namespace {

// An entry holds a sentence, a newline and a short name in one string; keep that order and the
// single newline in new entries, since the text is handed out undivided.
const std::map<int, const char*>& prompts()
{
    // Built on the first call, so it does not depend on the initialization order of other static
    // objects. The map orders entries by ID value, whatever their order here. If an ID is listed
    // twice, the first entry stays and the later one is dropped without an error. The values point
    // to string literals, which last as long as the program, so nothing has to be freed.
    static const std::map<int, const char*> table = {
        {ID_FILE_NEW, "Create a new project\nNew Project"},
        {ID_FILE_OPEN, "Open an existing project\nOpen Project"},
        {ID_FILE_SAVE_PROJECT, "Save the active project\nSave Project"},
        {ID_FILE_SAVE_PROJECT_AS, "Save the active project with a new name\nSave Project As"},
        {ID_FILE_CLOSE_PROJECT, "Close the active project\nClose Project"},
        {ID_FILE_EDIT_WIZARD, "Set up motor and drive step by step\nWizard"},
        {ID_FILE_DOWNLOAD_PARAMETERS, "Write the parameters to the drive\nDownload Parameters"},
        {ID_FILE_DOWNLOAD_PROGRAM, "Write the motion program to the drive\nDownload Program"},
        {ID_FILE_DOWNLOAD_CAM, "Write the cam profiles to the drive\nDownload Cam"},
        {ID_FILE_UPLOAD_PROJECT,
         "Read parameters and program from the drive into a new project\nUpload Project"},
        {ID_APP_EXIT, "Quit the application; prompts to save the project\nExit"},
        {ID_VIEW_WORKSPACE, "Show or hide the workspace\nWorkspace"},
        {ID_VIEW_PROGRAM, "Show or hide the program window\nProgram"},
        {ID_VIEW_PARAMETERS, "Show or hide the parameters window\nParameters"},
        {ID_VIEW_HISTORY, "Show or hide the history of sent commands\nHistory"},
        {ID_VIEW_CHART, "Show or hide the chart window\nChart"},
        {ID_VIEW_VARIABLES, "Show or hide the variables window\nVariables"},
        {ID_VIEW_CAM_LIST, "Show or hide the cam list\nCam List"},
        {ID_COMM_ONLINE, "Connect to the drive\nOn - Line"},
        {ID_COMM_OFFLINE, "Disconnect from the drive\nOff - Line"},
        {ID_COMM_SETTING, "Change the serial line settings\nSetting"},
        {ID_COMM_COMPOWAYF, "Communicate through CompoWay/F\nCompoWay/F"},
        {ID_RUN_PROGRAM, "Run the motion program in the drive\nRun Program"},
        {ID_RUN_STOP_PROGRAM, "Stop the motion program\nStop Program"},
        {ID_RUN_STOP, "Stop the motion\nStop (F9)"},
        {ID_RUN_HOME, "Go to the home position\nHome"},
        {ID_RUN_SERVO_ON, "Switch the servo on\nServo On"},
        {ID_RUN_SERVO_OFF, "Switch the servo off\nServo Off"},
        {ID_RUN_IMMEDIATE_MODE, "Commands run at once\nImmediate Mode"},
        {ID_RUN_SEQUENTIAL_MODE, "Commands run one after the other\nSequential Mode"},
        {ID_RUN_PROGRAM_MODE, "Commands go into the program\nProgram Mode"},
        {ID_RUN_JOG, "Move the motor by hand\nJog"},
        {ID_TOOLS_AUTOTUNING, "Tune the drive's gains\nAutotuning"},
        {ID_TOOLS_MECHANICAL_ANALYSIS, "Measure the frequency response of the axis\nMechanical Analysis"},
        {ID_TOOLS_ELECTRONIC_CAM, "Edit the electronic cam\nElectronic Cam"},
        {ID_MAINT_SEND_COMMAND, "Send a raw message to the drive\nSend Command"},
        {ID_MAINT_OPEN_LOG, "Write the drive traffic to a log file\nOpen Log File"},
        {ID_MAINT_CLOSE_LOG, "Stop writing the log file\nClose Log File"},
        {ID_MAINT_ALARMS, "Show the current alarm and the alarm history\nAlarms"},
        {ID_MAINT_ABSOLUTE_ENCODER,
         "Reset the multi-turn data of the absolute encoder\nAbsolute Encoder Setting"},
        {ID_MAINT_RESET_DRIVE, "Restart the drive\nReset Drive"},
        {ID_MAINT_RESET_DEFAULTS,
         "Set the drive's parameters back to their defaults\nReset to default parameters"},
        {ID_MAINT_PASSWORD, "Enter the access code of the special-purpose motor functions\nPassword"},
        {ID_MAINT_IMPORT_MOTOR, "Add a motor file to the motor list\nImport Motor"},
        {ID_WINDOW_PROJECT_SCREEN, "Arrange the windows for the project\nProject Screen"},
        {ID_WINDOW_PROGRAM_EDIT_SCREEN, "Arrange the windows for editing the program\nProgram Edit Screen"},
        {ID_WINDOW_USER_SCREEN, "Arrange the windows as saved\nUser Screen"},
        {ID_WINDOW_SAVE_USER_SCREEN, "Save the arrangement of the windows\nSave User Screen"},
        {ID_HELP_HELP, "Show the help\nHelp"},
        {ID_HELP_SYSTEM_INFO, "Show the information of the connected drive\nSystem Information"},
        {ID_APP_ABOUT, "Show the program's version\nAbout"},
    };
    return table;
}

} // namespace

// Returns both parts together: ID_FILE_NEW gives "Create a new project", a newline and "New
// Project". A caller that wants one part has to split at the newline.
QString CommandPrompt(int commandId)
{
    // An ID without an entry gives a null string, which also tests as empty, so callers can ask
    // for any number.
    const auto it = prompts().find(commandId);
    // Each byte becomes one character here, so table texts must stay within Latin-1; UTF-8
    // sequences would come out garbled.
    return it != prompts().end() ? QString::fromLatin1(it->second) : QString();
}

// Builds a new list on each call, which the caller may change without touching the table. The IDs
// come in ascending order and without duplicates, because they are the map's keys.
QList<int> CommandPromptIds()
{
    QList<int> ids;
    for (const auto& entry : prompts())
        ids << entry.first;
    return ids;
}

} // namespace res
