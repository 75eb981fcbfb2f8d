-- Drive error codes and their texts (ErrCode, ErrMessages).
-- Command errors are the code of an "N" error reply. Register errors are 0x100 + 0x10 * access mode
-- (0 read, 1 write, 2 block read) + the reply's mode digit (3 to 9).

-- Command errors
INSERT INTO ErrorMessages VALUES (0x01, 'Unknown command');
INSERT INTO ErrorMessages VALUES (0x02, 'Bad argument in the command');
INSERT INTO ErrorMessages VALUES (0x03, 'Argument out of range');
INSERT INTO ErrorMessages VALUES (0x04, 'Command not allowed in the current work mode');
INSERT INTO ErrorMessages VALUES (0x05, 'Command not allowed while the servo is off');
INSERT INTO ErrorMessages VALUES (0x06, 'Command not allowed while the motor is moving');
INSERT INTO ErrorMessages VALUES (0x07, 'Message checksum error');
INSERT INTO ErrorMessages VALUES (0x08, 'Message format error');
INSERT INTO ErrorMessages VALUES (0x09, 'Drive busy, command rejected');
INSERT INTO ErrorMessages VALUES (0x0A, 'Program line number out of range');
INSERT INTO ErrorMessages VALUES (0x0B, 'Program memory full');
INSERT INTO ErrorMessages VALUES (0x0C, 'No program stored in the drive');
INSERT INTO ErrorMessages VALUES (0x0D, 'Variable index out of range');
INSERT INTO ErrorMessages VALUES (0x0E, 'Variable is read only');
INSERT INTO ErrorMessages VALUES (0x0F, 'Command rejected: drive alarm active');
INSERT INTO ErrorMessages VALUES (0x10, 'Homing not completed');
INSERT INTO ErrorMessages VALUES (0x11, 'Emergency stop input active');
INSERT INTO ErrorMessages VALUES (0x12, 'Forward overtravel active');
INSERT INTO ErrorMessages VALUES (0x13, 'Reverse overtravel active');
INSERT INTO ErrorMessages VALUES (0x14, 'Position error too large');
INSERT INTO ErrorMessages VALUES (0x15, 'Program is running');
INSERT INTO ErrorMessages VALUES (0x16, 'Trace already running');
INSERT INTO ErrorMessages VALUES (0x17, 'Trace settings not valid');
INSERT INTO ErrorMessages VALUES (0x18, 'Auto-tuning not allowed in this state');
INSERT INTO ErrorMessages VALUES (0x19, 'Auto-tuning failed');
INSERT INTO ErrorMessages VALUES (0x20, 'Subroutine nesting too deep');
INSERT INTO ErrorMessages VALUES (0x21, 'Jump to a line that does not exist');
INSERT INTO ErrorMessages VALUES (0x22, 'Division by zero in the program');

-- Cam data errors
INSERT INTO ErrorMessages VALUES (0x23, 'Cam profile number out of range');
INSERT INTO ErrorMessages VALUES (0x24, 'Cam profile not defined');
INSERT INTO ErrorMessages VALUES (0x25, 'Cam memory full');
INSERT INTO ErrorMessages VALUES (0x26, 'Too many cam segments');
INSERT INTO ErrorMessages VALUES (0x27, 'Cam segment master range not valid');
INSERT INTO ErrorMessages VALUES (0x28, 'Cam master step out of range');
INSERT INTO ErrorMessages VALUES (0x29, 'Cam point count does not match the segment');
INSERT INTO ErrorMessages VALUES (0x2A, 'Cam slave step out of range');
INSERT INTO ErrorMessages VALUES (0x2B, 'Cam data checksum error');
INSERT INTO ErrorMessages VALUES (0x2C, 'Cam profile in use');
INSERT INTO ErrorMessages VALUES (0x2D, 'Cam data out of sequence');
INSERT INTO ErrorMessages VALUES (0x2E, 'Cam data could not be stored');

-- Register read errors
INSERT INTO ErrorMessages VALUES (0x103, 'Read failed: register does not exist');
INSERT INTO ErrorMessages VALUES (0x104, 'Read refused: register cannot be read');
INSERT INTO ErrorMessages VALUES (0x105, 'Read failed: value out of range');
INSERT INTO ErrorMessages VALUES (0x106, 'Read failed: drive busy storing parameters');
INSERT INTO ErrorMessages VALUES (0x107, 'Read refused: password required');
INSERT INTO ErrorMessages VALUES (0x108, 'Read refused while the servo is on');
INSERT INTO ErrorMessages VALUES (0x109, 'Read failed: message format error');

-- Register write errors
INSERT INTO ErrorMessages VALUES (0x113, 'Write failed: register does not exist');
INSERT INTO ErrorMessages VALUES (0x114, 'Write refused: register is read only or locked');
INSERT INTO ErrorMessages VALUES (0x115, 'Write refused: value out of range');
INSERT INTO ErrorMessages VALUES (0x116, 'Write failed: drive busy storing parameters');
INSERT INTO ErrorMessages VALUES (0x117, 'Write refused: password required');
INSERT INTO ErrorMessages VALUES (0x118, 'Write refused while the servo is on');
INSERT INTO ErrorMessages VALUES (0x119, 'Write failed: message format error');

-- Register block read errors
INSERT INTO ErrorMessages VALUES (0x123, 'Block read failed: register does not exist');
INSERT INTO ErrorMessages VALUES (0x124, 'Block read refused: register cannot be read');
INSERT INTO ErrorMessages VALUES (0x125, 'Block read failed: length out of range');
INSERT INTO ErrorMessages VALUES (0x126, 'Block read failed: drive busy storing parameters');
INSERT INTO ErrorMessages VALUES (0x127, 'Block read refused: password required');
INSERT INTO ErrorMessages VALUES (0x128, 'Block read refused while the servo is on');
INSERT INTO ErrorMessages VALUES (0x129, 'Block read failed: message format error');
