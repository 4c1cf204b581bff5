#pragma once

#include <QDate>
#include <QJsonObject>

class Database;

// The board's figures as the page reads them: the plant (a tile per line of the company) and
// one line in detail. The shift's figures come from the shift's statements, the rest from
// the board's own; nothing here is computed twice for the same figure.
class FigurasQuadro
{
public:
    FigurasQuadro(Database &db, int empresa) : m_db(db), m_empresa(empresa) {}

    QJsonObject planta() const;
    // An empty object when the line is not one of the company's.
    QJsonObject linha(qint64 idLinha) const;

    // Last boxes a line page lists.
    static constexpr int UltimasCaixas = 50;

private:
    Database &m_db;
    int m_empresa = 1;
};
