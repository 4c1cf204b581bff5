#include "GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString GridLocalizer::defaultFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName());
}

bool GridLocalizer::load(const QString &path)
{
    m_texts.clear();
    m_language.clear();
    m_active = false;
    if (!QFileInfo(path).isFile())
        return false;
    QSettings file(path, QSettings::IniFormat);
    const QStringList languages = file.childGroups();
    if (languages.isEmpty())
        return false;
    m_language = languages.at(std::min<qsizetype>(1, languages.size() - 1));
    file.beginGroup(m_language);
    for (const QString &key : file.childKeys())
        m_texts.insert(key, file.value(key).toString());
    file.endGroup();
    m_active = true;
    return true;
}

QString GridLocalizer::text(const QString &name, const QString &fallback) const
{
    if (!m_active)
        return fallback;
    return m_texts.value(name, fallback);
}
