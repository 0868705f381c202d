#include "console/icalendar.h"

#include "console/icalhandles.h"
#include "store/storedtexts.h"

#include <QBuffer>
#include <optional>

namespace icalendar {

namespace {

using icalhandles::Component;

// The controls a TEXT or parameter value may not hold: all but the tab.
bool isControl(QChar c)
{
    return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F;
}

// A parameter value (TZID=...) without the quotes and controls it cannot hold; libical quotes it
// where a ':' ';' or ',' in it (a zone "UTC+01:00") would be a delimiter.
QByteArray paramValue(const QString& value)
{
    QString kept;
    for (const QChar c : value) {
        if (c != QLatin1Char('"') && !isControl(c))
            kept += c;
    }
    return kept.toUtf8();
}

QByteArray textValue(const QString& text)
{
    return plainText(text).toUtf8();
}

// The wall time of `at` as its own zone shows it, with no zone of its own.
icaltimetype floatingTime(const QDateTime& at)
{
    icaltimetype time = icaltime_null_time();
    time.year = at.date().year();
    time.month = at.date().month();
    time.day = at.date().day();
    time.hour = at.time().hour();
    time.minute = at.time().minute();
    time.second = at.time().second();
    time.is_date = 0;
    return time;
}

icaltimetype utcTime(const QDateTime& at)
{
    icaltimetype time = floatingTime(at.toUTC());
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

void add(icalcomponent* component, icalproperty* property)
{
    icalcomponent_add_property(component, property);
}

// One observance: from `onset` (wall time under the old offset) the zone keeps `to`.
Component observance(bool daylight, const QDateTime& onsetUtc, int from, int to,
                     const QString& name)
{
    Component part(
        icalcomponent_new(daylight ? ICAL_XDAYLIGHT_COMPONENT : ICAL_XSTANDARD_COMPONENT));
    add(part.get(), icalproperty_new_dtstart(floatingTime(onsetUtc.addSecs(from))));
    add(part.get(), icalproperty_new_tzoffsetfrom(from));
    add(part.get(), icalproperty_new_tzoffsetto(to));
    if (!name.isEmpty())
        add(part.get(), icalproperty_new_tzname(textValue(name).constData()));
    return part;
}

// The zone's offsets over the bells' time: the one in force at the first bell, and each change
// up to the last.
Component timeZone(const QTimeZone& zone, const QDateTime& first, const QDateTime& last)
{
    Component described(icalcomponent_new(ICAL_VTIMEZONE_COMPONENT));
    add(described.get(),
        icalproperty_new_tzid(textValue(QString::fromUtf8(zone.id())).constData()));
    const QTimeZone::OffsetData now = zone.offsetData(first);
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    icalcomponent_add_component(described.get(),
                                observance(zone.isDaylightTime(first), epoch, now.offsetFromUtc,
                                           now.offsetFromUtc, now.abbreviation)
                                    .release());
    int before = now.offsetFromUtc;
    for (const QTimeZone::OffsetData& change : zone.transitions(first, last)) {
        icalcomponent_add_component(described.get(),
                                    observance(change.daylightTimeOffset != 0, change.atUtc.toUTC(),
                                               before, change.offsetFromUtc, change.abbreviation)
                                        .release());
        before = change.offsetFromUtc;
    }
    return described;
}

const QByteArray kCalendarEnd = "END:VCALENDAR\r\n";

// The calendar written part by part as the bells are found: its head (the calendar as libical
// writes it, but for its end line), each event, the end line.
class Writer {
public:
    Writer(QIODevice& out, const QTimeZone& zone, const QDateTime& stamp)
        : m_out(out), m_zone(zone), m_local(zone.isValid()),
          m_tzid(paramValue(QString::fromUtf8(zone.id()))), m_stamp(stamp)
    {
    }

    // The calendar's head, and the zone's offsets from the first bell to the last.
    bool begin(const std::optional<ComingBells::Span>& span)
    {
        const Component head(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        add(head.get(), icalproperty_new_version("2.0"));
        add(head.get(), icalproperty_new_prodid("-//zivevediza//bell schedule//ZH"));
        add(head.get(), icalproperty_new_calscale("GREGORIAN"));
        if (m_local && span)
            icalcomponent_add_component(head.get(),
                                        timeZone(m_zone, span->first, span->last).release());
        QByteArray text = icalhandles::text(head.get());
        if (!text.endsWith(kCalendarEnd))
            return false;
        text.chop(kCalendarEnd.size());
        return write(text);
    }

    bool event(const ComingBells::Bell& bell)
    {
        const Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        const QString uid = QStringLiteral("%1-%2@zivevediza")
                                .arg(QString::number(bell.plan.id),
                                     bell.at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss")));
        add(event.get(), icalproperty_new_uid(uid.toUtf8().constData()));
        add(event.get(), icalproperty_new_dtstamp(utcTime(m_stamp)));
        add(event.get(), when(icalproperty_new_dtstart, bell.at));
        // The end time of the same day; a stored end that is no later time gives no end.
        const QDateTime end =
            bell.plan.end.isValid() ? QDateTime(bell.at.date(), bell.plan.end) : QDateTime();
        if (end.isValid() && end > bell.at)
            add(event.get(), when(icalproperty_new_dtend, end));
        add(event.get(), icalproperty_new_summary(textValue(bell.plan.name).constData()));
        add(event.get(),
            icalproperty_new_description(textValue(storedtexts::planTypeText(bell.plan.type) +
                                                   QLatin1Char('\n') + bell.plan.musicUrl)
                                             .constData()));
        return write(icalhandles::text(event.get()));
    }

    bool end() { return write(kCalendarEnd); }

private:
    icalproperty* when(icalproperty* (*make)(icaltimetype), const QDateTime& at) const
    {
        if (!m_local)
            return make(utcTime(at));
        icalproperty* property = make(floatingTime(at.toTimeZone(m_zone)));
        icalproperty_add_parameter(property, icalparameter_new_tzid(m_tzid.constData()));
        return property;
    }

    bool write(const QByteArray& text) { return m_out.write(text) == text.size(); }

    QIODevice& m_out;
    const QTimeZone& m_zone;
    const bool m_local;
    const QByteArray m_tzid;
    const QDateTime m_stamp;
};

} // namespace

QString plainText(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            plain += QLatin1Char('\n');
        } else if (!isControl(c)) {
            plain += c;
        }
    }
    return plain;
}

QByteArray calendar(const QList<ComingBells::Bell>& bells, const QTimeZone& zone,
                    const QDateTime& stamp)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, zone, stamp);
    writer.begin(bells.isEmpty()
                     ? std::nullopt
                     : std::optional(ComingBells::Span{bells.first().at, bells.last().at}));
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
