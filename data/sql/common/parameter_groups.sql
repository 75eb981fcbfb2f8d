-- Groups of the parameters list, in the order the group list shows them ("ALL" is added by the program).
INSERT INTO [Parameters Group] VALUES ('Function Selection');
INSERT INTO [Parameters Group] VALUES ('Gain and Tuning');
INSERT INTO [Parameters Group] VALUES ('Position and Speed');
INSERT INTO [Parameters Group] VALUES ('Programming');
INSERT INTO [Parameters Group] VALUES ('I/O Signals');
INSERT INTO [Parameters Group] VALUES ('Motor Data');
