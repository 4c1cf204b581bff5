#include "ImpressoraAtual.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex; // guards the two settings below; label threads and the UI read them
QString g_nome;
QString g_arquivoPdf;
} // namespace

namespace ImpressoraAtual {

QString nome()
{
    QMutexLocker trava(&g_mutex);
    return g_nome;
}

void definir(const QString &nomeImpressora)
{
    QMutexLocker trava(&g_mutex);
    g_nome = nomeImpressora;
}

QString arquivoPdf()
{
    QMutexLocker trava(&g_mutex);
    return g_arquivoPdf;
}

void definirArquivoPdf(const QString &caminho)
{
    QMutexLocker trava(&g_mutex);
    g_arquivoPdf = caminho;
}

} // namespace ImpressoraAtual
