-- Drive parameters, in display order: the grid shows them, downloads them and saves them in this order.
-- Columns: ID, NeedRestart, DefaultsValue, Min, Max, Units, Description, HexNumber, Group, AutoTuning,
-- NeedPassword. Hexadecimal (packed digit) parameters are written as hex literals and span 0x0000-0xFFFF.
-- Pn2A0, Pn2A1, Pn2F0 and Pn2F1 exist from drive version 3.2 on; the older versions' files drop them.

-- Function selection
INSERT INTO Parameters VALUES ('Pn000', 1, 0x00D0, 0, 0xFFFF, NULL,
    'Basic switches: digit 0 rotation direction, digit 1 control mode (1 option board, C pulse train, D programming), digit 2 axis address',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn001', 1, 0x0000, 0, 0xFFFF, NULL,
    'Application switches 1: digit 0 stop method at servo off, digit 1 stop method at overtravel, digit 2 AC/DC power input',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn002', 1, 0x0000, 0, 0xFFFF, NULL,
    'Application switches 2: digit 2 absolute encoder usage (0 absolute, 1 incremental)',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn003', 0, 0x0002, 0, 0xFFFF, NULL,
    'Analog monitor selection: digit 0 monitor 1 signal, digit 1 monitor 2 signal',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn080', 1, 0x0000, 0, 0xFFFF, NULL,
    'Linear motor switches: digit 0 commutation (0 with hall sensors, 1 software commutation)',
    1, 'Function Selection', 0, 0);

-- Gains and tuning
INSERT INTO Parameters VALUES ('Pn100', 0, 400, 10, 20000, '0.1 Hz', 'Speed loop gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn101', 0, 2000, 15, 51200, '0.01 ms', 'Speed loop integral time constant', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn102', 0, 400, 10, 20000, '0.1 /s', 'Position loop gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn103', 0, 100, 0, 10000, '%', 'Inertia ratio (load inertia to motor inertia)', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn109', 0, 0, 0, 100, '%', 'Feed-forward gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn10A', 0, 0, 0, 6400, '0.01 ms', 'Feed-forward filter time constant', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn190', 1, 0x0102, 0, 0xFFFF, NULL,
    'Motor and encoder: digit 0 motor kind (2 rotary, 3 linear), digit 2 encoder and commutation (0 serial encoder; A quad B with 1 software commutation, 2 sensors U,V,W, 3 sensors /U,/V,/W)',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn191', 1, 0x0000, 0, 0xFFFF, NULL,
    'Commutation and option switches: digit 0 commutation sensors, digit 3 I/O option board (0 disabled, 1 enabled)',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn192', 1, 2500, 0, 9999, 'counts/rev', 'Encoder resolution, low four decimal digits (quarter counts)', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('Pn193', 1, 0, 0, 419, 'x 10000 counts/rev', 'Encoder resolution, high decimal digits (quarter counts)', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('Pn199', 1, 256, 1, 256, 'counts/pitch', 'Linear encoder counts per scale pitch', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('Pn1A0', 0, 60, 1, 500, '%', 'Servo rigidity', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1A2', 0, 72, 30, 3200, '0.01 ms', 'Speed feedback filter time constant', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1A4', 0, 36, 0, 2500, '0.01 ms',
    'First torque reference filter time constant (Torque Filter 1)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1A5', 0, 0, 0, 2500, '0.01 ms',
    'Second torque reference filter time constant (Torque Filter 2)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1A7', 0, 0x1121, 0, 0xFFFF, NULL,
    'Control switches: digit 0 integral compensation, digit 1 observer, digit 2 feed-forward source, digit 3 speed detection',
    1, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1A9', 0, 220, 0, 500, 'Hz', 'Integral gain of the utility control (Utility Integral Gain)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1AA', 0, 60, 0, 500, 'Hz', 'Position proportional gain (Position Gain)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1AB', 0, 0, 0, 500, 'Hz', 'Speed integral gain (Speed Integral Gain)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1AC', 0, 80, 1, 2000, 'Hz', 'Speed proportional gain (Speed Loop Gain)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1AD', 0, 0, 0, 2000, '0.1 %', 'Speed feedback compensation gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1AE', 0, 300, 0, 10000, '0.1 ms', 'Position integral time constant', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1AF', 0, 0, 0, 10000, '0.1 %', 'Acceleration feedback gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1B5', 0, 200, 10, 3000, '0.1 ms', 'Speed integral time constant of the utility control', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1BB', 0, 2000, 100, 20000, '0.1 Hz', 'Feed-forward filter frequency (Feed-Forward Filter)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1BC', 0, 0, 0, 100, '%', 'Feed-forward filter damping', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1BD', 0, 2000, 100, 20000, '0.1 Hz', 'Disturbance observer bandwidth (Observer Bandwidth)', 0, 'Gain and Tuning', 1, 0);
