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

CREATE TABLE tb_Holiday (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    HolidayName TEXT,
    Status      TEXT,
    BeginDate   TEXT,
    EndDate     TEXT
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
