-- Arguments of the drive commands, looked up by ArgName.
-- Columns: ArgName, Physical Type (bits on the wire), Logical Type, Description, Units, Required, List, Min, Max.
-- A "List" argument's List is "text=value|text=value|..."; the other types leave it empty.

-- Lists
INSERT INTO [Command Arguments] VALUES ('ServoState', '8', 'List', 'Servo', NULL, 1, '|On=1|Off=0', 0, 1);
INSERT INTO [Command Arguments] VALUES ('StopProgram', '8', 'List', 'Stop program too', NULL, 1, 'On=1|Off=0', 0, 1);
INSERT INTO [Command Arguments] VALUES ('MoveMode', '8', 'List', 'Position mode', NULL, 1, 'Absolute=0|Incremental=1', 0, 1);
INSERT INTO [Command Arguments] VALUES ('Condition', '8', 'List', 'Condition', NULL, 1,
    'Equal=0|NotEqual=1|Greater=2|Less=3|GreaterOrEqual=4|LessOrEqual=5', 0, 5);
INSERT INTO [Command Arguments] VALUES ('OutputNumber', '8', 'List', 'Output', NULL, 1, 'Output1=1|Output2=2|Output3=3', 1, 3);
INSERT INTO [Command Arguments] VALUES ('GainSet', '8', 'List', 'Gain set', NULL, 1, 'First=0|Second=1', 0, 1);
INSERT INTO [Command Arguments] VALUES ('MasterSource', '8', 'List', 'Master axis', NULL, 1, 'Encoder=0|PulseTrain=1|Virtual=2', 0, 2);
INSERT INTO [Command Arguments] VALUES ('CamMode', '8', 'List', 'Cam mode', NULL, 0, 'Single=0|Cyclic=1', 0, 1);

-- Yes/no values
INSERT INTO [Command Arguments] VALUES ('OutputState', '8', 'Boolean', 'Output on', NULL, 1, NULL, 0, 1);
INSERT INTO [Command Arguments] VALUES ('InputState', '8', 'Boolean', 'Input state to wait for', NULL, 1, NULL, 0, 1);

-- Variables, and variables or numbers
INSERT INTO [Command Arguments] VALUES ('TargetVariable', '16', 'VarWrite', 'Variable to write', NULL, 1, NULL, 0, 65535);
INSERT INTO [Command Arguments] VALUES ('SourceVariable', '16', 'Variables', 'Variable to read', NULL, 1, NULL, 0, 65535);
INSERT INTO [Command Arguments] VALUES ('CompareVariable', '16', 'Variables', 'Variable to compare', NULL, 1, NULL, 0, 65535);
INSERT INTO [Command Arguments] VALUES ('VariableValue', '32', 'Var&Number', 'Value', NULL, 1, NULL, -2147483648, 2147483647);
INSERT INTO [Command Arguments] VALUES ('Addend', '32', 'Var&Number', 'Value to add', NULL, 1, NULL, -2147483648, 2147483647);
INSERT INTO [Command Arguments] VALUES ('CompareValue', '32', 'Var&Number', 'Compare with', NULL, 1, NULL, -2147483648, 2147483647);
INSERT INTO [Command Arguments] VALUES ('TargetPosition', '32', 'Var&Number', 'Target position', 'user position unit', 1, NULL,
    -2147483648, 2147483647);
INSERT INTO [Command Arguments] VALUES ('Distance', '32', 'Var&Number', 'Distance', 'user position unit', 1, NULL,
    -2147483648, 2147483647);
INSERT INTO [Command Arguments] VALUES ('MoveSpeed', '32', 'Var&Number', 'Speed', 'user speed unit', 0, NULL, 1, 16842751);
INSERT INTO [Command Arguments] VALUES ('MoveAcceleration', '32', 'Var&Number', 'Acceleration', 'user acceleration unit', 0, NULL,
    1, 16842751);
INSERT INTO [Command Arguments] VALUES ('MoveDeceleration', '32', 'Var&Number', 'Deceleration', 'user acceleration unit', 0, NULL,
    1, 16842751);
INSERT INTO [Command Arguments] VALUES ('Velocity', '32', 'Var&Number', 'Velocity (negative: reverse)', 'user speed unit', 1, NULL,
    -16842751, 16842751);
INSERT INTO [Command Arguments] VALUES ('TorqueLimitValue', '16', 'Var&WriteNumber', 'Torque limit', '%', 1, NULL, 0, 800);

-- Plain numbers
INSERT INTO [Command Arguments] VALUES ('StartLine', '16', 'Number', 'Start at line', NULL, 1, NULL, 0, 999);
INSERT INTO [Command Arguments] VALUES ('LineNumber', '16', 'Number', 'Line', NULL, 1, NULL, 0, 999);
INSERT INTO [Command Arguments] VALUES ('NewPosition', '32', 'Number', 'New present position', 'user position unit', 1, NULL,
    -1000000000, 1000000000);
INSERT INTO [Command Arguments] VALUES ('JerkTime', '16', 'Number', 'Jerk time', 'µs', 0, NULL, 0, 63999);
INSERT INTO [Command Arguments] VALUES ('OverridePercent', '8', 'Number', 'Speed override', '%', 1, NULL, 0, 200);
INSERT INTO [Command Arguments] VALUES ('DelayTime', '32', 'Number', 'Delay', 'ms', 1, NULL, 0, 2147483647);
INSERT INTO [Command Arguments] VALUES ('InputNumber', '8', 'Number', 'Input', NULL, 1, NULL, 0, 7);
INSERT INTO [Command Arguments] VALUES ('WaitTimeout', '32', 'Number', 'Time-out (0 waits for ever)', 'ms', 0, NULL, 0, 2147483647);
INSERT INTO [Command Arguments] VALUES ('CamProfile', '8', 'Number', 'Cam profile', NULL, 1, NULL, 1, 16);
