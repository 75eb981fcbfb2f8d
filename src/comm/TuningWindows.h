#pragma once

#include <QString>

#include <vector>

namespace comm {

// The choices of the auto-tuning options window, kept for the run that follows.
struct TuningChoices
{
    bool m_bFastTuning = false;
    bool m_bUserParameters = false; // "With User Parameters" rather than "Auto Select Parameters"
    bool m_bOca = false;            // the oscillation-cancelling algorithm
    short m_nInertiaRatio = 0;      // percent of the motor's inertia (Pn103)
};

// One tuned value to write: register address and data, four hexadecimal digits each.
struct TunedRegister
{
    QString address;
    QString data;

    bool operator==(const TunedRegister&) const = default;
};

// The auto-tuning run window as the tuning sequences see it.
class TuningRunWindow
{
public:
    virtual ~TuningRunWindow() = default;

    // The tuned-parameter rows, numbered from 1; their keys are "Pn" and three hexadecimal digits.
    virtual int ParameterRowCount() const = 0;
    virtual QString RowKey(int row) const = 0;
    virtual void SetRowValue(int row, int value) = 0;
    // State 1 shows the row "In Progress", 2 "Tuned".
    virtual void SetRowStatus(int state, int row) = 0;
    // A tuning input as read: the register (four digits) and the text kept for it.
    virtual void SetTuningInput(const QString& address, const QString& text) = 0;
    // Computes the tuned values from the inputs; false, after telling the user, when they give none.
    virtual bool EvaluateResults() = 0;
    // The tuned values in the order they are written.
    virtual std::vector<TunedRegister> TunedValues() const = 0;
    // Ends the window: the fast tuning's values are written (0), or the tuning has ended without them.
    virtual void EndTuningRun(int result) = 0;
    // The tuning state of a status word ("00", "01", "10" or "11"); wasActive: the drive was tuning
    // before this status.
    virtual void ShowTuningState(const QString& state, bool wasActive) = 0;
    // The drive refused a tuning command (its tail): the command has no effect, the window stays.
    virtual void ShowCommandRefused(const QString& /*tail*/) {}
    // OK has asked the drive to store the tuned values and its store state has not come yet, or the store
    // failed and the user has not been told yet.
    virtual bool StorePending() const { return false; }
};

// The auto-tuning options window as the sequences see it.
class TuningOptionsWindow
{
public:
    virtual ~TuningOptionsWindow() = default;

    // Start: the choices are stored and the window ends with OK.
    virtual void ApplyChoices() = 0;
    // The tuning has ended (going off-line, its read failed): the window ends as with Cancel.
    virtual void EndOptionsWindow() = 0;
    // The drive refused the command filter: the window no longer shows it set.
    virtual void ShowCommandFilterRefused() {}
};

} // namespace comm
