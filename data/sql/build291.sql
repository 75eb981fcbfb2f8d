-- Drive version 2.91: no rotation base and no CompoWay/F access; lower torque and speed limits.
INSERT INTO Versions VALUES ('2.91.12', 291, '3.0.1');
DELETE FROM Parameters WHERE ID IN ('Pn2A0', 'Pn2A1', 'Pn2F0', 'Pn2F1');
UPDATE Parameters SET Max = 500 WHERE ID IN ('Pn402', 'Pn403', 'Pn404', 'Pn405', 'Pn406');
UPDATE Parameters SET Max = 6000 WHERE ID IN ('Pn304', 'Pn407');
UPDATE Parameters SET Max = 1000 WHERE ID = 'Pn1AC';
