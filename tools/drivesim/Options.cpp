/*
 * Turns the command line into an Options value in three stages: declare the options, parse, then
 * check and copy the values. The first check that fails ends the work with a message in error and
 * no result, so a returned Options has passed them all. The axis and Compoway options are declared
 * and read by helpers that share the same parser. The end decides between two uses, writing a port
 * map entry or running on a link, which need different options.
 */
#include "Options.h"

#include "AxisOptions.h"

#include <QCommandLineParser>

namespace drivesim {

namespace {

bool isHexDigit(QChar c)
{
    return c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'F');
}

} // namespace

std::optional<Options> parseOptions(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated Torvanite drive on a pseudo-terminal"));
    parser.addHelpOption();
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Symlink to the serial device."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption node(QStringLiteral("node"), QStringLiteral("Node digit (hexadecimal)."),
                                  QStringLiteral("DIGIT"), QStringLiteral("1"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model text."),
                                   QStringLiteral("TEXT"));
    // The name is taken by the drive's version reply, so the parser's own addVersionOption()
    // cannot be used beside it: QCommandLineParser refuses a second option of the same name.
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Version reply, e.g. 300F."),
                                     QStringLiteral("TEXT"));
    const QCommandLineOption build(QStringLiteral("build"), QStringLiteral("Build reply, e.g. 300."),
                                   QStringLiteral("TEXT"));
    const QCommandLineOption caps(QStringLiteral("caps"), QStringLiteral("Capability word (hexadecimal)."),
                                  QStringLiteral("HEX"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Parameter database to seed from (default: the one of the build beside drivesim)."),
        QStringLiteral("FILE"));
    const QCommandLineOption registers(QStringLiteral("registers"),
                                       QStringLiteral("Register file (ADDR=VALUE lines) to seed from."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption transcript(QStringLiteral("transcript"), QStringLiteral("Transcript file."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("Control socket path."),
                                     QStringLiteral("SOCKETPATH"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("Baud rate for wire time (0: none)."), QStringLiteral("N"),
                                  QStringLiteral("0"));
    const QCommandLineOption frame(QStringLiteral("frame"), QStringLiteral("Character frame, e.g. 7E1."),
                                   QStringLiteral("FRAME"), QStringLiteral("7E1"));
    const QCommandLineOption portMap(QStringLiteral("write-portmap"),
                                     QStringLiteral("Write [PortMap] COMn=LINK into this INI file and exit."),
                                     QStringLiteral("INI"));
    const QCommandLineOption port(
        QStringLiteral("port"), QStringLiteral("COM port number for --write-portmap."), QStringLiteral("N"));
    // Everything must be declared before parse(), the helpers' options included, because the
    // parser reports an undeclared option as an error.
    parser.addOptions({link, node, model, version, build, caps, database, registers, transcript, control,
                       baud, frame, portMap, port});
    addAxisOptions(parser);
    addCompowayOptions(parser);
    // Unlike process(), parse() does not end the program on a bad command line, so the caller
    // decides what to do with the message.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return std::nullopt;
    }
    // Help leaves by the same way as an error, with its text in error. It comes before the checks
    // for required options, so that --help works alone.
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    Options o;
    o.linkPath = parser.value(link);
    const QString nodeText = parser.value(node);
    if (nodeText.size() != 1 || !isHexDigit(nodeText[0])) {
        *error = QStringLiteral("--node wants one hexadecimal digit");
        return std::nullopt;
    }
    // The check above guarantees one character. Upper case makes "a" and "A" the same node, 'A'.
    o.node = nodeText.toUpper().at(0).toLatin1();
    if (parser.isSet(model))
        o.identity.model = parser.value(model).toStdString();
    // The flag tells a version that was asked for from the default already in identity; the build
    // below is treated alike.
    o.versionGiven = parser.isSet(version);
    if (o.versionGiven)
        o.identity.version = parser.value(version).toStdString();
    o.buildGiven = parser.isSet(build);
    if (o.buildGiven)
        o.identity.build = parser.value(build).toStdString();
    if (parser.isSet(caps)) {
        bool ok = false;
        // Read in base 16: "200000" sets bit 21, which ProgramService::capacity() takes as code 1,
        // 180 lines.
        o.identity.capabilities = parser.value(caps).toUInt(&ok, 16);
        if (!ok) {
            *error = QStringLiteral("--caps wants a hexadecimal word");
            return std::nullopt;
        }
    }
    o.databasePath = parser.value(database);
    o.registersPath = parser.value(registers);
    o.transcriptPath = parser.value(transcript);
    o.controlPath = parser.value(control);

    bool ok = false;
    o.timing.baud = parser.value(baud).toInt(&ok);
    const auto bits = frameBits(parser.value(frame));
    // A rate of 0 passes, since it means no wire time; text that is no number, a negative rate or
    // an unknown frame does not. The frame must be known here because its bit count is
    // dereferenced next.
    if (!ok || o.timing.baud < 0 || !bits) {
        *error = QStringLiteral("--baud wants a rate and --frame a frame such as 7E1");
        return std::nullopt;
    }
    o.timing.bitsPerCharacter = *bits;

    if (!readAxisOptions(parser, &o.axis, error))
        return std::nullopt;
    // The helper gets the error pointer too, so no message is set here.
    if (!readCompowayOptions(parser, &o.compoway, error))
        return std::nullopt;

    o.portMapIni = parser.value(portMap);
    // A given INI path selects the port map use. The link is required in both branches, but --port
    // only here.
    if (!o.portMapIni.isEmpty()) {
        o.port = parser.value(port).toInt(&ok);
        // A missing --port is an empty text, which fails the conversion. The range is left to
        // writePortMap(), which takes 1 to 255.
        if (!ok || o.linkPath.isEmpty()) {
            *error = QStringLiteral("--write-portmap wants --port N and --link PATH");
            return std::nullopt;
        }
    } else if (o.linkPath.isEmpty()) {
        *error = QStringLiteral("--link PATH is required");
        return std::nullopt;
    }
    return o;
}

} // namespace drivesim
