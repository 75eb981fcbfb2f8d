#pragma once

#include "comm/ParameterEditReplyHandler.h"
#include "fw/Dialog.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class CVSFlexGrid;
class QHBoxLayout;
class QTimer;
namespace parameters {
struct ParameterRow;
class ParameterTable;
} // namespace parameters

// What the parameter edit dialog needs of the drive connection (the main frame provides it).
class ParamEditDriveLink
{
public:
    virtual ~ParamEditDriveLink() = default;

    // Sets the request tag and queues a "W" request (four hexadecimal address digits, four data
    // digits, mode 0 read or 1 write) through the Terminal engine.
    virtual void SendDriveRequest(int requestTag, const QString& address, const QString& data, int mode) = 0;
    // Queues a drive status request.
    virtual void RequestStatus() = 0;
    // Marks the project modified.
    virtual void SetModified(bool modified) = 0;
};

// Edits one parameter on the drive digit by digit: five digit cells with a spin over each (and the
// arrow keys), range checks against the row's Min and Max, and one write per 100 ms tick that
// carries the latest value. Modeless; the parameters view that owns it shows and hides it.
class CParamEditDlg : public fw::Dialog, public comm::ParameterEditReplyHandler
{
    Q_OBJECT
public:
    static constexpr int kDigitCount = 5;
    static constexpr int kEditRequestTag = 5;
    static constexpr int kWriteIntervalMs = 100;

    // parameters: the view's parameter table; the dialog edits the row of the register read.
    CParamEditDlg(ParamEditDriveLink& drive, parameters::ParameterTable* parameters,
                  QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;

    // A register reply under the edit tag ("W" message: node, mode, four address digits, four data
    // digits): takes the register and the row, shows the value and starts the write timer. False,
    // and nothing changes, when the text is not such a reply.
    bool InitFromDriveValue(const QString& reply) override;
    // Eight characters, register address and data: shows the data when the register is the edited one.
    void UpdateFromDrive(const QString& addressAndData);
    // The drive refused the write of a register (four hexadecimal digits) the window edits or edited:
    // the caption says so ("Pn" + number + "-ERROR"), and its row, and the digits when it is the
    // edited one, show the value the drive kept.
    void ShowReplyError(const QString& address);
    // The drive refused the read of the register: its value is not known, so there is nothing to step
    // until it is read; a value stepped before goes to its own parameter first.
    void ShowReadError(const QString& address);
    // Writes the edited value to the drive; the row shows it, marked, until the drive confirms it.
    void ApplyEditedValue();
    // Writes a value stepped since the last tick now (before a command goes on).
    void WritePendingValue();
    // The write timer's tick: writes a pending value.
    void OnTimer();
    // A spin over digit cell 0..4 was pressed (+1 up, -1 down).
    void OnSpinDelta(int digit, int delta);

    QString DigitText() const;
    int CurrentDigit() const { return m_nCurrentDigit; }
    bool IsHexMode() const { return m_bHex; }
    bool IsValuePending() const { return m_bPending; }
    QString EditedRegister() const { return m_strAddress; }
    // The digits after "Pn" of the edited parameter.
    QString ParameterNumber() const { return m_strAddress.right(3); }
    // The parameter table's row of the edited parameter; 0 when none.
    int EditedRow() const { return hasEditedRow() ? m_nRow : 0; }
    CVSFlexGrid* DigitGrid() const { return m_pDigits; }
    QWidget* Spin(int digit) const { return m_spins.at(digit); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeSpin(int digit);
    // Digit cells as wide as the spins above them, the grid no larger than its one row.
    void fitDigitsUnderSpins();
    bool handleKey(QKeyEvent* event);
    bool hasEditedRow() const;
    const parameters::ParameterRow* editedRow() const;
    void showRegisterData(const QString& data);
    void showValue();
    void setCurrentDigit(int digit);
    void stepDigit(int digit, int delta);
    std::optional<int> steppedHexValue(int digit, int delta) const;
    // changed: the row's value is another than before.
    void markWrittenRow(bool changed);
    void setRowValue(int row, const QString& data);

    ParamEditDriveLink& m_drive;
    QPointer<parameters::ParameterTable> m_pParameters;
    CVSFlexGrid* m_pDigits = nullptr;
    std::array<QWidget*, kDigitCount> m_spins{};
    QHBoxLayout* m_pSpinLayout = nullptr;
    QTimer* m_pTimer = nullptr;

    bool m_bPending = false;
    bool m_bHex = false;
    QString m_strAddress;                // four hexadecimal digits
    QString m_strValue;                  // the edited value, decimal
    QHash<QString, QString> m_driveData; // by register: the data the drive last gave for it
    int m_nValue = 0;                    // the value the digit cells show
    int m_nRow = 0;                      // the parameter table's row of the edited parameter
    int m_nCurrentDigit = kDigitCount - 1;
};
