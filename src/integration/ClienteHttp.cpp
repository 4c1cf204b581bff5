#include "ClienteHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

ClienteHttp::ClienteHttp(int tempoLimiteLeituraMs, QObject *parent)
    : QObject(parent), m_tempoLimiteLeituraMs(tempoLimiteLeituraMs)
{
}

QByteArray ClienteHttp::autenticacaoBasica(const QString &usuario, const QString &senha)
{
    return QByteArrayLiteral("Basic ") + (usuario + QLatin1Char(':') + senha).toUtf8().toBase64();
}

RespostaHttp ClienteHttp::enviar(const QByteArray &metodo, const QUrl &url,
                                 const QByteArray &corpo, const QString &usuario,
                                 const QString &senha)
{
    QNetworkAccessManager rede;
    // The registered host and port are the service itself, never a proxy.
    rede.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest requisicao(url);
    requisicao.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Sent with the first request: the service does not ask for it.
    requisicao.setRawHeader(QByteArrayLiteral("Authorization"), autenticacaoBasica(usuario, senha));
    // A redirect would carry the credentials elsewhere; the service never redirects.
    requisicao.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::ManualRedirectPolicy);

    emit aguardandoResposta(true);
    QNetworkReply *resposta = rede.sendCustomRequest(requisicao, metodo, corpo);

    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotado = false;
    connect(&limite, &QTimer::timeout, &espera, [&] {
        esgotado = true;
        resposta->abort();
    });
    // Read time-out: any data moving restarts it.
    const auto ativo = [&] { limite.start(m_tempoLimiteLeituraMs); };
    connect(resposta, &QNetworkReply::downloadProgress, &limite, ativo);
    connect(resposta, &QNetworkReply::uploadProgress, &limite, ativo);
    connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    limite.start(m_tempoLimiteLeituraMs);
    if (!resposta->isFinished())
        espera.exec();
    limite.stop();

    RespostaHttp r;
    r.status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (esgotado) {
        r.status = 0;
        r.erro = QStringLiteral("Tempo de leitura esgotado (%1 ms)").arg(m_tempoLimiteLeituraMs);
    } else if (r.status == 0) {
        r.erro = resposta->errorString();
    } else {
        r.corpo = resposta->readAll();
    }
    delete resposta;
    emit aguardandoResposta(false);
    return r;
}
