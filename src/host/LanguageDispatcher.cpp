/*
 * Switches the application's QTranslator when a language number is chosen and owns that translator
 * while it is installed. setActiveLanguage drops the old translator, loads the resource named by
 * translationPath, and then emits languageChanged.
 */
#include "LanguageDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

LanguageDispatcher::~LanguageDispatcher()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QStringList LanguageDispatcher::languageNames()
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

QString LanguageDispatcher::translationPath(int language)
{
    switch (language) {
    case Spanish: return QStringLiteral(":/i18n/torvapcp_es.qm");
    case English: return QStringLiteral(":/i18n/torvapcp_en.qm");
    default: return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < Portuguese || language > English)
        language = Portuguese;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    const QString path = translationPath(language);
    if (!path.isEmpty()) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(path) && QCoreApplication::installTranslator(translator.get()))
            m_translator = std::move(translator);
        else
            qWarning("Translation %s could not be loaded", qPrintable(path));
    }
    // The number is kept and announced even when loading failed; no translator is held then,
    // because the previous one is already gone.
    m_active = language;
    emit languageChanged(language);
}
