#include "console/calendarreader.h"

#include "console/icalhandles.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <cstring>

namespace calendarreader {

namespace {

using icalhandles::Buffer;
using icalhandles::Component;
using icalhandles::Parser;

// Marks each event with the line it starts on: given to libical right after each BEGIN:VEVENT,
// so it is the event's first property whatever the file holds.
constexpr char kLineProperty[] = "X-ZIVEVEDIZA-SOURCE-LINE";

// Hands libical the file as fgets would: up to a line's end, at most `size - 1` bytes at a time.
// It reads one piece ahead of the content line it returns, to see whether the next line
// continues it; `pieceStart` says where that piece began, so where each content line starts is
// known.
struct Source {
    QByteArrayView bytes;
    qsizetype next = 0;       // the first byte not handed out yet
    qsizetype lineEnd = -1;   // past the '\n' of the line `next` is on
    qsizetype pieceStart = 0; // where the last piece handed out began
    bool gavePiece = false;   // whether the last call handed out a piece

    static char* piece(char* out, size_t size, void* data)
    {
        auto* source = static_cast<Source*>(data);
        source->gavePiece = false;
        if (source->next >= source->bytes.size() || size < 2)
            return nullptr;
        if (source->lineEnd <= source->next) {
            const qsizetype newline = source->bytes.indexOf('\n', source->next);
            source->lineEnd = newline < 0 ? source->bytes.size() : newline + 1;
        }
        const qsizetype length =
            std::min<qsizetype>(source->lineEnd - source->next, qsizetype(size) - 1);
        std::memcpy(out, source->bytes.data() + source->next, size_t(length));
        out[length] = '\0';
        source->pieceStart = source->next;
        source->next += length;
        source->gavePiece = true;
        return out;
    }
    // Where the content line just returned by icalparser_get_line ends.
    qsizetype contentLineEnd() const { return gavePiece ? pieceStart : next; }
};

// The line numbers of byte offsets, asked in rising order.
class LineCounter {
public:
    explicit LineCounter(QByteArrayView bytes) : m_bytes(bytes) {}
    int lineAt(qsizetype offset)
    {
        for (; m_counted < offset && m_counted < m_bytes.size(); ++m_counted) {
            if (m_bytes[m_counted] == '\n')
                ++m_line;
        }
        return m_line;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_counted = 0;
    int m_line = 1;
};

// What a content line does to the nesting of components: +1 for BEGIN, -1 for END, else 0.
int nestingStep(QByteArrayView line)
{
    const qsizetype nameEnd = std::min(line.indexOf(':') < 0 ? line.size() : line.indexOf(':'),
                                       line.indexOf(';') < 0 ? line.size() : line.indexOf(';'));
    const QByteArrayView name = line.first(nameEnd).trimmed();
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0)
        return 1;
    if (name.compare("END", Qt::CaseInsensitive) == 0)
        return -1;
    return 0;
}

bool isEventBegin(QByteArrayView line)
{
    return line.trimmed().compare("BEGIN:VEVENT", Qt::CaseInsensitive) == 0;
}

// The first content line that holds a NUL byte or is not UTF-8, with why; 0 when all are text.
// A content line is checked with its folds undone: a writer may fold inside a character.
std::pair<int, QString> firstLineNotText(QByteArrayView bytes)
{
    QByteArray content;
    int contentLine = 0;
    const auto check = [&]() -> std::pair<int, QString> {
        if (content.contains('\0'))
            return {contentLine, QCoreApplication::translate("Import", "a NUL byte")};
        if (!QByteArrayView(content).isValidUtf8())
            return {contentLine, QCoreApplication::translate("Import", "not valid UTF-8")};
        return {0, {}};
    };
    int line = 1;
    for (qsizetype start = 0; start < bytes.size(); ++line) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        QByteArrayView physical = bytes.sliced(start, end - start);
        start = end;
        if (physical.endsWith('\n'))
            physical.chop(physical.endsWith("\r\n") ? 2 : 1);
        if (contentLine > 0 && (physical.startsWith(' ') || physical.startsWith('\t'))) {
            content += physical.sliced(1);
            continue;
        }
        if (const auto found = check(); found.first > 0)
            return found;
        content = physical.toByteArray();
        contentLine = line;
    }
    return check();
}

QString propertyName(icalproperty_kind kind)
{
    return QString::fromLatin1(icalproperty_kind_to_string(kind));
}

QString valueText(icalproperty* property)
{
    return QString::fromUtf8(icalproperty_get_value_as_string(property));
}

// The line the event was marked with.
int lineOf(icalcomponent* event)
{
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        if (std::strcmp(icalproperty_get_x_name(p), kLineProperty) == 0)
            return QByteArray(icalproperty_get_x(p)).toInt();
    }
    return 0;
}

