-- Drive version 3.2 and later: the shared rows as they stand.
INSERT INTO Versions VALUES ('3.20.04', 320, '3.0.1');
