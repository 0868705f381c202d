-- The plan database. Every column but ID is text; ID is assigned by the store.
CREATE TABLE tb_Plan (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    PlanType       TEXT,
    Status         TEXT,
    PlanName       TEXT,
    PlayDate       TEXT,
    BeginTime      TEXT,
    EndTime        TEXT,
    MusicUrl       TEXT,
    LimitBeginDate TEXT,
    LimitEndDate   TEXT
);
CREATE INDEX ix_Plan_TypeStatus ON tb_Plan (PlanType, Status);
-- The name checks of the editors and the import (a store made without them gets them when
-- opened: store/statements.cpp, laterObjects).
CREATE INDEX ix_Plan_TypeName ON tb_Plan (PlanType, PlanName);

CREATE TABLE tb_Holiday (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    HolidayName TEXT,
    Status      TEXT,
    BeginDate   TEXT,
    EndDate     TEXT
);
CREATE INDEX ix_Holiday_Name ON tb_Holiday (HolidayName);

-- Make-up working days: a date worked as the weekday FollowWeekday ("周五"). A table of its own,
-- so that a version without it neither shows nor counts them.
CREATE TABLE tb_Workday (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    WorkdayName   TEXT,
    Status        TEXT,
    WorkDate      TEXT,
    FollowWeekday TEXT
);

-- The last second the scheduler looked at, so that the next start can account for the bells it
-- was not there for. One row.
CREATE TABLE tb_Heartbeat (
    ID        INTEGER PRIMARY KEY,
    AliveTime TEXT
);

CREATE TABLE tb_Log (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    CreateTime     TEXT,
    PlanType       TEXT,
    Status         TEXT,
    PlanName       TEXT,
    PlayDate       TEXT,
    BeginTime      TEXT,
    EndTime        TEXT,
    MusicUrl       TEXT,
    LimitBeginDate TEXT,
    LimitEndDate   TEXT
);
CREATE INDEX ix_Log_CreateTime ON tb_Log (CreateTime);
