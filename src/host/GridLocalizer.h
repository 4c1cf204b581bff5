#pragma once

#include <QHash>
#include <QString>

// Texts for the grids' own strings (menus, "group by" hints, filter captions...), read from
// the translation file "traducaodevexpress.ini" in the host executable's folder. The file
// holds one section per language, each mapping a string's name to its text; sections count
// in the order the file lists them, and the second one (number 1, or the last when there is
// only one) is used. Without the file the grids keep their built-in texts.
class GridLocalizer
{
public:
    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }
    // The file beside the host executable.
    static QString defaultFilePath();

    // Loads a file; false (and inactive) when there is none or it holds no language.
    bool load(const QString &path);
    bool isActive() const { return m_active; }
    QString languageName() const { return m_language; }

    // The text of a grid string, or the fallback when inactive or not translated.
    QString text(const QString &name, const QString &fallback) const;

private:
    QHash<QString, QString> m_texts;
    QString m_language;
    bool m_active = false;
};
