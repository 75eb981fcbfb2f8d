-- Commands of the drive's command language.
-- Columns: Name, Op-Code, Group, Description, ArgNumber, Immediate, Program, Sequential, Arg1 ... Arg6, Color.
-- Codes that the protocol itself uses (identification, status, transfers, tuning, trace) are not commands here.

-- Motion
INSERT INTO Commands VALUES ('Home', 130, 'Motion', 'Search the home position with the homing parameters',
    0, 0, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('MoveAbsolute', 65, 'Motion', 'Move to an absolute position',
    3, 1, 1, 1, 'TargetPosition', 'MoveSpeed', 'MoveAcceleration', NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('MoveIncremental', 73, 'Motion', 'Move by a distance from the present position',
    3, 1, 1, 1, 'Distance', 'MoveSpeed', 'MoveAcceleration', NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('MoveProfile', 67, 'Motion', 'Move with a complete motion profile',
    6, 1, 1, 1, 'TargetPosition', 'MoveSpeed', 'MoveAcceleration', 'MoveDeceleration', 'JerkTime', 'MoveMode', 0x800000);
INSERT INTO Commands VALUES ('MoveVelocity', 88, 'Motion', 'Run at a constant velocity until stopped',
    2, 1, 1, 1, 'Velocity', 'MoveAcceleration', NULL, NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('Stop', 84, 'Motion', 'Stop the motion; On stops the running program too',
    1, 1, 1, 1, 'StopProgram', NULL, NULL, NULL, NULL, NULL, 0x0000FF);
INSERT INTO Commands VALUES ('WaitMotionEnd', 71, 'Motion', 'Wait until the motion has ended',
    0, 0, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('SetPosition', 80, 'Motion', 'Set the present position to a new value',
    1, 1, 1, 1, 'NewPosition', NULL, NULL, NULL, NULL, NULL, 0x800000);
INSERT INTO Commands VALUES ('SpeedOverride', 79, 'Motion', 'Scale the speed of the motions',
    1, 1, 1, 1, 'OverridePercent', NULL, NULL, NULL, NULL, NULL, 0x800000);

-- Program flow
INSERT INTO Commands VALUES ('RunProgram', 78, 'Program Flow', 'Run the stored program from a line',
    1, 1, 0, 1, 'StartLine', NULL, NULL, NULL, NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('Jump', 74, 'Program Flow', 'Continue at a line',
    1, 0, 1, 0, 'LineNumber', NULL, NULL, NULL, NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('JumpIf', 75, 'Program Flow', 'Continue at a line when the condition holds',
    4, 0, 1, 0, 'CompareVariable', 'Condition', 'CompareValue', 'LineNumber', NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('Call', 76, 'Program Flow', 'Call the subroutine that starts at a line',
    1, 0, 1, 0, 'LineNumber', NULL, NULL, NULL, NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('Return', 82, 'Program Flow', 'Return from a subroutine',
    0, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('EndProgram', 66, 'Program Flow', 'End the program',
    0, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0x008000);
INSERT INTO Commands VALUES ('Delay', 68, 'Program Flow', 'Wait for a time',
    1, 0, 1, 1, 'DelayTime', NULL, NULL, NULL, NULL, NULL, 0x008000);

-- Variables
INSERT INTO Commands VALUES ('SetVariable', 81, 'Variables', 'Write a value into a variable',
    2, 1, 1, 1, 'TargetVariable', 'VariableValue', NULL, NULL, NULL, NULL, 0x800080);
INSERT INTO Commands VALUES ('AddVariable', 85, 'Variables', 'Add a value to a variable',
    2, 1, 1, 1, 'TargetVariable', 'Addend', NULL, NULL, NULL, NULL, 0x800080);
INSERT INTO Commands VALUES ('CopyVariable', 89, 'Variables', 'Copy one variable into another',
    2, 1, 1, 1, 'TargetVariable', 'SourceVariable', NULL, NULL, NULL, NULL, 0x800080);
INSERT INTO Commands VALUES ('CapturePosition', 101, 'Variables', 'Store the present position in a variable',
    1, 1, 1, 1, 'TargetVariable', NULL, NULL, NULL, NULL, NULL, 0x800080);

-- I/O
INSERT INTO Commands VALUES ('SetOutput', 111, 'I/O', 'Switch a general-purpose output',
    2, 1, 1, 1, 'OutputNumber', 'OutputState', NULL, NULL, NULL, NULL, 0x008080);
INSERT INTO Commands VALUES ('WaitInput', 112, 'I/O', 'Wait until an input reaches a state',
    3, 0, 1, 1, 'InputNumber', 'InputState', 'WaitTimeout', NULL, NULL, NULL, 0x008080);

-- Drive control
INSERT INTO Commands VALUES ('Servo', 69, 'Drive Control', 'Switch the servo on or off',
    1, 1, 1, 1, 'ServoState', NULL, NULL, NULL, NULL, NULL, 0x000080);
INSERT INTO Commands VALUES ('AlarmReset', 114, 'Drive Control', 'Reset the current alarm',
    0, 1, 0, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0x000080);
INSERT INTO Commands VALUES ('SelectGains', 115, 'Drive Control', 'Select the first or second gain set',
    1, 1, 1, 1, 'GainSet', NULL, NULL, NULL, NULL, NULL, 0x000080);
INSERT INTO Commands VALUES ('SetTorqueLimit', 102, 'Drive Control', 'Limit the motor torque',
    1, 1, 1, 1, 'TorqueLimitValue', NULL, NULL, NULL, NULL, NULL, 0x000080);

-- Electronic cam
INSERT INTO Commands VALUES ('CamStart', 116, 'Electronic Cam', 'Start following a cam profile',
    3, 1, 1, 1, 'CamProfile', 'MasterSource', 'CamMode', NULL, NULL, NULL, 0x808000);
INSERT INTO Commands VALUES ('CamStop', 117, 'Electronic Cam', 'Stop following the cam profile',
    0, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, 0x808000);
