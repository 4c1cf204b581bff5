/*
 * Takes the code from fixed positions: in "ERROR_0005: ..." index 6 starts "0005", giving 5.
 */
#include "ErrosEstacao.h"

namespace ErroEstacao {

int codigoErro(const QString &mensagem)
{
    const QString t = mensagem.trimmed();
    if (!t.contains(QLatin1String("ERROR")))
        return -1;
    bool ok = false;
    const int codigo = t.mid(6, 4).toInt(&ok);
    return ok ? codigo : -1;
}

} // namespace ErroEstacao
