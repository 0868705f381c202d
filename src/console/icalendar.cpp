#include "console/icalendar.h"

#include "core/datetext.h"
#include "store/storedtexts.h"

#include <QBuffer>
#include <optional>

namespace icalendar {

namespace {

// The controls a TEXT or parameter value may not hold: all but the tab.
bool isControl(QChar c)
{
    return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F;
}

const QString kLocalForm = QStringLiteral("yyyyMMdd'T'HHmmss");

QString offsetText(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    seconds = std::abs(seconds);
    QString text = QStringLiteral("%1%2%3")
                       .arg(sign)
                       .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                       .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60)
        text += QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// One observance: from `onset` (wall time under the old offset) the zone keeps `to`.
QStringList observance(bool daylight, const QDateTime& onsetUtc, int from, int to,
                       const QString& name)
{
    const QString kind = daylight ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
    QStringList lines{QStringLiteral("BEGIN:") + kind,
                      QStringLiteral("DTSTART:") + onsetUtc.addSecs(from).toString(kLocalForm),
                      QStringLiteral("TZOFFSETFROM:") + offsetText(from),
                      QStringLiteral("TZOFFSETTO:") + offsetText(to)};
    if (!name.isEmpty())
        lines << QStringLiteral("TZNAME:") + escapeText(name);
    lines << QStringLiteral("END:") + kind;
    return lines;
}

// A parameter value (TZID=...) in double quotes, without the quotes and controls it cannot hold.
QString paramValue(const QString& value)
{
    // Quoted, so that a ':' ';' or ',' in it (a zone "UTC+01:00") is no delimiter.
    QString kept;
    for (const QChar c : value) {
        if (c != QLatin1Char('"') && !isControl(c))
            kept += c;
    }
    return QLatin1Char('"') + kept + QLatin1Char('"');
}

// The zone's offsets over the bells' time: the one in force at the first bell, and each change
// up to the last.
QStringList timeZoneLines(const QTimeZone& zone, const QDateTime& first, const QDateTime& last)
{
    QStringList lines{QStringLiteral("BEGIN:VTIMEZONE"),
                      QStringLiteral("TZID:") + escapeText(QString::fromUtf8(zone.id()))};
    const QTimeZone::OffsetData now = zone.offsetData(first);
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    lines << observance(zone.isDaylightTime(first), epoch, now.offsetFromUtc, now.offsetFromUtc,
                        now.abbreviation);
    int before = now.offsetFromUtc;
    for (const QTimeZone::OffsetData& change : zone.transitions(first, last)) {
        lines << observance(change.daylightTimeOffset != 0, change.atUtc.toUTC(), before,
                            change.offsetFromUtc, change.abbreviation);
        before = change.offsetFromUtc;
    }
    lines << QStringLiteral("END:VTIMEZONE");
    return lines;
}

} // namespace

QString escapeText(const QString& text)
{
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            escaped += QStringLiteral("\\n");
        } else if (!isControl(c)) {
            // A TEXT value holds no other control character: a reader may refuse the whole file.
            escaped += c;
        }
    }
    return escaped;
}

QByteArray foldLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray folded;
    int lineLength = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        // The whole UTF-8 sequence that starts here.
        qsizetype length = 1;
        while (i + length < bytes.size() &&
               (static_cast<unsigned char>(bytes[i + length]) & 0xC0) == 0x80)
            ++length;
        if (lineLength + length > 75) {
            folded += "\r\n ";
            lineLength = 1;
        }
        folded += bytes.mid(i, length);
        lineLength += static_cast<int>(length);
        i += length;
    }
    return folded + "\r\n";
}

namespace {

// The calendar's lines, written part by part as the bells are found.
class Writer {
public:
    Writer(QIODevice& out, const QTimeZone& zone, const QDateTime& stamp)
        : m_out(out), m_zone(zone), m_local(zone.isValid()), m_tzid(QString::fromUtf8(zone.id())),
          m_stamp(stamp.toUTC().toString(kLocalForm) + QLatin1Char('Z'))
    {
    }

    // The calendar's head, and the zone's offsets from the first bell to the last.
    bool begin(const std::optional<ComingBells::Span>& span)
    {
        QStringList lines{QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                          QStringLiteral("PRODID:-//zivevediza//bell schedule//ZH"),
                          QStringLiteral("CALSCALE:GREGORIAN")};
        if (m_local && span)
            lines << timeZoneLines(m_zone, span->first, span->last);
        return write(lines);
    }

    bool event(const ComingBells::Bell& bell)
    {
        QStringList lines{QStringLiteral("BEGIN:VEVENT"),
                          QStringLiteral("UID:%1-%2@zivevediza")
                              .arg(QString::number(bell.plan.id),
                                   bell.at.toUTC().toString(kLocalForm)),
                          QStringLiteral("DTSTAMP:") + m_stamp, when("DTSTART", bell.at)};
        // The end time of the same day; a stored end that is no later time gives no end.
        const QDateTime end =
            bell.plan.end.isValid() ? QDateTime(bell.at.date(), bell.plan.end) : QDateTime();
        if (end.isValid() && end > bell.at)
            lines << when("DTEND", end);
        lines << QStringLiteral("SUMMARY:") + escapeText(bell.plan.name)
              << QStringLiteral("DESCRIPTION:") +
                     escapeText(storedtexts::planTypeText(bell.plan.type) + QLatin1Char('\n')
                                + bell.plan.musicUrl)
              << QStringLiteral("END:VEVENT");
        return write(lines);
    }

    bool end() { return write({QStringLiteral("END:VCALENDAR")}); }

private:
    QString when(const char* property, const QDateTime& at) const
    {
        if (!m_local)
            return QLatin1String(property) + QLatin1Char(':') + at.toUTC().toString(kLocalForm) +
                   QLatin1Char('Z');
        return QLatin1String(property) + QStringLiteral(";TZID=") + paramValue(m_tzid) + QLatin1Char(':') +
               at.toTimeZone(m_zone).toString(kLocalForm);
    }

    bool write(const QStringList& lines)
    {
        QByteArray text;
        for (const QString& line : lines)
            text += foldLine(line);
        return m_out.write(text) == text.size();
    }

    QIODevice& m_out;
    const QTimeZone& m_zone;
    const bool m_local;
    const QString m_tzid;
    const QString m_stamp;
};

} // namespace

QByteArray calendar(const QList<ComingBells::Bell>& bells, const QTimeZone& zone,
                    const QDateTime& stamp)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, zone, stamp);
    writer.begin(bells.isEmpty() ? std::nullopt
                                 : std::optional(ComingBells::Span{bells.first().at,
                                                                   bells.last().at}));
    for (const ComingBells::Bell& bell : bells)
        writer.event(bell);
    writer.end();
    return buffer.data();
}

bool writeCalendar(QIODevice& out, ComingBells& bells, const QDateTime& from,
                   const QDateTime& until, const QTimeZone& zone, const QDateTime& stamp)
{
    Writer writer(out, zone, stamp);
    bool written = writer.begin(bells.span(from, until));
    bells.visit(from, until, [&](const ComingBells::Bell& bell) {
        written = writer.event(bell);
        return written;
    });
    return written && writer.end();
}

} // namespace icalendar
