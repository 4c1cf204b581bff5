#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <utility>
#include <vector>

// A JSON value whose objects keep their members in the order they were added (QJsonObject
// sorts them, and the service reads the members in the order the rows' columns come).
// Scalars are written by QJsonDocument, so escaping and number forms are Qt's.
class JsonOrdenado
{
public:
    static JsonOrdenado objeto();
    static JsonOrdenado lista();
    static JsonOrdenado escalar(const QJsonValue &valor);

    bool ehObjeto() const { return m_tipo == Tipo::Objeto; }
    bool ehLista() const { return m_tipo == Tipo::Lista; }
    bool vazio() const { return m_membros.empty(); }

    // Objects only.
    void inserir(const QString &nome, JsonOrdenado valor);
    // Lists only.
    void acrescentar(JsonOrdenado valor);

    // Pretty-printed: one member or element per line, four spaces per level, empty objects
    // and lists as {} and []; UTF-8.
    QByteArray toJson() const;

private:
    enum class Tipo { Escalar, Objeto, Lista };
    explicit JsonOrdenado(Tipo tipo) : m_tipo(tipo) {}
    void escrever(QByteArray &saida, int nivel) const;

    Tipo m_tipo = Tipo::Escalar;
    QJsonValue m_escalar;
    std::vector<std::pair<QString, JsonOrdenado>> m_membros; // lists leave the names empty
};
