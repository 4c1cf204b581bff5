#include "EsteiraTextoRecebido.h"

void EsteiraTextoRecebido::definir(const QString &texto, quint64 origem)
{
    QMutexLocker lock(&m_mutex);
    m_recebido = Recebido{texto, origem};
}

QString EsteiraTextoRecebido::ler() const
{
    QMutexLocker lock(&m_mutex);
    return m_recebido.texto;
}

EsteiraTextoRecebido::Recebido EsteiraTextoRecebido::lerComOrigem() const
{
    QMutexLocker lock(&m_mutex);
    return m_recebido;
}

void EsteiraTextoRecebido::limpar()
{
    definir(QString());
}
