#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One SQL statement with `?` placeholders and the values bound to them, in order. A value is
// text (a QString, stored as it is, an empty or null one as empty text), an integer or null (an
// invalid QVariant). Values never become part of the SQL text, so no text can change what a
// statement does.
struct Statement {
    QString sql;
    QVariantList values;

    Statement() = default;
    // A fixed text without values reads as a statement as it is.
    Statement(QString sqlText, QVariantList boundValues = {})
        : sql(std::move(sqlText)), values(std::move(boundValues))
    {
    }

    // The statement as the operator reads it in an error report: each placeholder shown as the
    // literal of its value.
    QString text() const;

    bool operator==(const Statement&) const = default;
};

// What lands (or fails) together, in one transaction.
using StatementGroup = QList<Statement>;
