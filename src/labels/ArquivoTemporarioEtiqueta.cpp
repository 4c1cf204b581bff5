#include "ArquivoTemporarioEtiqueta.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QThread>

namespace {

const int kTentativas = 11;

QString NomeSeguro(const QString &numeroCaixa)
{
    QString r = numeroCaixa;
    for (QChar &c : r) {
        const bool permitido = c.isLetterOrNumber() || c == QLatin1Char('-')
                               || c == QLatin1Char('_') || c == QLatin1Char('.');
        if (!permitido)
            c = QLatin1Char('_');
    }
    if (r.startsWith(QLatin1Char('.')))
        r[0] = QLatin1Char('_');
    return r;
}

bool Reservar(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

} // namespace

QString PastaArquivosEtiqueta()
{
    const QString temp = QDir::tempPath();
    const QString pasta =
        (temp.isEmpty() ? QStringLiteral("/tmp") : temp) + QStringLiteral("/TORVA/");
    QDir().mkpath(pasta);
    return pasta;
}

QString CriarArquivoEtiqueta(const QString &numeroCaixa)
{
    const QString base = PastaArquivosEtiqueta() + QStringLiteral("etiqueta_")
                         + NomeSeguro(numeroCaixa);
    if (Reservar(base))
        return base;
    for (int i = 0; i < kTentativas; ++i) {
        const QString nome =
            base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_hh_mm_ss"));
        if (Reservar(nome))
            return nome;
        // The name changes only with the clock's second: give it a chance to move on.
        QThread::msleep(100);
    }
    return {};
}

bool GravarArquivoEtiqueta(const QString &caminho, const QStringList &linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringEncoder codificador(QStringConverter::System);
    for (const QString &linha : linhas) {
        const QByteArray bytes = QByteArray(codificador.encode(linha)) + QByteArrayLiteral("\r\n");
        if (f.write(bytes) != bytes.size())
            return false;
    }
    f.close();
    return f.error() == QFileDevice::NoError;
}
