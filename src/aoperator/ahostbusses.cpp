// The host bus list's rows.
#include "aoperator/ahostbusses.h"

AHostBusses& AHostBusses::getInstance()
{
    static AHostBusses busses;
    return busses;
}

void AHostBusses::addRow(const char* name, int32_t kind)
{
    Row row;
    row.name = name ? name : "";
    row.kind = kind;
    rows_.push_back(row);
}

bool AHostBusses::removeLastRow()
{
    if (rows_.empty())
        return false;
    rows_.pop_back();
    return true;
}

AHostBusses::Row* AHostBusses::getRow(int32_t index)
{
    return index >= 0 && index < countRows() ? &rows_[size_t(index)] : nullptr;
}

void AHostBusses::releaseAll() { rows_.clear(); }
