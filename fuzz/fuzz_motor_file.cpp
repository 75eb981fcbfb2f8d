// Motor files: what the motor selection page reads of a motor, the motor data and overload cells
// the motor setting page loads, and the file written again from what was read.
#include "wizard/MotorFile.h"
#include "wizard/MotorStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.zbm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const wizard::MotorTraits traits = wizard::ReadMotorTraits(path);
    (void)traits.MotorKind();
    (void)traits.SerialEncoder();
    (void)wizard::MergedPn190(QStringLiteral("0x1000"), traits.pn190);
    (void)wizard::ReadMotorSeries(path);

    for (const bool linear : {false, true}) {
        wizard::MotorDefinition motor;
        motor.linear = linear;
        motor.serialEncoder = traits.SerialEncoder() != 0;
        wizard::ReadMotorFile(path, motor);
        (void)wizard::FirstInvalidMotorValue(motor);
        (void)wizard::MotorFileContents(motor);
    }
    return 0;
}
