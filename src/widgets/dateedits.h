#pragma once

class QDate;
class QDateEdit;
class QString;

// A date edit named `name`, showing dates in `format` and set to `date`.
QDateEdit* makeDateEdit(const char* name, const QString& format, const QDate& date);
