#pragma once

#include "fw/Dialog.h"

#include <QPointer>
#include <QString>

#include <vector>

class CZBTranslator;
class QLabel;

// A small modeless, topmost window that shows one drive error without blocking the user or the
// drive traffic. It destroys itself on OK or close and deletes itself afterwards.
class CInfoMessageDlg : public fw::Dialog
{
    Q_OBJECT
public:
    CInfoMessageDlg(QWidget* parent, const QString& text, const QString& caption,
                    CZBTranslator* translator = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    QString Text() const { return m_strText; }

private:
    QString m_strText;
    QString m_strCaption;
    CZBTranslator* m_pTranslator = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
};

// The open information windows. A text that is already shown is not opened a second time: its window
// comes to the front instead, so an error repeated on every poll keeps one window. New windows open in
// a cascade, each caption visible.
class CInfoMessageList
{
public:
    CInfoMessageList() = default;
    ~CInfoMessageList();
    CInfoMessageList(const CInfoMessageList&) = delete;
    CInfoMessageList& operator=(const CInfoMessageList&) = delete;

    // Opens a window for the text, owned by parent (by the open modal dialog while there is one, so
    // that it can be closed), or raises the open one that shows the same
    // text. Returns the window; nullptr (and a warning in the log) without a parent.
    CInfoMessageDlg* Show(QWidget* parent, const QString& text, const QString& caption,
                          CZBTranslator* translator = nullptr);
    // Destroys every open window (the main frame's close).
    void DestroyAll();

    // The open windows in the order they were opened.
    std::vector<CInfoMessageDlg*> Windows() const;
    int Count() const { return int(Windows().size()); }

private:
    void Remove(CInfoMessageDlg* window);
    void cascade(CInfoMessageDlg* window) const;
    static QWidget* reachableOwner(QWidget* frame);
    void keepReachable(CInfoMessageDlg* window, QWidget* frame);
    void returnWhenDialogEnds(CInfoMessageDlg* window, QWidget* frame);
    bool contains(const CInfoMessageDlg* window) const;

    std::vector<QPointer<CInfoMessageDlg>> m_windows;
};
