#include "GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// Section names in the order the file lists them; QSettings only knows them sorted, and the
// language to use is picked by its place in the file. A repeated section counts once, where
// it first appears.
QStringList sectionsInFileOrder(const QString &path)
{
    QStringList sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.size() < 2 || !line.startsWith(QLatin1Char('['))
            || !line.endsWith(QLatin1Char(']')))
            continue;
        const QString name = line.mid(1, line.size() - 2).trimmed();
        if (!name.isEmpty() && !sections.contains(name))
            sections << name;
    }
    return sections;
}

} // namespace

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
    const QStringList known = file.childGroups();
    QStringList languages;
    for (const QString &name : sectionsInFileOrder(path)) {
        if (known.contains(name))
            languages << name;
    }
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
