/*
 * Keeps the board's figures as ready JSON. atualizar() reads the plant again only when the
 * signature changed or the last reading is too old, and raises the version only when the resulting
 * bytes differ. linha() compares that version with the one stored beside each line's text.
 */
#include "CacheQuadro.h"

#include <QJsonDocument>

CacheQuadro::CacheQuadro(Database &db, int empresa)
    : m_db(db), m_empresa(empresa), m_figuras(db, empresa)
{
}

bool CacheQuadro::atualizar()
{
    if (m_ultimaConsulta.isValid() && m_ultimaConsulta.elapsed() < MsEntreConsultas)
        return false;
    // Restarted before the queries, so after a DbError the next attempt also waits its second.
    m_ultimaConsulta.start();
    ConsultasQuadro consultas(m_db);
    const QDateTime agora = consultas.agora();
    const AssinaturaQuadro assinatura =
        consultas.assinatura(m_empresa, QDateTime(agora.date().addDays(-1), QTime(0, 0)));
    if (!m_planta.isEmpty() && assinatura == m_assinatura
        && m_ultimaLeitura.elapsed() < MsEntreLeiturasCompletas)
        return false;
    const QByteArray planta = QJsonDocument(m_figuras.planta()).toJson(QJsonDocument::Compact);
    // Stored only after the reading succeeded; otherwise a failed one would pass for up to date.
    m_assinatura = assinatura;
    m_ultimaLeitura.start();
    if (planta == m_planta)
        return false;
    m_planta = planta;
    ++m_versao;
    return true;
}

QByteArray CacheQuadro::linha(qint64 idLinha)
{
    const auto it = m_linhas.constFind(idLinha);
    if (it != m_linhas.constEnd() && it->first == m_versao)
        return it->second;
    const QJsonObject figuras = m_figuras.linha(idLinha);
    const QByteArray texto = figuras.isEmpty()
                                 ? QByteArray()
                                 : QJsonDocument(figuras).toJson(QJsonDocument::Compact);
    m_linhas.insert(idLinha, {m_versao, texto});
    return texto;
}