// A date-valued property's day; why not, when it holds a time of day or no real date.
std::pair<QDate, QString> dayOf(icalproperty* property, icaltimetype time)
{
    if (!time.is_date)
        return {{},
                QCoreApplication::translate(
                    "Import", "%1 has a time of day: only all-day events (VALUE=DATE) are holidays")
                    .arg(propertyName(icalproperty_isa(property)))};
    const QDate day(time.year, time.month, time.day);
    if (!day.isValid())
        return {{},
                QCoreApplication::translate("Import", "%1 %2 is no date")
                    .arg(propertyName(icalproperty_isa(property)), valueText(property))};
    return {day, {}};
}

// Why the event is no span of whole days, or its days.
QString readDays(icalcomponent* event, DateRange& days)
{
    // libical drops a property whose value it cannot read and leaves a note in its place.
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
        const QByteArray note(icalproperty_get_xlicerror(p));
        for (const icalproperty_kind kind :
             {ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY}) {
            if (note.contains(QByteArray(" ") + icalproperty_kind_to_string(kind) + " "))
                return QCoreApplication::translate("Import", "%1 cannot be read")
                    .arg(propertyName(kind));
        }
    }
    for (const icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY}) {
        if (icalcomponent_get_first_property(event, kind))
            return QCoreApplication::translate("Import",
                                               "a repeating event (%1) is not one holiday")
                .arg(propertyName(kind));
    }
    icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!start)
        return QCoreApplication::translate("Import", "the event has no date (DTSTART)");
    const auto [first, startProblem] = dayOf(start, icalproperty_get_dtstart(start));
    if (!startProblem.isEmpty())
        return startProblem;
    icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY);
    if (end && duration)
        return QCoreApplication::translate("Import", "the event has both DTEND and DURATION");
    // The days after the first that the event lasts.
    qint64 more = 0;
    if (end) {
        const auto [endDay, endProblem] = dayOf(end, icalproperty_get_dtend(end));
        if (!endProblem.isEmpty())
            return endProblem;
        // DTEND is the day after the last; the same day as DTSTART, common in the wild, is one.
        const qint64 span = first.daysTo(endDay);
        more = span < 0 ? -1 : std::max<qint64>(span - 1, 0);
    } else if (duration) {
        const icaldurationtype length = icalproperty_get_duration(duration);
        if (length.hours || length.minutes || length.seconds)
            return QCoreApplication::translate("Import", "DURATION %1 is not whole days")
                .arg(valueText(duration));
        const qint64 daysLong = qint64(length.weeks) * 7 + length.days;
        more = length.is_neg && daysLong > 0 ? -1 : std::max<qint64>(daysLong - 1, 0);
    }
    if (more < 0)
        return QCoreApplication::translate("Import", "the event ends before it starts");
    const QDate last = first.addDays(more);
    if (!last.isValid() || last.year() > 9999)
        return QCoreApplication::translate("Import", "the event ends after the year 9999");
    days = {first, last};
    return {};
}

Event eventOf(icalcomponent* component)
{
    Event event;
    event.line = lineOf(component);
    if (icalproperty* summary = icalcomponent_get_first_property(component, ICAL_SUMMARY_PROPERTY))
        event.name = QString::fromUtf8(icalproperty_get_summary(summary));
    event.problem = readDays(component, event.days);
    return event;
}

