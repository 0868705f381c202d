#pragma once

#include <QByteArray>
#include <libical/ical.h>
#include <memory>

// libical's objects owned the C++ way: each freed once, by the handle that holds it.
namespace icalhandles {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

struct ParserFree {
    void operator()(icalparser* parser) const { icalparser_free(parser); }
};
using Parser = std::unique_ptr<icalparser, ParserFree>;

struct BufferFree {
    void operator()(char* buffer) const { icalmemory_free_buffer(buffer); }
};
using Buffer = std::unique_ptr<char, BufferFree>;

// The component as libical writes it: CRLF content lines folded at 75 octets.
inline QByteArray text(icalcomponent* component)
{
    const Buffer written(icalcomponent_as_ical_string_r(component));
    return written ? QByteArray(written.get()) : QByteArray();
}

} // namespace icalhandles
