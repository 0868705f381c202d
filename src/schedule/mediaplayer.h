#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// A media file that could not be opened or controlled; the text is the decoder's or the sound
// server's own explanation.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The player behind the playing list: at most one open file at a time. Its calls are made on one
// thread, which runs an event loop; none of them waits long.
class MediaPlayer {
public:
    // What the player tells of its open file without being asked.
    enum class News {
        Drained, // drained() has turned true
        Failed,  // failure() has turned non-empty
    };

    virtual ~MediaPlayer() = default;
    // Names the file for the next open; does not touch an open file.
    virtual void setFileName(const QString& path) = 0;
    // Closes any open file, then opens the named one, with its exact length; throws MediaError
    // when it cannot. A prepared file is ready at once; any other is opened in the background
    // and waited for a moment at most: one that is not ready by then is refused too.
    virtual void open() = 0;
    // Starts playing from the current position (from the start after open or at the end) and
    // returns at once.
    virtual void play() = 0;
    // Pauses a playing file or resumes a paused one; throws MediaError when nothing is open.
    virtual void pauseToggle() = 0;
    // Resumes a paused file; otherwise plays.
    virtual void resume() = 0;
    // Closes the open file, if any; never throws. A prepared file stays ready.
    virtual void close() = 0;
    // Starts opening `path` in the background, silently and beside any open file, so that a
    // later open() of it finds it ready and its play() sounds at once. Returns at once and never
    // throws: a file that cannot be prepared is left for its open() to refuse.
    virtual void prepare(const QString& path) = 0;
    // The length of the open file in milliseconds; 0 when nothing is open.
    virtual qint64 lengthMs() const = 0;
    // Whether an open file is paused; a closed player is not paused.
    virtual bool isPaused() const = 0;
    // Why the open file stopped sounding on its own (the sound server went away, the stream
    // failed or stalled); empty while it plays normally, is paused, or nothing is open.
    virtual QString failure() const = 0;
    // Whether the open file has played out to its end: the sound server has sounded all of it.
    // False while it plays or is paused, and when nothing is open.
    virtual bool drained() const = 0;
    // Whether the player itself tells when its music has sounded out or stopped sounding (a
    // stall watchdog on the stream's clock): then a music countdown that reaches zero waits for
    // that word, since a bell that never sounded must not count as played.
    virtual bool tellsItsEnd() const { return false; }
    // Who hears the news. It is delivered on the player's thread through its event loop, never
    // inside a call to the player, and may be stale by then: ask drained() or failure().
    virtual void setNewsNotifier(std::function<void(News)> notify) = 0;
};
