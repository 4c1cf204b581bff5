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
    bool erroHttp() const { return status >= 400; }
    bool semResposta() const { return status == 0; }
};

// One HTTP request with a JSON body and basic authentication, sent straight to the URL's
// scheme, host and port (no proxy). The caller's thread keeps handling its events while the
// request runs, so its windows stay painted; the wait ends after the read time-out without
// any data moving.
class ClienteHttp : public QObject
{
    Q_OBJECT
public:
    explicit ClienteHttp(int tempoLimiteLeituraMs, QObject *parent = nullptr);

    RespostaHttp enviar(const QByteArray &metodo, const QUrl &url, const QByteArray &corpo,
                        const QString &usuario, const QString &senha);

    // The Authorization header value for the credentials.
    static QByteArray autenticacaoBasica(const QString &usuario, const QString &senha);

signals:
    void aguardandoResposta(bool aguardando);

private:
    int m_tempoLimiteLeituraMs = 120000;
};