// While a file is read, what libical finds wrong in it is noted in the components, never a
// reason to abort (a build of libical may make its errors fatal).
class NonFatalErrors {
public:
    NonFatalErrors()
        : m_fatal(icalerror_get_errors_are_fatal()),
          m_malformed(icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR))
    {
        icalerror_set_errors_are_fatal(0);
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    }
    ~NonFatalErrors()
    {
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, m_malformed);
        icalerror_set_errors_are_fatal(m_fatal);
    }
    NonFatalErrors(const NonFatalErrors&) = delete;
    NonFatalErrors& operator=(const NonFatalErrors&) = delete;

private:
    const int m_fatal;
    const icalerrorstate m_malformed;
};

} // namespace

Read read(const QByteArray& bytes)
{
    const NonFatalErrors nonFatal;
    Read result;
    if (const auto [line, why] = firstLineNotText(bytes); line > 0) {
        result.problem = why;
        result.problemLine = line;
        return result;
    }
    // A byte-order mark, as some programs write one, is no part of the first line.
    const QByteArrayView text = QByteArrayView(bytes).startsWith("\xEF\xBB\xBF")
                                    ? QByteArrayView(bytes).sliced(3)
                                    : QByteArrayView(bytes);
    Source source{text};
    LineCounter lines(text);
    const Parser parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &source);
    // What the file holds at its top level, in its order: calendars, as a rule.
    std::vector<Component> components;
    const auto keep = [&components](icalcomponent* done) {
        if (done)
            components.emplace_back(done);
    };
    qsizetype lineStart = 0;
    int depth = 0;
    int begun = 0;
    while (true) {
        const Buffer line(icalparser_get_line(parser.get(), &Source::piece));
        if (!line)
            break;
        const int lineNo = lines.lineAt(lineStart);
        lineStart = source.contentLineEnd();
        if (qsizetype(std::strlen(line.get())) > kMaxLineBytes) {
            result.problem = QCoreApplication::translate("Import", "a line longer than %1 bytes")
                                 .arg(kMaxLineBytes);
            result.problemLine = lineNo;
            return result;
        }
        // libical keeps every component and frees them by recursion: a hostile file could ask
        // for millions, or nest them deep enough to overflow the stack.
        const int step = nestingStep(line.get());
        depth = std::max(depth + step, 0);
        begun += step > 0 ? 1 : 0;
        if (depth > kMaxNesting || begun > kMaxComponents) {
            result.problem =
                depth > kMaxNesting
                    ? QCoreApplication::translate("Import", "components nested deeper than %1")
                          .arg(kMaxNesting)
                    : QCoreApplication::translate("Import", "more than %1 events and components")
                          .arg(kMaxComponents);
            result.problemLine = lineNo;
            return result;
        }
        const bool beginsEvent = isEventBegin(line.get());
        keep(icalparser_add_line(parser.get(), line.get()));
        if (beginsEvent) {
            QByteArray mark = QByteArray(kLineProperty) + ':' + QByteArray::number(lineNo);
            keep(icalparser_add_line(parser.get(), mark.data()));
        }
    }
    // A calendar whose END never came: the file was cut short, and what is missing is unknown.
    // (The parser keeps what it closes here and frees it with itself.)
    if (icalparser_clean(parser.get())) {
        result.problem = QCoreApplication::translate(
            "Import", "the file ends inside a calendar (no END:VCALENDAR)");
        result.problemLine = lines.lineAt(text.size());
        return result;
    }

    bool sawCalendar = false;
    for (const Component& component : components) {
        if (icalcomponent_isa(component.get()) == ICAL_VEVENT_COMPONENT) {
            Event event = eventOf(component.get());
            event.problem = QCoreApplication::translate(
                "Import", "the event is outside BEGIN:VCALENDAR and END:VCALENDAR");
            result.events.push_back(event);
        }
        if (icalcomponent_isa(component.get()) != ICAL_VCALENDAR_COMPONENT)
            continue;
        sawCalendar = true;
        for (icalcomponent* event =
                 icalcomponent_get_first_component(component.get(), ICAL_VEVENT_COMPONENT);
             event;
             event = icalcomponent_get_next_component(component.get(), ICAL_VEVENT_COMPONENT))
            result.events.push_back(eventOf(event));
    }
    if (!sawCalendar && result.events.empty()) {
        result.problem =
            QCoreApplication::translate("Import", "no calendar (BEGIN:VCALENDAR) in the file");
        result.problemLine = 1;
    }
    return result;
}

} // namespace calendarreader
