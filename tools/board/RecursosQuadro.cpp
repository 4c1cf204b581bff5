#include "RecursosQuadro.h"

#include <QFile>
#include <QHash>

namespace {

struct Entrada
{
    const char *recurso;
    const char *tipo;
};

const QHash<QString, Entrada> &tabela()
{
    static const QHash<QString, Entrada> t = {
        {QStringLiteral("/"), {":/board/index.html", "text/html; charset=utf-8"}},
        {QStringLiteral("/board.css"), {":/board/board.css", "text/css; charset=utf-8"}},
        {QStringLiteral("/board.js"), {":/board/board.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/charts.js"), {":/board/charts.js", "text/javascript; charset=utf-8"}},
        {QStringLiteral("/i18n/pt.json"), {":/board/i18n/pt.json", "application/json"}},
        {QStringLiteral("/i18n/es.json"), {":/board/i18n/es.json", "application/json"}},
        {QStringLiteral("/i18n/en.json"), {":/board/i18n/en.json", "application/json"}},
    };
    return t;
}

QByteArray ler(const char *recurso)
{
    QFile f(QString::fromLatin1(recurso));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

RecursosQuadro::Recurso RecursosQuadro::doCaminho(const QString &caminho)
{
    const auto it = tabela().constFind(caminho);
    if (it == tabela().constEnd())
        return {};
    return {ler(it->recurso), QByteArray(it->tipo)};
}

QByteArray RecursosQuadro::paginaDeEntrada()
{
    static const QByteArray pagina = ler(":/board/signin.html");
    return pagina;
}
