#include "schedule/mp3source.h"

#include "schedule/mp3probe.h"
#include "schedule/pulsetexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <mpg123.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace playertexts;

// Details after a Chinese cause: translated where they are written, in the operator's language
// where a translation exists.
const char kNoAudio[] = QT_TRANSLATE_NOOP("Player", "The file holds no MPEG audio");
const char kNotRegularDetail[] = QT_TRANSLATE_NOOP("Player", "not a regular file");

QString translated(const char* text)
{
    return QCoreApplication::translate("Player", text);
}

// The decoder's explanation without the error number it appends, which tells the operator
// nothing.
QString decoderText(int error)
{
    static const QRegularExpression kCode(QStringLiteral(R"( \(code \d+\)$)"));
    return QString::fromUtf8(mpg123_plain_strerror(error)).remove(kCode);
}

// An errno that tells of the process or the system, not of the file: out of descriptors or
// memory.
bool isShortage(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}

} // namespace

void Mp3Source::DecoderDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

Mp3Source::Mp3Source(const QString& path) : m_path(path) {}

Mp3Source::~Mp3Source()
{
    m_decoder.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

QString Mp3Source::failureText(const QString& cause, const QString& detail) const
{
    return playertexts::failureText(cause, m_path, detail);
}

ssize_t Mp3Source::readFile(int fd, void* buffer, size_t size)
{
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// The decoder reads the file through these, so that a read that fails is told apart from the
// end of the file, and a cancel stops a long file at its next read.
ssize_t Mp3Source::readForDecoder(void* handle, void* buffer, size_t size)
{
    auto* self = static_cast<Mp3Source*>(handle);
    if (self->m_cancelled) {
        errno = ECANCELED;
        return -1;
    }
    const ssize_t got = self->readFile(self->m_fd, buffer, size);
    if (got < 0)
        self->m_readError = errno;
    return got;
}

off_t Mp3Source::seekForDecoder(void* handle, off_t offset, int whence)
{
    return ::lseek(static_cast<Mp3Source*>(handle)->m_fd, offset, whence);
}

QString Mp3Source::open()
{
    // Never blocks on what is not a regular file: a FIFO would wait for a writer, a device
    // would never end. Whether it is one is asked of the opened descriptor, not of the name.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Out of descriptors the file is fine: the system's words tell what is wrong.
        if (isShortage(error))
            return failureText(noResources(), systemText(error));
        return failureText(error == ENOENT || error == ENOTDIR ? missing() : unreadable(),
                           decoderText(MPG123_BAD_FILE));
    }
    m_fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failureText(unreadable(), systemText(errno));
    if (S_ISDIR(info.st_mode))
        return failureText(folder(), systemText(EISDIR));
    if (!S_ISREG(info.st_mode))
        return failureText(notRegular(), translated(kNotRegularDetail));
    // A regular file is read as usual: waiting for the disk is right.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // The decoder says "Error reading the stream." alike for an empty file and an unreadable
    // one, and takes a read that failed for the end of the file; the operator is told which.
    const auto refuse = [&](const QString& detail) {
        if (m_readError != 0)
            return failureText(unreadable(), systemText(m_readError));
        char byte = 0;
        return failureText(::pread(fd, &byte, 1, 0) < 0 ? unreadable() : notMp3(), detail);
    };
    // The decoder out of memory is no fault of the file.
    const auto refuseDecoder = [&](int error) {
        return error == MPG123_OUT_OF_MEM ? failureText(noResources(), decoderText(error))
                                          : refuse(decoderText(error));
    };
    mp3probe::initDecoderLibrary();
    int err = MPG123_OK;
    m_decoder.reset(mpg123_new(nullptr, &err));
    if (!m_decoder)
        return refuseDecoder(err);
    mpg123_handle* decoder = m_decoder.get();
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // One output encoding for every rate, so the stream format is fixed once the file is open.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_replace_reader_handle(decoder, &readForDecoder, &seekForDecoder, nullptr) !=
            MPG123_OK ||
        mpg123_open_handle(decoder, this) != MPG123_OK)
        return refuseDecoder(mpg123_errcode(decoder));
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK)
        return refuseDecoder(mpg123_errcode(decoder));
    if (mp3probe::frameCoverage(decoder, info.st_size) < mp3probe::kMinFrameCoverage ||
        m_readError != 0)
        return refuse(translated(kNoAudio));
    if (mpg123_scan(decoder) != MPG123_OK || m_readError != 0)
        return refuseDecoder(mpg123_errcode(decoder));
    const off_t samples = mpg123_length(decoder);
    if (samples <= 0)
        return refuse(translated(kNoAudio));
    if (!rewind())
        return refuseDecoder(mpg123_errcode(decoder));

    m_rate = rate;
    m_channels = channels;
    m_sliceBytes = size_t(rate) * size_t(channels) * sizeof(qint16) * kSliceMs / 1000;
    m_lengthMs = qint64(samples) * 1000 / rate;
    return {};
}

bool Mp3Source::rewind()
{
    m_readError = 0;
    m_failure.clear();
    return mpg123_seek(m_decoder.get(), 0, SEEK_SET) >= 0;
}

Mp3Source::Step Mp3Source::read(unsigned char* buffer, size_t& got)
{
    got = 0;
    const int rc = mpg123_read(m_decoder.get(), buffer, m_sliceBytes, &got);
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT)
        return Step::More;
    // The decoder takes a read that failed for the end of the file: only our reader knows.
    if (m_readError != 0) {
        m_failure = failureText(brokenOff(), systemText(m_readError));
        return Step::Failed;
    }
    // A file that ends, also one that ends sooner than it did when it was read through (cut
    // short since, even inside a frame: the decoder then tells of a reader error, though every
    // read succeeded), has played what it has.
    const int error = mpg123_errcode(m_decoder.get());
    if (rc == MPG123_DONE || error == MPG123_ERR_READER)
        return Step::End;
    m_failure = failureText(brokenOff(), decoderText(error));
    return Step::Failed;
}