INSERT INTO Parameters VALUES ('Pn1BF', 0, 0, 0, 15, NULL, 'Anti-resonance filter selection', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1C0', 0, 0, 0, 100, '%', 'Anti-resonance damping', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn1C1', 0, 3, 0, 10, NULL, 'Anti-resonance filter depth', 0, 'Gain and Tuning', 0, 0);

-- Position and speed
INSERT INTO Parameters VALUES ('Pn200', 1, 0x0000, 0, 0xFFFF, NULL,
    'Pulse train reference form: digit 0 pulse form (0 sign + pulse, 1 forward + reverse pulse, 2 AB x1, 3 AB x2, 4 AB x4; plus 5 for negative logic)',
    1, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn201', 1, 2048, 0, 65535, 'pulse/rev', 'PG divider: encoder output pulses of a rotary motor (0 stands for 65536)', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn202', 1, 4, 1, 65535, NULL, 'Electronic gear ratio numerator', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn203', 1, 1, 1, 65535, NULL, 'Electronic gear ratio denominator', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn204', 0, 0, 0, 6400, '0.01 ms', 'Position reference smoothing time constant', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn205', 1, 65535, 0, 65535, 'rev', 'Multi-turn limit of the absolute encoder', 0, 'Position and Speed', 0, 1);
INSERT INTO Parameters VALUES ('Pn207', 1, 0x0000, 0, 0xFFFF, NULL,
    'Position control switches: digit 0 reference filter, digit 1 clear signal form',
    1, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn216', 0, 0, 0, 6400, '0.1 ms', 'Position command filter time constant', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn280', 1, 20, 1, 65535, 'µm', 'Linear scale pitch', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn281', 1, 20, 0, 65535, 'count/pitch', 'PG divider: encoder output pulses of a linear motor', 0, 'Position and Speed', 0, 0);

-- Programming: profile, rotation base, user units, windows
INSERT INTO Parameters VALUES ('Pn2A0', 0, 0, 0, 65535, 'user position unit', 'Rotation base, low word (0 = linear axis)', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A1', 0, 0, 0, 32767, 'x 65536 user position unit', 'Rotation base, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A2', 0, 1000, 0, 65535, 'user speed unit', 'Default profile speed, low word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A3', 0, 0, 0, 256, 'x 65536 user speed unit', 'Default profile speed, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A4', 0, 10000, 0, 65535, 'user acceleration unit', 'Default profile acceleration, low word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A5', 0, 0, 0, 256, 'x 65536 user acceleration unit', 'Default profile acceleration, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2A6', 0, 0, 0, 63999, 'µs', 'Default profile jerk time', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B0', 1, 1, 0, 65535, NULL, 'User position unit numerator, low word (encoder counts per user position unit)', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B1', 1, 0, 0, 16383, NULL, 'User position unit numerator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B2', 1, 1, 0, 65535, NULL, 'User position unit denominator, low word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B3', 1, 0, 0, 16383, NULL, 'User position unit denominator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B4', 1, 1, 0, 65535, NULL, 'User speed unit numerator, low word (encoder counts per user speed unit)', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B5', 1, 0, 0, 16383, NULL, 'User speed unit numerator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B6', 1, 1, 0, 65535, 'ms', 'User speed unit denominator, low word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B7', 1, 0, 0, 16383, NULL, 'User speed unit denominator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B8', 1, 1, 0, 65535, NULL, 'User acceleration unit numerator, low word (encoder counts per user acceleration unit)', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2B9', 1, 0, 0, 16383, NULL, 'User acceleration unit numerator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2BA', 1, 1, 0, 65535, '(10 ms)^2', 'User acceleration unit denominator, low word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2BB', 1, 0, 0, 16383, NULL, 'User acceleration unit denominator, high word', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C0', 0, 10, 0, 250, 'user position unit', 'Motion end window: a motion command ends inside it', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C2', 0, 100, 1, 65535, 'user speed unit', 'Homing approach speed', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C3', 0, 10, 1, 65535, 'user speed unit', 'Homing creep speed', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C4', 0, 10, 0, 250, 'user position unit', 'Pulse train synchronized window (sets the Follower_synchronized variable)', 0, 'Programming', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C7', 1, 0x8885, 0, 0xFFFF, NULL,
    'Input signal selection 6: digit 0 home switch input (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C8', 0, 400, 10, 20000, '0.1 /s', 'Model following control gain', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn2C9', 0, 10, 0, 100, '%', 'Vibration suppression damping', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn2CA', 0, 500, 50, 20000, '0.1 Hz', 'Vibration suppression frequency A', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn2CB', 0, 500, 50, 20000, '0.1 Hz', 'Vibration suppression frequency B', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn2D1', 1, 0x8864, 0, 0xFFFF, NULL,
    'Input signal selection 5: digit 0 /Emergency, digit 1 New Move Enable (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn2D2', 1, 0x0000, 0, 0xFFFF, NULL,
    'Output signal selection 4: digit 0 /FAST (0 disabled, 1-3 output)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn2D4', 0, 0, 0, 1, NULL, 'Oscillation cancelling algorithm (0 off, 1 on)', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn2F0', 1, 0x0000, 0, 0xFFFF, NULL,
    'Serial access switches: digit 0 CompoWay/F access (0 off, 1 on)',
    1, 'Function Selection', 0, 0);
INSERT INTO Parameters VALUES ('Pn2F1', 1, 0x0601, 0, 0xFFFF, NULL,
    'CompoWay/F settings: digits 1 and 0 node number 00-99 in decimal, digit 2 baud rate (3 1200, 4 2400, 5 4800, 6 9600, 7 19200, 8 38400, 9 57600)',
    1, 'Function Selection', 0, 0);

-- Speed and torque
INSERT INTO Parameters VALUES ('Pn300', 0, 600, 150, 3000, '0.01 V/rated speed', 'Speed reference input gain', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn304', 0, 500, 0, 10000, 'rpm', 'Jog speed of a rotary motor', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn305', 0, 0, 0, 10000, 'ms', 'Soft start acceleration time', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn306', 0, 0, 0, 10000, 'ms', 'Soft start deceleration time', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn307', 0, 40, 0, 65535, '0.01 ms', 'Speed reference filter time constant', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn383', 0, 50, 0, 10000, 'mm/s', 'Jog speed of a linear motor', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn400', 0, 30, 10, 100, '0.1 V/rated torque', 'Torque reference input gain', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn402', 0, 350, 0, 800, '%', 'Forward torque limit', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn403', 0, 350, 0, 800, '%', 'Reverse torque limit', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn404', 0, 100, 0, 800, '%', 'Forward external torque limit', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn405', 0, 100, 0, 800, '%', 'Reverse external torque limit', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn406', 0, 350, 0, 800, '%', 'Emergency stop torque', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn407', 0, 3000, 0, 10000, 'rpm', 'Speed limit during torque control', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn408', 0, 0, 0, 1, NULL, 'Notch filter (0 off, 1 on)', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn409', 0, 2000, 50, 2000, 'Hz', 'Notch filter frequency', 0, 'Gain and Tuning', 0, 0);
INSERT INTO Parameters VALUES ('Pn40A', 0, 70, 50, 1000, '0.01', 'Notch filter Q value', 0, 'Gain and Tuning', 0, 0);

-- Sequence and I/O signals
INSERT INTO Parameters VALUES ('Pn500', 0, 7, 0, 250, 'reference unit', 'Positioning completed width (/COIN output)', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn501', 0, 10, 0, 10000, 'rpm', 'Zero clamp level', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn502', 0, 20, 1, 10000, 'rpm', 'Rotation detection level (/TGON output)', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn503', 0, 10, 0, 100, 'rpm', 'Speed coincidence width (/V-CMP output)', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn505', 0, 1024, 1, 32767, '256 reference units', 'Position error overflow level', 0, 'Position and Speed', 0, 0);
INSERT INTO Parameters VALUES ('Pn506', 0, 0, 0, 50, '10 ms', 'Brake reference to servo off delay', 0, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn507', 0, 100, 0, 10000, 'rpm', 'Brake reference output speed', 0, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn508', 0, 50, 10, 100, '10 ms', 'Brake reference output timing after servo off', 0, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50A', 1, 0x2801, 0, 0xFFFF, NULL,
    'Input signal selection 1: digit 1 /S-ON, digit 2 /P-CON, digit 3 P-OT (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50B', 1, 0x8813, 0, 0xFFFF, NULL,
    'Input signal selection 2: digit 0 N-OT, digit 1 /ALM-RST, digit 2 /P-CL, digit 3 /N-CL (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50C', 1, 0x8888, 0, 0xFFFF, NULL,
    'Input signal selection 3: digit 0 /SPD-D, digit 1 /SPD-A, digit 2 /SPD-B, digit 3 /C-SEL (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50D', 1, 0x8888, 0, 0xFFFF, NULL,
    'Input signal selection 4: digit 0 /ZCLAMP, digit 1 /INHIBIT, digit 2 /G-SEL (0-7 input, 8 always off)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50E', 1, 0x3001, 0, 0xFFFF, NULL,
    'Output signal selection 1: digit 0 /COIN, digit 1 /V-CMP, digit 2 /TGON, digit 3 /S-RDY (0 disabled, 1-3 output)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn50F', 1, 0x0200, 0, 0xFFFF, NULL,
    'Output signal selection 2: digit 0 /CLT, digit 1 /VLT, digit 2 /BK, digit 3 /WARN (0 disabled, 1-3 output)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn510', 1, 0x0000, 0, 0xFFFF, NULL,
    'Output signal selection 3: digit 0 /NEAR (0 disabled, 1-3 output)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn512', 0, 0x0000, 0, 0xFFFF, NULL,
    'Output signal reversal: digits 0 to 2 outputs 1 to 3 (0 not reversed, 1 reversed)',
    1, 'I/O Signals', 0, 0);
INSERT INTO Parameters VALUES ('Pn600', 0, 0, 0, 1000, '10 W', 'Regenerative resistor capacity (0 built-in resistor)', 0, 'Function Selection', 0, 0);

-- Motor data (written by the set-up wizard; the drive must be unlocked)
INSERT INTO Parameters VALUES ('PnEA0', 1, 0x0000, 0, 0xFFFF, NULL,
    'Linear motor data switches: digit 1 linear scale direction',
    1, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF03', 1, 0x0000, 0, 0xFFFF, NULL,
    'Serial encoder type (0 A quad B encoder)',
    1, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF05', 1, 0x321E, 0, 0xFFFF, NULL,
    'Motor speeds: high byte maximum speed, low byte rated speed (100 rpm or 0.1 m/s)',
    1, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF06', 1, 0x080A, 0, 0xFFFF, NULL,
    'Motor poles and over-speed: high byte number of poles, low byte over-speed detect level',
    1, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF07', 1, 318, 0, 65535, '0.01 Nm or N', 'Rated torque or rated force', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF08', 1, 300, 0, 65535, '% of rated', 'Peak torque or peak force', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF09', 1, 85, 0, 65535, '0.1 A peak', 'Rated current', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0A', 1, 255, 0, 65535, '0.1 A peak', 'Peak current', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0B', 1, 1850, 0, 65535, NULL, 'Back EMF constant between phases (scaled)', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0C', 1, 268, 0, 65535, '0.01 kg cm^2 or 0.01 kg', 'Motor inertia or moving mass', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0D', 1, 1200, 0, 65535, 'mohm', 'Phase resistance', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0E', 1, 450, 0, 65535, '0.01 mH', 'Phase inductance', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF0F', 1, 115, 0, 65535, '%', 'Overload detection base torque', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF10', 1, 200, 0, 65535, '%', 'Overload detection medium torque', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF11', 1, 1, 0, 65535, '10 s', 'Overload detection medium time', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF12', 1, 250, 0, 65535, '%', 'Overload detection high torque', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF13', 1, 3, 0, 65535, 's', 'Overload detection high time', 0, 'Motor Data', 0, 1);
INSERT INTO Parameters VALUES ('PnF15', 1, 300, 0, 65535, '0.1 mm', 'Magnetic pitch of a linear motor (north to south)', 0, 'Motor Data', 0, 1);
