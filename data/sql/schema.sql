-- Tables of the parameter database.
-- Yes/no columns are BOOLEAN holding 0 or 1; numbers are INTEGER (never REAL).
-- Text compares and sorts without regard to case, as the program's look-ups expect.
-- No keys, indexes or checks: readers walk the tables in row order (grid, group list and command
-- tree order), and test fixtures may hold rows that the shipped catalogue never has.

CREATE TABLE Versions (
    Database TEXT COLLATE NOCASE,
    Build    INTEGER NOT NULL,
    Pelnorix TEXT COLLATE NOCASE
);

CREATE TABLE ErrorMessages (
    ErrCode     INTEGER NOT NULL,
    ErrMessages TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE Alarms (
    Code        INTEGER NOT NULL,
    Description TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE [Parameters Group] (
    Name TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE Parameters (
    ID            TEXT COLLATE NOCASE NOT NULL,
    NeedRestart   BOOLEAN NOT NULL,
    DefaultsValue INTEGER NOT NULL,
    Min           INTEGER NOT NULL,
    Max           INTEGER NOT NULL,
    Units         TEXT COLLATE NOCASE,
    Description   TEXT COLLATE NOCASE NOT NULL,
    HexNumber     BOOLEAN NOT NULL,
    [Group]       TEXT COLLATE NOCASE NOT NULL,
    AutoTuning    BOOLEAN NOT NULL,
    NeedPassword  BOOLEAN NOT NULL
);

CREATE TABLE [Commands Group] (
    Name TEXT COLLATE NOCASE NOT NULL
);

CREATE TABLE [Command Arguments] (
    ArgName          TEXT COLLATE NOCASE NOT NULL,
    [Physical Type]  TEXT COLLATE NOCASE NOT NULL,
    [Logical Type]   TEXT COLLATE NOCASE NOT NULL,
    Description      TEXT COLLATE NOCASE NOT NULL,
    Units            TEXT COLLATE NOCASE,
    Required         BOOLEAN NOT NULL,
    List             TEXT COLLATE NOCASE,
    Min              INTEGER NOT NULL,
    Max              INTEGER NOT NULL
);

CREATE TABLE Commands (
    Name        TEXT COLLATE NOCASE NOT NULL,
    [Op-Code]   INTEGER NOT NULL,
    [Group]     TEXT COLLATE NOCASE NOT NULL,
    Description TEXT COLLATE NOCASE NOT NULL,
    ArgNumber   INTEGER NOT NULL,
    Immediate   BOOLEAN NOT NULL,
    Program     BOOLEAN NOT NULL,
    Sequential  BOOLEAN NOT NULL,
    Arg1        TEXT COLLATE NOCASE,
    Arg2        TEXT COLLATE NOCASE,
    Arg3        TEXT COLLATE NOCASE,
    Arg4        TEXT COLLATE NOCASE,
    Arg5        TEXT COLLATE NOCASE,
    Arg6        TEXT COLLATE NOCASE,
    Color       INTEGER NOT NULL
);

CREATE TABLE Variables (
    Name        TEXT COLLATE NOCASE NOT NULL,
    [Index]     INTEGER NOT NULL,
    Unit        TEXT COLLATE NOCASE,
    Description TEXT COLLATE NOCASE NOT NULL,
    [Group]     TEXT COLLATE NOCASE,
    ReadOnly    BOOLEAN NOT NULL,
    Min         INTEGER NOT NULL,
    Max         INTEGER NOT NULL
);

CREATE TABLE [I/O Selection] (
    SettingValue TEXT COLLATE NOCASE NOT NULL,
    Object       TEXT COLLATE NOCASE NOT NULL
);
