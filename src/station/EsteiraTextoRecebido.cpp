/*
 * Keeps one queue and two counters per connection under a single mutex. definir accepts, marks or
 * drops a message by those counters, and retirar lowers the matching one as it hands the message
 * out, which frees a place.
 */
#include "EsteiraTextoRecebido.h"

EsteiraTextoRecebido::Entrada EsteiraTextoRecebido::definir(const QString &texto,
                                                            quint64 origem)
{
    QMutexLocker lock(&m_mutex);
    Recebido r{texto, origem, false};
    // With 16 accepted messages waiting, the 17th is queued as excedente; once 256 of those wait
    // too, the next is dropped.
    if (m_aguardando.value(origem) >= LimitePorConexao) {
        if (m_recusadas.value(origem) >= LimiteRecusadas)
            return Entrada::Descartada;
        r.excedente = true;
        ++m_recusadas[origem];
    } else {
        ++m_aguardando[origem];
    }
    m_fila.enqueue(r);
    return r.excedente ? Entrada::Excedente : Entrada::Aceita;
}

bool EsteiraTextoRecebido::retirar(Recebido &recebido)
{
    QMutexLocker lock(&m_mutex);
    if (m_fila.isEmpty())
        return false;
    recebido = m_fila.dequeue();
    QHash<quint64, int> &contagem = recebido.excedente ? m_recusadas : m_aguardando;
    // Removing a counter at zero keeps finished connections from piling up in the hash.
    if (--contagem[recebido.origem] <= 0)
        contagem.remove(recebido.origem);
    return true;
}

QString EsteiraTextoRecebido::ler() const
{
    QMutexLocker lock(&m_mutex);
    return m_fila.isEmpty() ? QString() : m_fila.constLast().texto;
}

int EsteiraTextoRecebido::pendentes() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_fila.size());
}

void EsteiraTextoRecebido::limpar()
{
    QMutexLocker lock(&m_mutex);
    m_fila.clear();
    m_aguardando.clear();
    m_recusadas.clear();
}
