#include "ClienteHttp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

ClienteHttp::ClienteHttp(int tempoLimiteMs, QObject *parent)
    : QObject(parent), m_tempoLimiteMs(tempoLimiteMs)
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
    bool grandeDemais = false;
    QByteArray lido;
    connect(&limite, &QTimer::timeout, &espera, [&] {
        esgotado = true;
        resposta->abort();
    });
    // Read as it arrives, so an endless answer never piles up in memory.
    const auto ler = [&] {
        if (grandeDemais)
            return;
        lido += resposta->readAll();
        if (lido.size() > tamanhoMaximoResposta) {
            grandeDemais = true;
            lido.clear();
            resposta->abort();
        }
    };
    connect(resposta, &QNetworkReply::readyRead, &espera, ler);
    connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // The limit bounds the whole request: a server trickling bytes does not extend it.
    limite.start(m_tempoLimiteMs);
    if (!resposta->isFinished())
        espera.exec();
    limite.stop();
    if (!esgotado)
        ler();

    RespostaHttp r;
    r.status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (grandeDemais) {
        r.status = 0;
        r.erro = QCoreApplication::translate("ClienteHttp",
                                             "Resposta grande demais (mais de %1 KB)")
                     .arg(tamanhoMaximoResposta / 1024);
    } else if (esgotado) {
        r.status = 0;
        r.erro = QCoreApplication::translate("ClienteHttp", "Tempo de leitura esgotado (%1 ms)")
                     .arg(m_tempoLimiteMs);
    } else if (r.status == 0) {
        r.erro = resposta->errorString();
    } else {
        r.corpo = lido;
    }
    delete resposta;
    emit aguardandoResposta(false);
    return r;
}
