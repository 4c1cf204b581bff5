#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QTranslator;

// The active user-interface language: 1 Portuguese (the texts as written), 2 Spanish,
// 3 English. Choosing one installs that language's translator on the application, which sends
// every open window a LanguageChange event so it can retranslate.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    // "Portuguese", "Spanish", "English": language numbers 1, 2, 3.
    static QStringList languageNames();

    int activeLanguage() const { return m_active; }
    // A number outside 1..3 selects Portuguese.
    void setActiveLanguage(int language);

    // Resource path of a language's compiled translation; empty for Portuguese.
    static QString translationPath(int language);

signals:
    void languageChanged(int language);

private:
    std::unique_ptr<QTranslator> m_translator;
    int m_active = Portuguese;
};
