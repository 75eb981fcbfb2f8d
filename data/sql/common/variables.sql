-- Program variables of the drive (Name, Index, Unit, Description, Group, ReadOnly, Min, Max).
-- The index is the variable's number in drive commands. Scratch variables belong to no group.

-- Motion state (read only)
INSERT INTO Variables VALUES ('ActualPosition', 0x0100, 'user position unit', 'Present position', 'Motion', 1, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('CommandPosition', 0x0101, 'user position unit', 'Commanded position', 'Motion', 1, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('PositionError', 0x0102, 'encoder count', 'Position error', 'Motion', 1, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('ActualSpeed', 0x0103, 'user speed unit', 'Present speed', 'Motion', 1, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('CommandSpeed', 0x0104, 'user speed unit', 'Commanded speed', 'Motion', 1, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('ActualTorque', 0x0105, '%', 'Present torque', 'Motion', 1, -800, 800);
INSERT INTO Variables VALUES ('MotionEnded', 0x0106, NULL, '1 when the last motion has ended', 'Motion', 1, 0, 1);
INSERT INTO Variables VALUES ('Follower_synchronized', 0x0107, NULL, '1 while the follower is inside the synchronized window', 'Motion', 1, 0, 1);
INSERT INTO Variables VALUES ('HomeDone', 0x0108, NULL, '1 after a completed homing', 'Motion', 1, 0, 1);

-- Inputs and outputs
INSERT INTO Variables VALUES ('Inputs', 0x0200, NULL, 'Input states, input 0 in bit 0', 'I/O', 1, 0, 255);
INSERT INTO Variables VALUES ('Outputs', 0x0201, NULL, 'Output states, output 1 in bit 0', 'I/O', 0, 0, 7);
INSERT INTO Variables VALUES ('AnalogInput', 0x0202, 'mV', 'Analog reference input', 'I/O', 1, -10000, 10000);

-- Program
INSERT INTO Variables VALUES ('ProgramLine', 0x0300, NULL, 'Line being executed', 'Program', 1, 0, 999);
INSERT INTO Variables VALUES ('LoopCounter', 0x0301, NULL, 'Counter for program loops', 'Program', 0, 0, 2147483647);
INSERT INTO Variables VALUES ('OverrideValue', 0x0302, '%', 'Present speed override', 'Program', 0, 0, 200);
INSERT INTO Variables VALUES ('ErrorCode', 0x0303, NULL, 'Last program error code', 'Program', 1, 0, 65535);

-- User variables
INSERT INTO Variables VALUES ('User1', 0x0001, NULL, 'General purpose variable 1', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User2', 0x0002, NULL, 'General purpose variable 2', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User3', 0x0003, NULL, 'General purpose variable 3', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User4', 0x0004, NULL, 'General purpose variable 4', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User5', 0x0005, NULL, 'General purpose variable 5', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User6', 0x0006, NULL, 'General purpose variable 6', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User7', 0x0007, NULL, 'General purpose variable 7', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User8', 0x0008, NULL, 'General purpose variable 8', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User9', 0x0009, NULL, 'General purpose variable 9', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User10', 0x000A, NULL, 'General purpose variable 10', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User11', 0x000B, NULL, 'General purpose variable 11', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User12', 0x000C, NULL, 'General purpose variable 12', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User13', 0x000D, NULL, 'General purpose variable 13', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User14', 0x000E, NULL, 'General purpose variable 14', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User15', 0x000F, NULL, 'General purpose variable 15', 'User', 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('User16', 0x0010, NULL, 'General purpose variable 16', 'User', 0, -2147483648, 2147483647);

-- Scratch variables (no group)
INSERT INTO Variables VALUES ('Temp1', 0x0020, NULL, 'Scratch variable 1', NULL, 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('Temp2', 0x0021, NULL, 'Scratch variable 2', NULL, 0, -2147483648, 2147483647);
INSERT INTO Variables VALUES ('Accumulator', 0x0022, NULL, 'Result of arithmetic commands', NULL, 0, -2147483648, 2147483647);
