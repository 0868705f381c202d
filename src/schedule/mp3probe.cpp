/*
 * Decides whether a file is MP3 audio with libmpg123. decodesAsMp3 turns away non-regular or empty
 * files, opens a quiet decoder on the path, and then requires a readable output format, frames
 * covering at least kMinFrameCoverage of the file, a successful full scan and a positive length.
 * frameCoverage walks the frames from the decoder's current frame onward and sums their sizes. The
 * library is set up once per process before any decoder is made.
 */
#include "schedule/mp3probe.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <mpg123.h>
#include <mutex>

namespace mp3probe {

void initDecoderLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

double frameCoverage(mpg123_handle* handle, qint64 fileSize)
{
    // A negative offset is the decoder's error; an offset at or past the file size leaves nothing
    // to measure and would divide by zero or less.
    const off_t start = mpg123_framepos(handle);
    if (start < 0 || fileSize <= start)
        return 0;
    qint64 frameBytes = 0;
    for (;;) {
        const int rc = mpg123_framebyframe_next(handle);
        // Any other result, the end of the stream or an error, ends the walk with what was counted
        // so far.
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            break;
        unsigned long header = 0;
        unsigned char* body = nullptr;
        size_t bodySize = 0;
        if (mpg123_framedata(handle, &header, &body, &bodySize) == MPG123_OK)
            frameBytes += qint64(bodySize) + 4;
    }
    return double(frameBytes) / double(fileSize - start);
}

bool decodesAsMp3(const QString& path)
{
    const QFileInfo info(path);
    // A FIFO or a device would block the decoder's read.
    if (!info.isFile() || info.size() <= 0)
        return false;
    initDecoderLibrary();
    int err = MPG123_OK;
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, &err),
                                                                            &mpg123_delete);
    if (!decoder)
        return false;
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(decoder.get(), QFile::encodeName(path).constData()) != MPG123_OK)
        return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // The checks short-circuit, so the scan through the whole file runs only for a file whose
    // frames already cover enough of it.
    const bool audio = mpg123_getformat(decoder.get(), &rate, &channels, &encoding) == MPG123_OK
                       && frameCoverage(decoder.get(), info.size()) >= kMinFrameCoverage
                       && mpg123_scan(decoder.get()) == MPG123_OK && mpg123_length(decoder.get()) > 0;
    mpg123_close(decoder.get());
    return audio;
}

} // namespace mp3probe
