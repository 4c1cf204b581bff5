#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

// What came back from one request.
struct RespostaHttp
{
    int status = 0;       // HTTP status; 0 when no answer came (refused, timed out...)
    QByteArray corpo;     // the response body, error responses included
    QString erro;         // why no answer came; empty when one did
    // Redirects are not followed: anything but 2xx is a failed request.
    bool erroHttp() const { return status != 0 && (status < 200 || status > 299); }
    bool semResposta() const { return status == 0; }
};

// One HTTP request with a JSON body and basic authentication, sent straight to the URL's
// scheme, host and port (no proxy). The caller's thread keeps handling its events while the
// request runs, so its windows stay painted; the whole request ends after the time-limit,
// however the data trickles in, and an answer above tamanhoMaximoResposta is dropped.
class ClienteHttp : public QObject
{
    Q_OBJECT
public:
    // The service's answers are a few short JSON members.
    static constexpr qint64 tamanhoMaximoResposta = 256 * 1024;

    explicit ClienteHttp(int tempoLimiteMs, QObject *parent = nullptr);

    RespostaHttp enviar(const QByteArray &metodo, const QUrl &url, const QByteArray &corpo,
                        const QString &usuario, const QString &senha);

    // The Authorization header value for the credentials.
    static QByteArray autenticacaoBasica(const QString &usuario, const QString &senha);

signals:
    void aguardandoResposta(bool aguardando);

private:
    int m_tempoLimiteMs = 120000;
};
