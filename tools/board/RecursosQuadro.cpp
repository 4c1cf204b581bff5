/*
 * Serves the board's page files from the program's Qt resources and fills in the sign-in page. A
 * request path is looked up in a fixed table and never used as a file name. The sign-in page is
 * not in that table: it is built from a template and the texts of the language picked from
 * Accept-Language, then kept for later requests.
 */
#include "RecursosQuadro.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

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
    // A resource that cannot be opened reads as empty, the same as an empty one.
    QFile f(QString::fromLatin1(recurso));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

RecursosQuadro::Recurso RecursosQuadro::doCaminho(const QString &caminho)
{
    const auto it = tabela().constFind(caminho);
    // An unknown path leaves the type empty as well, while a path in the table has its type even
    // if the read gave nothing.
    if (it == tabela().constEnd())
        return {};
    return {ler(it->recurso), QByteArray(it->tipo)};
}

QString RecursosQuadro::idiomaDoPedido(const QByteArray &acceptLanguage)
{
    // The first supported entry wins and q weights are ignored: "fr-FR,en;q=0.8,pt;q=0.9" gives
    // "en". Two letters are enough to read "pt-BR" as "pt".
    for (const QByteArray &parte : acceptLanguage.split(',')) {
        const QString base = QString::fromLatin1(parte.trimmed().left(2)).toLower();
        if (base == QLatin1String("pt") || base == QLatin1String("es")
            || base == QLatin1String("en"))
            return base;
    }
    return QStringLiteral("pt");
}

QByteArray RecursosQuadro::paginaDeEntrada(const QByteArray &acceptLanguage, const QString &aviso,
                                           int segundos)
{
    // Made once per language, warning and wait: a crowd without the token gets it often.
    static QHash<QString, QByteArray> feitas;
    const QString idioma = idiomaDoPedido(acceptLanguage);
    const QString chave = idioma + QLatin1Char('/') + aviso + QLatin1Char('/')
                          + QString::number(segundos);
    if (const auto it = feitas.constFind(chave); it != feitas.constEnd())
        return *it;
    static const QString modelo = QString::fromUtf8(ler(":/board/signin.html"));
    const QByteArray arquivo = ":/board/i18n/" + idioma.toLatin1() + ".json";
    const QJsonObject textos = QJsonDocument::fromJson(ler(arquivo.constData())).object();
    // Looks a text up by key, puts the seconds in place of {0} and escapes the result last, so
    // markup in a translation shows as plain text. aviso is such a key too, not the warning
    // itself.
    const auto texto = [&](const QString &chave) {
        return textos.value(chave).toString().replace(QLatin1String("{0}"),
                                                      QString::number(segundos))
            .toHtmlEscaped();
    };
    QString pagina = modelo;
    pagina.replace(QLatin1String("{{idioma}}"), idioma)
        .replace(QLatin1String("{{titulo}}"), texto(QStringLiteral("titulo")))
        .replace(QLatin1String("{{rotulo}}"), texto(QStringLiteral("entrarRotulo")))
        .replace(QLatin1String("{{botao}}"), texto(QStringLiteral("entrarBotao")))
        .replace(QLatin1String("{{aviso}}"), aviso.isEmpty() ? QString() : texto(aviso));
    return feitas.insert(chave, pagina.toUtf8()).value();
}
