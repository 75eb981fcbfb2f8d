-- Signals that a trace can record on its two I/O channels (SettingValue, Object).
-- Codes 00xx serve both channels; a code ending in A0 is for I/O-1 only, one ending in A1 for I/O-2 only.
INSERT INTO [I/O Selection] VALUES ('00A0', 'Servo ON');
INSERT INTO [I/O Selection] VALUES ('00A1', 'Servo ON');
INSERT INTO [I/O Selection] VALUES ('01A0', 'Motion Ended');
INSERT INTO [I/O Selection] VALUES ('01A1', 'Motion Ended');
INSERT INTO [I/O Selection] VALUES ('02A0', 'Home Completed');
INSERT INTO [I/O Selection] VALUES ('02A1', 'Home Completed');
INSERT INTO [I/O Selection] VALUES ('0000', '/S-ON input');
INSERT INTO [I/O Selection] VALUES ('0001', '/P-CON input');
INSERT INTO [I/O Selection] VALUES ('0002', 'P-OT input');
INSERT INTO [I/O Selection] VALUES ('0003', 'N-OT input');
INSERT INTO [I/O Selection] VALUES ('0004', '/ALM-RST input');
INSERT INTO [I/O Selection] VALUES ('0005', '/P-CL input');
INSERT INTO [I/O Selection] VALUES ('0006', '/N-CL input');
INSERT INTO [I/O Selection] VALUES ('0007', '/Emergency input');
INSERT INTO [I/O Selection] VALUES ('0008', 'Home Switch input');
INSERT INTO [I/O Selection] VALUES ('0009', 'New Move Enable input');
INSERT INTO [I/O Selection] VALUES ('0010', '/COIN output');
INSERT INTO [I/O Selection] VALUES ('0011', '/V-CMP output');
INSERT INTO [I/O Selection] VALUES ('0012', '/TGON output');
INSERT INTO [I/O Selection] VALUES ('0013', '/S-RDY output');
INSERT INTO [I/O Selection] VALUES ('0014', '/CLT output');
INSERT INTO [I/O Selection] VALUES ('0015', '/VLT output');
INSERT INTO [I/O Selection] VALUES ('0016', '/BK output');
INSERT INTO [I/O Selection] VALUES ('0017', '/WARN output');
INSERT INTO [I/O Selection] VALUES ('0018', '/NEAR output');
INSERT INTO [I/O Selection] VALUES ('0019', '/FAST output');
