#pragma once

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <malloc.h>

// The heap in use now: the small blocks and the large ones mapped on their own.
inline size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Takes what is written, counts a text in it, and notes the most heap in use at any write: what
// a writer held while it wrote.
class HeapWatchingSink : public QIODevice {
public:
    explicit HeapWatchingSink(QByteArray counted) : m_counted(std::move(counted))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    size_t peak = 0;
    qint64 count = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        peak = std::max(peak, heapInUse());
        // The end of the last write is kept, so a text split between two writes counts once.
        m_tail.append(data, size);
        count += m_tail.count(m_counted);
        m_tail = m_tail.right(m_counted.size() - 1);
        return size;
    }

private:
    QByteArray m_counted;
    QByteArray m_tail;
};

// How much the heap grew over `before` at its highest while written to.
inline size_t heapGrowth(const HeapWatchingSink& sink, size_t before)
{
    return sink.peak - std::min(sink.peak, before);
}
