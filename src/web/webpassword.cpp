/*
 * Sets the web console's password for a Data folder from one line of input, asking a second time
 * and comparing the two answers only when a terminal is reading. runWebPassword wires standard
 * input and standard error to setWebPassword, and on a terminal it turns echo off first. The
 * password is hashed, and only the hash is written to the folder's config file.
 * narrowConfigPermissions then runs on the folder. Each refusal writes a message to err and
 * answers kExitFailure before anything is written.
 */
#include "web/webpassword.h"

#include "console/commandline.h"
#include "console/datafolder.h"
#include "settings/inifile.h"
#include "store/vocabulary.h"
#include "web/passwordhash.h"
#include "web/websettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// One line without its line end; nullopt at the end of the input.
std::optional<QString> readLine(QTextStream& in)
{
    QString line;
    // readLineInto fails only at the end of the input. An empty line still comes back as an empty
    // string rather than nullopt.
    if (!in.readLineInto(&line))
        return std::nullopt;
    return line;
}

// Keeps typed characters off the screen while it lives.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        // tcgetattr fails when fd is not a terminal. m_active then stays false, and the destructor
        // restores nothing.
        m_active = ::tcgetattr(fd, &m_saved) == 0;
        if (!m_active)
            return;
        termios quiet = m_saved;
        // Only ECHO is cleared, and canonical mode stays on, so readLine still receives a whole
        // line once Enter is pressed.
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~EchoOff()
    {
        // Puts the saved settings back. TCSAFLUSH also drops any input that is still unread.
        if (m_active)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    // Copies are refused so that two objects never restore the same saved settings.
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

} // namespace

int setWebPassword(const QString& dataDir, QTextStream& in, bool terminal, QTextStream& prompt,
                   QTextStream& err)
{
    // With echo off, the user's Enter does not show, so on a terminal a newline is printed after
    // each answer. Without a terminal nothing is prompted and one line is simply read.
    const auto ask = [&](const QString& text) {
        if (terminal)
            prompt << text << Qt::flush;
        const std::optional<QString> line = readLine(in);
        if (terminal)
            prompt << '\n' << Qt::flush;
        return line;
    };
    const std::optional<QString> password = ask(QCoreApplication::translate("WebPassword", "New password: "));
    // End of input and an empty line are refused alike.
    if (!password || password->isEmpty()) {
        err << "zivevediza: no password given; nothing changed\n";
        return kExitFailure;
    }
    // The two optionals are compared. A second answer that hits end of input is nullopt, which
    // differs from the first answer, so it is refused too.
    if (terminal && ask(QCoreApplication::translate("WebPassword", "Once more: ")) != password) {
        err << "zivevediza: the two passwords differ; nothing changed\n";
        return kExitFailure;
    }
    const QString hash = passwordhash::hash(password->toUtf8());
    const IniFile config(QDir(dataDir).filePath(vocab::kConfigFile));
    // An empty hash counts as a failure to write.
    if (hash.isEmpty() || !config.writeString(websettings::kSection, websettings::kPasswordHash, hash)) {
        err << QStringLiteral("zivevediza: cannot write %1; nothing changed\n").arg(config.path());
        return kExitFailure;
    }
    narrowConfigPermissions(dataDir);
    err << QStringLiteral("zivevediza: the web console's password is set (%1)\n").arg(config.path());
    return 0;
}

int runWebPassword(const QString& dataDir)
{
    QTextStream in(stdin);
    QTextStream prompt(stderr);
    QTextStream err(stderr);
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    // The optional keeps EchoOff alive only for terminals. Its destructor restores echo when this
    // function returns, after setWebPassword has finished reading.
    std::optional<EchoOff> echoOff;
    if (terminal)
        echoOff.emplace(STDIN_FILENO);
    return setWebPassword(dataDir, in, terminal, prompt, err);
}
