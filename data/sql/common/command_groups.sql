-- Groups of the command tree, in tree order. "User Commands" holds no command yet.
INSERT INTO [Commands Group] VALUES ('Motion');
INSERT INTO [Commands Group] VALUES ('Program Flow');
INSERT INTO [Commands Group] VALUES ('Variables');
INSERT INTO [Commands Group] VALUES ('I/O');
INSERT INTO [Commands Group] VALUES ('Drive Control');
INSERT INTO [Commands Group] VALUES ('Electronic Cam');
INSERT INTO [Commands Group] VALUES ('User Commands');
