#pragma once

#include "ConsultasQuadro.h"
#include "FigurasQuadro.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>

class Database;

// The board's figures as the server hands them out: the database is asked at most once a
// second, whatever the number of pages, and the plant is read again only when a box, a
// refusal or the integration changed (or every few seconds, for the running/idle/stopped
// state that time alone changes). A line's detail is read once per plant version.
class CacheQuadro
{
public:
    CacheQuadro(Database &db, int empresa);

    // Brings the plant up to date when the last look is a second old; true when its figures
    // changed. Throws DbError (the figures kept are the last good ones).
    bool atualizar();
    QByteArray planta() const { return m_planta; }
    // Empty when the line is not one of the company's.
    QByteArray linha(qint64 idLinha);
    quint64 versao() const { return m_versao; }
    Database &banco() const { return m_db; }
    int empresa() const { return m_empresa; }

    static constexpr int MsEntreConsultas = 1000;
    static constexpr int MsEntreLeiturasCompletas = 10000;

private:
    Database &m_db;
    int m_empresa = 1;
    FigurasQuadro m_figuras;
    QElapsedTimer m_ultimaConsulta;
    QElapsedTimer m_ultimaLeitura;
    AssinaturaQuadro m_assinatura;
    QByteArray m_planta;
    quint64 m_versao = 0;
    QHash<qint64, std::pair<quint64, QByteArray>> m_linhas; // line -> (version, figures)
};
