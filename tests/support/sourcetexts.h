#pragma once

#include "console/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>
#include <optional>

// The command line speaks the user's language: what it says is tested as under LANG=C, in the
// source's English, without the Chinese the test main installs for the window's and the web
// console's texts. For as long as one lives; then Chinese again.
class SourceTexts {
public:
    SourceTexts()
    {
        const auto translators = QCoreApplication::instance()->findChildren<QTranslator*>(
            Qt::FindDirectChildrenOnly);
        for (QTranslator* translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    ~SourceTexts() { language::installTranslations(QLocale(QLocale::Chinese, QLocale::China)); }
    SourceTexts(const SourceTexts&) = delete;
    SourceTexts& operator=(const SourceTexts&) = delete;
};

// The same for a whole test program, registered once:
//   const auto* const english = ::testing::AddGlobalTestEnvironment(new SourceTextsEverywhere);
class SourceTextsEverywhere : public ::testing::Environment {
public:
    void SetUp() override { m_texts.emplace(); }
    void TearDown() override { m_texts.reset(); }

private:
    std::optional<SourceTexts> m_texts;
};
