#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace drivesim {

// The drive's end of a pseudo-terminal in raw mode. The slave side stays open here as well, so that the
// program can close and re-open its port; a symlink gives the slave a stable name while this lives.
class PtyLink : public QObject
{
    Q_OBJECT

public:
    static std::unique_ptr<PtyLink> open(const QString& linkPath, QString* error);
    ~PtyLink() override;

    QString slavePath() const { return m_slavePath; }
    QString linkPath() const { return m_linkPath; }

    // Writes what the line accepts now; the rest goes out as the program reads. Output that the program
    // does not read is limited to a bounded backlog, the oldest bytes giving way (reported by the return).
    qsizetype send(const QByteArray& bytes);

signals:
    void received(const QByteArray& bytes);

private:
    PtyLink(int master, int slave, QString slavePath, QString linkPath);
    void readMaster();
    void flushPending();

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linkPath;
    QByteArray m_pending;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
};

} // namespace drivesim
