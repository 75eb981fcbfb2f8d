#pragma once

#include "comm/CommandDefinition.h"

#include <QList>
#include <QString>

namespace program {

// A variable of the variables window's list, as the command arguments offer and check it.
struct ListedVariable
{
    QString name;
    bool readOnly = false; // its ReadOnly text is exactly "TRUE"
};
using VariableList = QList<ListedVariable>;

// The argument types of the Command Arguments table that have their own choice list or check.
namespace argument_type {
inline const QString Boolean = QStringLiteral("Boolean");
inline const QString List = QStringLiteral("List");
inline const QString Variables = QStringLiteral("Variables");
inline const QString VarWrite = QStringLiteral("VarWrite");
inline const QString VarNumber = QStringLiteral("Var&Number");
inline const QString VarWriteNumber = QStringLiteral("Var&WriteNumber");
} // namespace argument_type

// The choice list offered while a value of the argument is edited, in the grid's list form; empty
// for free text. "Boolean" offers 0 and 1, "List" its items, the variable types the variables (those
// for writing leave the read-only ones out; the two that also take a number start with an empty item,
// so that a number can be typed).
QString ArgumentChoiceList(const comm::CommandListRecord& argument, const VariableList& variables);

// Whether a value typed for the argument is taken. An empty value always is (the required check comes
// at OK), a value longer than a program line holds never. "Boolean" takes any value; "List" only one of
// its items and "Variables" only a variable's name, letter case ignored; the other variable types a
// variable's name or a number, and every other type a number: a decimal integer of 32 bits within the
// argument's Min and Max.
bool ArgumentAccepts(const comm::CommandListRecord& argument, const QString& value,
                     const VariableList& variables);

// A decimal integer of 32 bits from Min to Max.
bool PassesNumberCheck(const comm::CommandListRecord& argument, const QString& value);

} // namespace program
