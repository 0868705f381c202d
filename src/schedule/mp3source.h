#pragma once

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <memory>

#include <sys/types.h>

struct mpg123_handle_struct;

// One MP3 file as sound for a stream: it opens the file (regular files only, so a FIFO or a
// device never blocks it), checks with the decoder that it is MP3 audio, learns its exact length
// from every frame, and then decodes it slice by slice into 16-bit samples. It knows nothing of
// the sound server.
//
// open() and read() are slow (they read the file) and are made on one thread; cancel() may be
// called from any other.
class Mp3Source {
public:
    // Decoded in slices this long, so that a stop is noticed between two of them.
    static constexpr int kSliceMs = 10;

    enum class Step {
        More,   // a slice was decoded, more may follow
        End,    // the file has no more audio; what came before is all of it
        Failed, // the file broke off part-way, unreadable or undecodable: see failure()
    };

    explicit Mp3Source(const QString& path);
    virtual ~Mp3Source();
    Mp3Source(const Mp3Source&) = delete;
    Mp3Source& operator=(const Mp3Source&) = delete;

    const QString& path() const { return m_path; }

    // Opens the file and reads it through once for its exact length; the reason it cannot be
    // played ("CAUSE: FILE (DETAIL)"), empty when it can.
    QString open();
    // Known once open() has succeeded.
    long rate() const { return m_rate; }
    int channels() const { return m_channels; }
    qint64 lengthMs() const { return m_lengthMs; }
    // The bytes of one slice: the size of the buffer read() fills.
    size_t sliceBytes() const { return m_sliceBytes; }

    // Decodes the next slice into `buffer` (sliceBytes() long), setting `got` to the bytes
    // written there; they are to be played whatever the step says.
    Step read(unsigned char* buffer, size_t& got);
    // Why the last read() failed, as the operator reads it.
    QString failure() const { return m_failure; }
    // Back to the first sample, for playing again.
    bool rewind();

    // From any thread: every read of the file fails from now on, until cancel(false), so that a
    // long file being read gives up at once.
    void cancel(bool cancelled) { m_cancelled = cancelled; }

protected:
    // Reads the open file's next bytes for the decoder: read(2), retried when interrupted.
    virtual ssize_t readFile(int fd, void* buffer, size_t size);

private:
    static ssize_t readForDecoder(void* handle, void* buffer, size_t size);
    static off_t seekForDecoder(void* handle, off_t offset, int whence);
    QString failureText(const QString& cause, const QString& detail) const;

    const QString m_path;
    int m_fd = -1;
    struct DecoderDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    std::unique_ptr<mpg123_handle_struct, DecoderDeleter> m_decoder;
    long m_rate = 0;
    int m_channels = 0;
    size_t m_sliceBytes = 0;
    qint64 m_lengthMs = 0;
    // The errno of the last read of the file that failed, 0 when none did since it was cleared:
    // the decoder takes a failed read for the end of the file.
    int m_readError = 0;
    QString m_failure;
    std::atomic<bool> m_cancelled{false};
};
