/*
 * Builds a window whose menus call TorvaLibrary's window functions or change the language.
 * buildMenus creates the menus and actions without text but with object names, and retranslate
 * finds them by those names to set the text, so it must run second and the names must match.
 * Choosing a language calls the resync function; the texts change when Qt sends a LanguageChange
 * event.
 */
#include "HostMainWindow.h"

#include "TorvaLibrary.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>

HostMainWindow::HostMainWindow(TorvaLibrary &library, std::function<bool(int)> resync,
                               int language, QWidget *parent)
    : QMainWindow(parent)
    , m_library(library)
    , m_resync(std::move(resync))
    , m_language(language)
{
    setObjectName(QStringLiteral("HostMainWindow"));
    resize(640, 400);
    // Filled by retranslate, which casts the central widget to QLabel; another widget type here
    // would break it.
    setCentralWidget(new QLabel(this));
    buildMenus();
    retranslate();
}

void HostMainWindow::buildMenus()
{
    QMenu *production = menuBar()->addMenu(QString());
    production->setObjectName(QStringLiteral("menuProducao"));
    // Each function has two rows, differing in the modal flag passed to it.
    const struct
    {
        const char *name;
        WindowExportFunction TorvaLibrary::*function;
        unsigned char modal;
    } entries[] = {
        {"actLinhaProducao", &TorvaLibrary::linhaProducao, 0},
        {"actLinhaProducaoModal", &TorvaLibrary::linhaProducao, 1},
        {"actProducaoAutomatizada", &TorvaLibrary::producaoAutomatizada, 0},
        {"actProducaoAutomatizadaModal", &TorvaLibrary::producaoAutomatizada, 1},
    };
    for (const auto &entry : entries) {
        QAction *action = production->addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.name));
        // Copies for the lambda, which outlives the local table.
        const auto function = entry.function;
        const unsigned char modal = entry.modal;
        connect(action, &QAction::triggered, this,
                [this, function, modal] { (m_library.*function)(nullptr, modal); });
    }
    production->addSeparator();
    QAction *quit = production->addAction(QString(), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("actSair"));

    QMenu *languageMenu = menuBar()->addMenu(QString());
    languageMenu->setObjectName(QStringLiteral("menuIdioma"));
    // An action group is exclusive by default: checking one language unchecks the others.
    m_languages = new QActionGroup(this);
    const char *names[] = {"actPortugues", "actEspanhol", "actIngles"};
    // The numbers are the codes given to resync, so names must keep their order: 2 takes names[1],
    // actEspanhol.
    for (int language = 1; language <= 3; ++language) {
        QAction *action = languageMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(names[language - 1]));
        action->setCheckable(true);
        action->setChecked(language == m_language);
        m_languages->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
}

void HostMainWindow::retranslate()
{
    setWindowTitle(tr("Controle de produção"));
    findChild<QMenu *>(QStringLiteral("menuProducao"))->setTitle(tr("&Produção"));
    findChild<QMenu *>(QStringLiteral("menuIdioma"))->setTitle(tr("&Idioma"));
    // The language names are not translated, so that each can be found whatever the current
    // language.
    const QList<QPair<const char *, QString>> texts = {
        {"actLinhaProducao", tr("Linhas de produção")},
        {"actLinhaProducaoModal", tr("Linhas de produção (modal)")},
        {"actProducaoAutomatizada", tr("Produção automatizada")},
        {"actProducaoAutomatizadaModal", tr("Produção automatizada (modal)")},
        {"actSair", tr("Sair")},
        {"actPortugues", QStringLiteral("Português")},
        {"actEspanhol", QStringLiteral("Español")},
        {"actIngles", QStringLiteral("English")},
    };
    for (const auto &text : texts)
        findChild<QAction *>(QString::fromLatin1(text.first))->setText(text.second);
    static_cast<QLabel *>(centralWidget())
        ->setText(tr("Escolha uma janela no menu Produção."));
}

void HostMainWindow::changeEvent(QEvent *event)
{
    // Qt sends this when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void HostMainWindow::chooseLanguage(int language)
{
    // m_language changes only once resync has succeeded.
    if (m_resync(language))
        m_language = language;
}
