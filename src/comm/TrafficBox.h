#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <optional>

namespace comm {

// The traffic box of the Terminal and gateway windows: read-only, in a fixed-pitch font, opening wide
// and high enough for the given columns and lines. Text comes by the traffic rules (AppendTrafficText)
// and changes the box only at its two ends; text that comes while the box is hidden waits and shows
// when the box shows. The view follows the newest line while it is at the end; a user who has scrolled
// back, or selected a part, keeps it.
class TrafficBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    TrafficBox(int shownColumns, int shownLines, QWidget* parent = nullptr);

    void Append(const QString& text);
    QString Text() const;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool atEnd() const;
    void showEnd();

    int m_nShownColumns;
    int m_nShownLines;
    std::optional<QString> m_hiddenText;
};

} // namespace comm
