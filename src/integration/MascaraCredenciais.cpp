#include "MascaraCredenciais.h"

#include "ClienteHttp.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

const QString MascaraCredenciais::oculto = QStringLiteral("****");

namespace {

// A JSON string literal (quotes included) as the text it stands for; false when it is none.
bool decodificar(const QString &literal, QString &texto)
{
    QJsonParseError erro;
    const QJsonDocument doc =
        QJsonDocument::fromJson('[' + literal.toUtf8() + ']', &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1
        || !doc.array().at(0).isString())
        return false;
    texto = doc.array().at(0).toString();
    return true;
}

QString codificar(const QString &texto)
{
    const QByteArray a = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// The usual escaped spellings of a secret, for answers that are not well-formed JSON.
QStringList formasEscapadas(const QString &segredo)
{
    const QString json = codificar(segredo).mid(1).chopped(1);
    QString comBarra = json;
    comBarra.replace(QLatin1Char('/'), QStringLiteral("\\/"));
    QString unicode;
    for (const QChar c : segredo)
        unicode += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    QString unicodeMaiusculo = unicode.toUpper();
    unicodeMaiusculo.replace(QStringLiteral("\\U"), QStringLiteral("\\u"));
    QStringList formas{segredo, json, comBarra, unicode, unicodeMaiusculo};
    formas.removeDuplicates();
    return formas;
}

} // namespace

MascaraCredenciais::MascaraCredenciais(const QString &usuario, const QString &senha)
{
    if (senha.isEmpty())
        return;
    const QString token =
        QString::fromLatin1(ClienteHttp::autenticacaoBasica(usuario, senha).mid(6));
    for (const QString &segredo : {token, senha})
        m_segredos += formasEscapadas(segredo);
    m_segredos.removeDuplicates();
    // A longer form first, so a shorter one never leaves half of it behind.
    std::stable_sort(m_segredos.begin(), m_segredos.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

QString MascaraCredenciais::aplicar(const QString &texto) const
{
    if (m_segredos.isEmpty() || texto.isEmpty())
        return texto;
    // Every string literal is read as JSON would read it: an echo may use any escape.
    QString saida;
    saida.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto.at(i) != QLatin1Char('"')) {
            saida += texto.at(i++);
            continue;
        }
        qsizetype fim = i + 1;
        while (fim < texto.size() && texto.at(fim) != QLatin1Char('"'))
            fim += texto.at(fim) == QLatin1Char('\\') ? 2 : 1;
        if (fim >= texto.size()) {
            saida += texto.mid(i);
            break;
        }
        saida += mascararLiteral(texto.mid(i, fim - i + 1));
        i = fim + 1;
    }
    return substituirSegredos(saida);
}

QString MascaraCredenciais::mascararLiteral(const QString &literal) const
{
    QString texto;
    if (!decodificar(literal, texto))
        return literal;
    const QString mascarado = substituirSegredos(texto);
    return mascarado == texto ? literal : codificar(mascarado);
}

QString MascaraCredenciais::substituirSegredos(QString texto) const
{
    for (const QString &segredo : m_segredos)
        texto.replace(segredo, oculto);
    return texto;
}
