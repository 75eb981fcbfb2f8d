// The simulated drive as a process: CompoWay/F frames on its pseudo-terminal and its FINS gateway on UDP.
#include "CompowayFrames.h"
#include "DriveProcess.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The block check runs over everything after the STX, ETX included, so mid(1) drops the STX before
// the check is taken.
QByteArray FramedRequest(const QByteArray& node, const QByteArray& text)
{
    QByteArray frame = "\x02" + node + "000" + text + "\x03";
    return frame + drivesim::compoway::blockCheck(frame.mid(1).toStdString());
}

class CompowayProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // registers() writes the seed file while the argument list is built, so the file exists
        // before the drive starts. Node 3 is addressed as "03" in the frames, and the port behind
        // "--gateway 0" is read back from the dump.
        drive = std::make_unique<DriveProcess>(QStringList{"--registers", registers(), "--cwf-node", "3",
                                                           "--gateway", "0", "--gateway-units", "130"});
        ASSERT_TRUE(drive->startError().isEmpty()) << drive->startError().toStdString();
    }
    QString registers()
    {
        writeTextFile(seed.filePath("registers.txt"), "0304=0258\n");
        return seed.filePath("registers.txt");
    }

    // Declared before the drive so that it is destroyed after it: the process has ended by the
    // time its seed folder is removed.
    QTemporaryDir seed;
    std::unique_ptr<DriveProcess> drive;
};

TEST_F(CompowayProcess, AnswersAFrameOnTheLineAndLogsItReadably)
{
    drive->write(FramedRequest("03", "3403"
                                     "00000001"
                                     "0304"
                                     "0002"));
    // A frame ends with ETX and its block check.
    const QByteArray response = drive
                                    ->readChunks([](const QByteArray& data) {
                                        // The byte after the ETX has to be there too. Stopping at
                                        // the ETX alone could leave the block check unread when
                                        // the line delivers the frame in pieces.
                                        const qsizetype etx = data.indexOf('\x03');
                                        return etx >= 0 && data.size() > etx + 1;
                                    })
                                    .join();
    // left(3) keeps the STX and the node "03". The block check below is worked out over the
    // expected bytes written out again, from the node to the ETX.
    EXPECT_EQ(response, FramedRequest("03", "").left(3) +
                            "00"
                            "00"
                            "3403"
                            "0000"
                            "00000001"
                            "0304"
                            "0002"
                            "0258"
                            "\x03" +
                            drivesim::compoway::blockCheck("0300003403000000000001"
                                                           "0304"
                                                           "0002"
                                                           "0258"
                                                           "\x03"));
    const QStringList transcript = drive->transcript();
    EXPECT_TRUE(transcript.filter(" RX {STX}03000340300000001").size() == 1)
        << transcript.join('\n').toStdString();
    EXPECT_EQ(drive->dumped("cwf.frames"), "1");
}

TEST_F(CompowayProcess, ItsGatewayPassesACommandOnForItsUnit)
{
    // toUShort() gives 0 for an absent or unreadable value, so the next check covers both.
    const quint16 port = drive->dumped("fins.port").toUShort();
    ASSERT_NE(port, 0);
    QUdpSocket socket;
    ASSERT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    // The length 12 is spelled out because the header holds zero bytes, and a plain literal would
    // end after \x80. Byte 5 is 0x82, the unit 130 given to --gateway-units.
    const QByteArray command = QByteArray("\x80\x00\x02\x00\x01\x82\x00\x00\x00\x09\x28\x03", 12) + "03000" +
                               "340300000001"
                               "0304"
                               "0002";
    socket.writeDatagram(command, QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForReadyRead(3000));
    const QByteArray response = socket.receiveDatagram().data();
    // Bytes 9 to 13 are the 09 sent with the command, the command code 28 03 and a two-byte end
    // code of zero. What follows is the node's response without STX, ETX and block check.
    EXPECT_EQ(response.mid(9, 5), QByteArray("\x09\x28\x03\x00\x00", 5));
    EXPECT_EQ(response.mid(14), "03"
                                "00"
                                "00"
                                "3403"
                                "0000"
                                "00000001"
                                "0304"
                                "0002"
                                "0258");
}

} // namespace
