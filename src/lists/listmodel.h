#pragma once

#include "domain/plan.h"
#include "lists/listlayouts.h"

#include <QAbstractTableModel>
#include <QList>

// One on-screen list as a table of typed rows. What the operator reads comes only from data():
// the display texts, their tooltips and the status colours; the typed values behind a row come
// from the roles below, so no view or command reads a text back.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qint64: the row's store ID
        PlanTypeRole,              // PlanType
        StatusRole,                // PlanStatus: as the status column shows it
        PlanRole,                  // Plan
        HolidayKindRole,           // HolidayKind
    };
    // How the status column is coloured.
    enum class Palette { Plans, Playing };

    const QList<ListColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    ListModel(const QList<ListColumn>& columns, int statusColumn, Palette palette,
              QObject* parent = nullptr);

    virtual int rows() const = 0;
    // The text of a cell of a valid row and column.
    virtual QString text(int row, int column) const = 0;
    // The status the row's status column shows.
    virtual PlanStatus status(int row) const = 0;
    // A typed value of a valid row (the roles above); invalid for a role the list does not hold.
    virtual QVariant value(int row, int role) const = 0;

private:
    QVariant foreground(PlanStatus status) const;

    const QList<ListColumn>& m_columns;
    int m_statusColumn;
    Palette m_palette;
};
