#pragma once

#include <QString>

// The refusal texts the conveyor links give; the station stores them whole in
// producao_automatica.mensagem_erro.
namespace EsteiraErros {

inline QString ERROR_0001()
{
    return QStringLiteral("ERROR_0001: Não leitura de pré-etiqueta na balança");
}
inline QString ERROR_0002()
{
    return QStringLiteral("ERROR_0002: Não leitura de peso na balança");
}
inline QString ERROR_0004()
{
    return QStringLiteral("ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)");
}
inline QString ERROR_0014()
{
    return QStringLiteral("ERROR_0014: Linha de produção não está ativa ou não pertence a "
                          "linha automática");
}
inline QString ERROR_0023()
{
    return QStringLiteral("ERROR_0023: Não leitura de pré-etiqueta na Aplipack");
}
inline QString ERROR_0024()
{
    return QStringLiteral("ERROR_0024: Timeout do leitor (ERRO1) Torfresma");
}
inline QString ERROR_0025()
{
    return QStringLiteral("ERROR_0025: Falha na leitura (ERRO2) Torfresma");
}
inline QString ERROR_0026()
{
    return QStringLiteral("ERROR_0026: Falha comunicaçõa balança (ERRO3) Torfresma");
}
inline QString ERROR_0027()
{
    return QStringLiteral("ERROR_0027: Falha balança (ERRO4) Torfresma");
}
inline QString ERROR_0028()
{
    return QStringLiteral("ERROR_0028: Timeout do leitor (No Read) WR");
}
inline QString ERROR_9993()
{
    return QStringLiteral("ERROR_9993: Erro ao montar estrutura de leitura: Quantidade de "
                          "tag's divergente");
}
inline QString ERROR_9994()
{
    return QStringLiteral("ERROR_9994: Erro ao buscar nomes da tag's na tabela de parâmetros");
}
inline QString ERROR_9995()
{
    return QStringLiteral("ERROR_9995: Tag referente ao servidor divergente ou não "
                          "parametrizada");
}
inline QString ERROR_9996()
{
    return QStringLiteral("ERROR_9996: Tag referente ao identificador de leitura divergente "
                          "ou não parametrizada");
}
inline QString ERROR_9997()
{
    return QStringLiteral("ERROR_9997: Tag referente aos dados da balança divergente ou não "
                          "parametrizada");
}
inline QString ERROR_9999()
{
    return QStringLiteral("ERROR_9999: Erro geral");
}

} // namespace EsteiraErros
