#include "EsteiraTextoRecebido.h"

void EsteiraTextoRecebido::definir(const QString &texto)
{
    QMutexLocker lock(&m_mutex);
    m_texto = texto;
}

QString EsteiraTextoRecebido::ler() const
{
    QMutexLocker lock(&m_mutex);
    return m_texto;
}

void EsteiraTextoRecebido::limpar()
{
    definir(QString());
}
