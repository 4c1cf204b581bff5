/*
 * Derives from the stored supplier code which connection settings apply and resets a line's
 * automation fields for a new supplier. The predicates compare exact stored codes: "Serial"
 * matches, its shown text "Conexão Balança/Leitor Serial" doesn't. A supplier added to the list
 * therefore also needs its code in each predicate it should satisfy.
 */
#include "lines/RegrasFornecedorEsteira.h"

#include "db/Query.h"

namespace RegrasFornecedorEsteira {

const QList<QPair<QString, QString>> &fornecedores()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<QPair<QString, QString>> lista{
        {QStringLiteral("Aplipack"), QStringLiteral("Aplipack")},
        {QStringLiteral("Asuan"), QStringLiteral("Asuan")},
        {QStringLiteral("Conexão Balança/Leitor Serial"), QStringLiteral("Serial")},
        {QStringLiteral("Torfresma"), QStringLiteral("Torfresma")},
        {QStringLiteral("WR Automação"), QStringLiteral("WR Automação")},
        {QStringLiteral("Nenhum"), QString()},
    };
    return lista;
}

bool usaPorta(const QString &f)
{
    // The accented name needs QStringLiteral: QLatin1String would read its UTF-8 bytes as separate
    // Latin-1 characters and never match.
    return f == QLatin1String("Torfresma") || f == QLatin1String("Aplipack")
           || f == QStringLiteral("WR Automação");
}

bool usaHost(const QString &f)
{
    return f == QLatin1String("Aplipack");
}

bool ehSerial(const QString &f)
{
    return f == QLatin1String("Serial");
}

void reiniciar(Query &linha, const QString &fornecedor)
{
    for (const char *c : {"HOST_AUTOMATIZACAO", "PORT_AUTOMATIZACAO", "TIMEOUT_PESAGEM",
                          "ID_LAYOUT_PRE_ETQ_PRODUTO", "ID_LAYOUT_PRE_ETQ_QUANTIDADE",
                          "ID_LAYOUT_PRE_ETQ_ERRO", "PRE_ETIQUETA_LINHAPRODUCAO",
                          "DESCRICAO_ETQPROD", "DESCRICAO_ETQQTD", "DESCRICAO_ETQERRO"})
        linha.fieldByName(QString::fromLatin1(c)).clear();
    for (const char *c : {"IMPRIME_ETIQUETA_ERRO", "PRE_ETIQUETA_SAIDA_PRODUCAO",
                          "UTILIZA_PRE_ETQ_QUANTIDADE", "PRE_ETIQUETA_QTD_PRODUTOS"})
        linha.fieldByName(QString::fromLatin1(c)).setValue(0);
    linha.fieldByName(QStringLiteral("PRE_ETIQUETA_IDALFANUMERICO")).setValue(usaHost(fornecedor) ? 1 : 0);
}

} // namespace RegrasFornecedorEsteira
