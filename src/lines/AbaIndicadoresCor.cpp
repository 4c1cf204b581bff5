/*
 * Shows a colour held as a number in a dataset field and writes the user's choice back. Field
 * changes arrive through the link's refresh and end in mostra, which selects the swatch; user
 * choices arrive through activated and are written through the same link. The two static
 * conversions keep both directions in the same byte order. The picker entry must stay last,
 * because the code finds it by position.
 */
#include "AbaIndicadoresCor.h"

#include "framework/DialogService.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

QIcon amostra(const QColor &cor)
{
    QPixmap p(48, 14);
    p.fill(cor.isValid() ? cor : Qt::transparent);
    QPainter(&p).drawRect(0, 0, 47, 13);
    return QIcon(p);
}

} // namespace

AbaIndicadoresCor::AbaIndicadoresCor(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(QSize(48, 14));
    addItem(amostra(QColor()), QString()); // no colour
    for (const QColor &c : {QColor(Qt::black), QColor(Qt::darkRed), QColor(Qt::darkGreen),
                            QColor(Qt::darkYellow), QColor(Qt::darkBlue), QColor(Qt::darkMagenta),
                            QColor(Qt::darkCyan), QColor(Qt::gray), QColor(Qt::lightGray),
                            QColor(Qt::red), QColor(Qt::green), QColor(Qt::yellow),
                            QColor(Qt::blue), QColor(Qt::magenta), QColor(Qt::cyan),
                            QColor(Qt::white)})
        addItem(amostra(c), QString(), c);
    addItem(QStringLiteral("..."));
    m_link.refresh = [this] {
        const Field *f = m_link.field();
        mostra(f ? f->value() : QVariant());
    };
    // A choice of the picker entry must not stay selected: accepting the dialog selects the new
    // swatch, cancelling it selects the stored colour again. Entry 0 carries no data, so it writes
    // null.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (m_refreshing)
            return;
        if (i == count() - 1) {
            QColorDialog d(corDoValor(m_link.value()), this);
            if (DialogService::instance().execDialog(d) == QDialog::Accepted)
                escolhe(d.selectedColor());
            else
                mostra(m_link.value());
            return;
        }
        m_link.write(valorDaCor(itemData(i).value<QColor>()));
    });
}

void AbaIndicadoresCor::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

QColor AbaIndicadoresCor::corDoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    const qlonglong v = valor.toLongLong();
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// Red goes in the lowest byte: (255, 128, 0) gives 255 + 128 * 256 = 33023. Alpha is dropped.
QVariant AbaIndicadoresCor::valorDaCor(const QColor &cor)
{
    if (!cor.isValid())
        return {};
    return qlonglong(cor.red() | (cor.green() << 8) | (cor.blue() << 16));
}

void AbaIndicadoresCor::escolhe(const QColor &cor)
{
    m_link.write(valorDaCor(cor));
    mostra(m_link.value());
}

// With the initial 18 entries, an unlisted colour goes in at 17, the picker moves to 18 and 17 is
// returned.
int AbaIndicadoresCor::indiceDaCor(const QColor &cor)
{
    for (int i = 1; i < count() - 1; ++i)
        if (itemData(i).value<QColor>() == cor)
            return i;
    // Another colour gets its own swatch before the picker entry.
    insertItem(count() - 1, amostra(cor), QString(), cor);
    return count() - 2;
}

void AbaIndicadoresCor::mostra(const QVariant &valor)
{
    m_refreshing = true;
    const QColor c = corDoValor(valor);
    setCurrentIndex(c.isValid() ? indiceDaCor(c) : 0);
    m_refreshing = false;
}
