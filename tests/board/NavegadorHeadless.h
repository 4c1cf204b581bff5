#pragma once

// A headless Chromium driven over its DevTools protocol on loopback: one page, navigated,
// asked to evaluate scripts, photographed.

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QTemporaryDir>
#include <QWebSocket>
#include <memory>

class NavegadorHeadless
{
public:
    ~NavegadorHeadless();

    // The browser's program, empty when none is installed.
    static QString programa();
    // Starts the browser with a throwaway profile; false (with erro()) when it cannot.
    bool iniciar(const QString &idioma, int largura, int altura);
    QString erro() const { return m_erro; }

    // One protocol command; its result, or an empty object with erro() set.
    QJsonObject comando(const QString &metodo, const QJsonObject &parametros = {},
                        int ms = 10000);
    // The value of an expression in the page (promises awaited); null on an exception.
    QJsonValue avaliar(const QString &expressao);
    bool navegar(const QString &url);
    // Waits up to ms for the expression to be true.
    bool esperar(const QString &expressao, int ms);
    QByteArray capturarPng();

private:
    std::unique_ptr<QProcess> m_processo;
    QTemporaryDir m_perfil;
    QWebSocket m_ws;
    int m_proximoId = 0;
    QString m_erro;
};
