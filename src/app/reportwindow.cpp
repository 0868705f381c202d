#include "app/reportwindow.h"

#include "model/texts.h"
#include "store/vocabulary.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kLineFormat = QStringLiteral("%1  %2"); // time, text

} // namespace

ReportWindow::ReportWindow(QWidget* parent) : QDialog(parent), m_view(new QPlainTextEdit(this))
{
    setWindowTitle(texts::kCaption);
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_view->setReadOnly(true);
    m_view->setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // What was shown has been read: the next report starts a fresh list.
    connect(this, &QDialog::finished, this, [this] {
        m_lines.clear();
        m_view->clear();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    layout->addWidget(buttons);
    resize(560, 240);
}

void ReportWindow::add(const QDateTime& when, const QString& text)
{
    auto line = std::find_if(m_lines.begin(), m_lines.end(),
                             [&text](const Line& l) { return l.text == text; });
    const bool news = line == m_lines.end();
    if (news) {
        if (m_lines.size() >= size_t(kMaxLines))
            m_lines.erase(m_lines.begin());
        line = m_lines.insert(m_lines.end(), Line{text, when, 0});
    }
    line->last = when;
    ++line->count;
    showLines();
    show();
    // Only something new comes to the front; a repeat just counts up where it stands.
    if (news)
        raise();
}

void ReportWindow::showLines()
{
    QStringList shown;
    for (const Line& line : m_lines) {
        const QString first = kLineFormat.arg(line.last.toString(vocab::kStampFormat), line.text);
        shown << (line.count == 1 ? first : tr("%1  (%2 times)").arg(first).arg(line.count));
    }
    // A blank line between reports, as one may span several lines.
    m_view->setPlainText(shown.join(QStringLiteral("\n\n")));
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}
