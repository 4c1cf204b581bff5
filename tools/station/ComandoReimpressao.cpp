/*
 * Carries one reprint from box number to exit code. The lookup result goes to Reimprimir without a
 * test here, so the situation it returns alone decides both the text printed and the code
 * returned.
 */
#include "ComandoReimpressao.h"

#include "station/ReimpressaoEtiqueta.h"

#include <QTextStream>

namespace ComandoReimpressao {

namespace {

int codigoDe(ReimpressaoEtiqueta::Situacao situacao)
{
    using Situacao = ReimpressaoEtiqueta::Situacao;
    switch (situacao) {
    case Situacao::Permitida:
    case Situacao::Impressa:
        return Impressa;
    case Situacao::CaixaDesconhecida:
        return CaixaDesconhecida;
    case Situacao::CaixaRecusada:
    case Situacao::CaixaSemNumero:
    case Situacao::CaixaEstornada:
        return CaixaNaoReimprimivel;
    case Situacao::MotivoDesconhecido:
        return MotivoDesconhecido;
    case Situacao::SemPermissao:
        return SemPermissao;
    case Situacao::FalhaImpressao:
        return FalhaImpressao;
    }
    // Reached only by a value outside the cases above. It counts as a failed print, so an unmapped
    // situation cannot end with exit code 0.
    return FalhaImpressao;
}

} // namespace

int executar(Database &db, const QString &caixa, qint64 motivo, const QString &estacao)
{
    ReimpressaoEtiqueta reimpressao(db, estacao);
    const ReimpressaoEtiqueta::Caixa encontrada = reimpressao.CaixaPorNumero(caixa);
    const ReimpressaoEtiqueta::Situacao situacao = reimpressao.Reimprimir(encontrada, motivo);
    // Without a recorded number the text quotes what was typed; otherwise the box's own number
    // replaces it.
    const QString numero = encontrada.numeroCaixa.isEmpty() ? caixa : encontrada.numeroCaixa;
    const QString texto = ReimpressaoEtiqueta::Texto(situacao, numero);
    const int codigo = codigoDe(situacao);
    QTextStream saida(codigo == Impressa ? stdout : stderr);
    saida << (codigo == Impressa ? QString() : QStringLiteral("torva-station: ")) << texto
          << Qt::endl;
    return codigo;
}

} // namespace ComandoReimpressao
