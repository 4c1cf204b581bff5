/*
 * Turns the rows of a dataset into an ordered JSON list, moving the dataset's own cursor. Each
 * field's declared type picks its JSON form, and a field without one is left out of its row's
 * object.
 */
#include "DataSetParaJson.h"

#include "db/Query.h"

#include <QDateTime>

namespace {

bool ehInteiro(int tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// The member of one field, or false when the field is left out.
bool valorJson(Field &campo, QJsonValue &saida)
{
    if (campo.isNull())
        return false;
    // The declared type of the field decides, not the type of the value held in this row.
    const int tipo = campo.type().id();
    const QVariant valor = campo.value();
    if (tipo == QMetaType::QString) {
        saida = valor.toString();
    } else if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
        saida = valor.toDouble();
    } else if (ehInteiro(tipo)) {
        // Passed as a 64-bit integer because a double loses digits above 2^53.
        saida = qint64(valor.toLongLong());
    } else if (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate) {
        saida = DataHoraJson(campo.asDateTime());
    } else {
        return false;
    }
    return true;
}

} // namespace

QString DataHoraJson(const QDateTime &valor)
{
    // MM is the month and mm the minutes; HH counts 24 hours, so 3 in the afternoon gives
    // 15:00:00.
    return valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

JsonOrdenado DataSetParaJson(Query &dataSet)
{
    JsonOrdenado lista = JsonOrdenado::lista();
    // A closed dataset gives an empty list, the same result as an open one without rows.
    if (!dataSet.isActive())
        return lista;
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        JsonOrdenado linha = JsonOrdenado::objeto();
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            Field &campo = dataSet.field(i);
            QJsonValue valor;
            if (valorJson(campo, valor))
                linha.inserir(campo.name().toLower(), JsonOrdenado::escalar(valor));
        }
        lista.acrescentar(std::move(linha));
    }
    return lista;
}
