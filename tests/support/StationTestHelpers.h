#pragma once

// What the station's tests share: one-line statements on the default database and the box
// reading as a serial station builds it.

#include "db/Query.h"

#include <QRandomGenerator>
#include <QString>
#include <QTcpServer>
#include <QVariant>
#include <QVariantMap>

// The first column of the first row, or an invalid value when there is none.
inline QVariant valor(const QString &sql, const QVariantMap &params = {})
{
    Query q;
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

inline void exec(const QString &sql, const QVariantMap &params = {})
{
    Query q;
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

// Product, pre-label, marks "R1", an unread "0", pieces, "%" and the weight in grams.
inline QString leitura(int produto, qint64 preEtiqueta, int pecas, int gramas)
{
    return QStringLiteral("%1%2R10%3%").arg(produto, 9, 10, QLatin1Char('0'))
               .arg(preEtiqueta, 10, 10, QLatin1Char('0'))
               .arg(pecas, 2, 10, QLatin1Char('0'))
           + QString::number(gramas) + QLatin1Char('g');
}

// More free pre-labels of the serial line (905) than the demo's thirty, numbered from
// primeira to ultima and made like its first.
inline void criarPreEtiquetasSerial(qint64 primeira, qint64 ultima)
{
    for (qint64 pre = primeira; pre <= ultima; ++pre)
        exec(QStringLiteral(
                 "insert into torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
                 " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, id_linha_producao,"
                 " amostra, amostra_automatica, ultima_etiqueta_lote, data_impressao,"
                 " usuario_criacao)"
                 " select :novo, :alfa, sequencial_produto, id_tabela_pcp, id_item_tabela_pcp,"
                 " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote,"
                 " data_impressao, usuario_criacao from torva_pcp.pre_etiqueta"
                 " where id_pre_etiqueta = 9050001"),
             {{QStringLiteral("novo"), pre},
              {QStringLiteral("alfa"), QStringLiteral("SX%1").arg(pre % 100000)}});
}

// A port for a station to listen on: free on every address, and below the kernel's ephemeral
// range, since a port the kernel hands out (listen on 0) may be taken by another program's
// outgoing connection before the station listens on it, and a station refuses to start on a
// taken port.
inline quint16 portaLivre()
{
    for (int tentativa = 0; tentativa < 200; ++tentativa) {
        const auto porta = quint16(20000 + QRandomGenerator::global()->bounded(12000));
        QTcpServer s;
        if (s.listen(QHostAddress::Any, porta))
            return porta;
    }
    return 0;
}
