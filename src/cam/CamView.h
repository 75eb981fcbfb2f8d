#pragma once

#include "fw/View.h"

class CCamDoc;
class CVSFlexGrid;

// The cam list: one row per profile of the cam document with its download check box and size, and
// the download size, the sum of the sizes of the profiles marked for download. A double click opens
// the Electronic Cam dialog on the profile.
class CCamView : public fw::View
{
    Q_OBJECT
public:
    static constexpr int HeaderRows = 2;
    enum Column { ColNumber = 0, ColDownload = 1, ColSize = 2 };

    explicit CCamView(QWidget* parent = nullptr);

    CCamDoc* GetDocument() const;
    CVSFlexGrid* GetGrid() const { return m_pGrid; }
    int GetDownloadSize() const { return m_nDownloadSize; }

    // Wide enough for the list's columns as they are fitted.
    QSize sizeHint() const override;

    // Refills the list from the document.
    void OnUpdate(fw::View* sender, qintptr hint, QObject* hintObject) override;
    // Puts the cursor on the row of the profile at the index in the document.
    void SelectProfileRow(int index);

    // Grid events.
    void OnClickGrid();
    void OnDblClickGrid();
    void OnBeforeCursorMove(long oldRow, long oldCol, long newRow, long newCol, bool* cancel);
    void OnBeforeEditGrid(long row, long col, bool* cancel);
    void OnAfterEditGrid(long row, long col);

private:
    void initGrid();
    void fitColumns();
    void showDownloadSize();

    CVSFlexGrid* m_pGrid = nullptr; // owned through the Qt parent
    int m_nDownloadSize = 0;
};
