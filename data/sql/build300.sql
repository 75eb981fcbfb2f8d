-- Drive versions from 3.0 to below 3.2: no rotation base and no CompoWay/F access.
INSERT INTO Versions VALUES ('3.00.07', 300, '3.0.1');
DELETE FROM Parameters WHERE ID IN ('Pn2A0', 'Pn2A1', 'Pn2F0', 'Pn2F1');
