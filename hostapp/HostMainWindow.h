#pragma once

#include <QMainWindow>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

class QActionGroup;
class TorvaLibrary;

// The host's window: a menu that calls the library's two window exports (modal or not) and
// one that chooses the language (the session rows are written again and DBSync called).
class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // resync writes the session rows for a language and calls DBSync; false on failure.
    HostMainWindow(TorvaLibrary &library, std::function<bool(int language)> resync,
                   int language, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void retranslate();
    void chooseLanguage(int language);

    TorvaLibrary &m_library;
    std::function<bool(int)> m_resync;
    int m_language = 1;
    QActionGroup *m_languages = nullptr;
};
