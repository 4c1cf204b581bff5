/*
 * Builds a JSON tree and writes it as indented text. The factories fix a value's kind, inserir and
 * acrescentar fill the shared member vector, and toJson descends through it recursively, adding to
 * a single buffer.
 */
#include "JsonOrdenado.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace {

// QJsonDocument writes only arrays and objects: wrap the value and strip the brackets.
QByteArray textoEscalar(const QJsonValue &valor)
{
    // The number 5 becomes [5] and then 5; a text keeps its quotes and escapes.
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}

} // namespace

JsonOrdenado JsonOrdenado::objeto()
{
    return JsonOrdenado(Tipo::Objeto);
}

JsonOrdenado JsonOrdenado::lista()
{
    return JsonOrdenado(Tipo::Lista);
}

JsonOrdenado JsonOrdenado::escalar(const QJsonValue &valor)
{
    JsonOrdenado j(Tipo::Escalar);
    j.m_escalar = valor;
    return j;
}

void JsonOrdenado::inserir(const QString &nome, JsonOrdenado valor)
{
    // Raised for a misuse by the calling code, not for bad data.
    if (m_tipo != Tipo::Objeto)
        throw std::logic_error("JsonOrdenado::inserir on a value that is not an object");
    // Names are not compared with those already there, so adding one twice writes it twice.
    m_membros.emplace_back(nome, std::move(valor));
}

void JsonOrdenado::acrescentar(JsonOrdenado valor)
{
    if (m_tipo != Tipo::Lista)
        throw std::logic_error("JsonOrdenado::acrescentar on a value that is not a list");
    m_membros.emplace_back(QString(), std::move(valor));
}

QByteArray JsonOrdenado::toJson() const
{
    QByteArray saida;
    escrever(saida, 0);
    return saida;
}

void JsonOrdenado::escrever(QByteArray &saida, int nivel) const
{
    if (m_tipo == Tipo::Escalar) {
        saida += textoEscalar(m_escalar);
        return;
    }
    const bool objeto = m_tipo == Tipo::Objeto;
    const char abre = objeto ? '{' : '[';
    const char fecha = objeto ? '}' : ']';
    if (m_membros.empty()) {
        saida += abre;
        saida += fecha;
        return;
    }
    // Members sit one level deeper than their brackets: at level 1 they get 8 spaces and the
    // closing bracket 4. The opening bracket is not indented, as it follows a name or the parent's
    // indentation.
    const QByteArray recuo(4 * (nivel + 1), ' ');
    saida += abre;
    saida += '\n';
    for (size_t i = 0; i < m_membros.size(); ++i) {
        saida += recuo;
        if (objeto) {
            saida += textoEscalar(QJsonValue(m_membros[i].first));
            saida += ": ";
        }
        m_membros[i].second.escrever(saida, nivel + 1);
        // JSON allows no comma after the last member.
        saida += i + 1 < m_membros.size() ? ",\n" : "\n";
    }
    saida += QByteArray(4 * nivel, ' ');
    saida += fecha;
}
